/*
 * Reads the battle's state each frame and turns it into text, colours and visibility on labels and
 * sprites it is handed, changing nothing in the battle but the world's time scale. The switches
 * live in one settings copy that the drawing methods read. A switch edits that copy, and changed()
 * passes it to the shared settings or, without them, to the file. start() has to run before the
 * first frame(), as it records the help font size, language and version that later frames compare
 * with.
 */
#include "battle/BattleAids.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include <fmt/format.h>

#include "battle/RUK_AI.h"
#include "battle/RUK_Battle.h"
#include "battle/RUK_HeroBoard.h"
#include "battle/RUK_Level.h"
#include "battle/RUK_UIBattle.h"
#include "battle/rules/Area.h"
#include "battle/rules/Damage.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "state/RUK_GameMaster.h"
#include "state/rules/Hero.h"

using engine::Color;
using engine::Object;
using engine::Vec2;

namespace {

// Lines kept for scrolling back. With four rows on screen the scroll can reach 196 at most.
constexpr size_t kLogKept = 200;

}  // namespace

void BattleAids::start() {
    options = PlayerOptions::of(world());
    if (options) {
        settings = options->settings();
        m_version = options->version();
    }
    // Kept for the destructor, which resets the speed only if start() ran.
    m_world = &world();
    // Must be read before showDescription() first shrinks this label, or the smaller size would be
    // taken for the normal one.
    m_helpSize = battle->uiBattle->textSpellInfo->fontSize;
    m_language = int(battle->gameMaster->language);
    refreshSwitches();
    for (auto* l : shortManaText) l->text = word("Q4");
}

BattleAids::~BattleAids() {
    // The speed belongs to this battle only.
    if (m_world) m_world->time.timeScale = 1;
}

void BattleAids::frame() {
    // Changed in the settings window: its values, or the language.
    const int language = int(battle->gameMaster->language);
    // Without shared settings only the language can trigger this. A change made by these switches
    // does not, because changed() has already stored the new version.
    if ((options && options->version() != m_version) || language != m_language) {
        if (options) settings = options->settings();
        if (options) m_version = options->version();
        m_language = language;
        refreshSwitches();
        for (auto* l : shortManaText) l->text = word("Q4");
    }
    pace();
    showDescription();
    showForecast();
    showDanger();
    showStrip();
    // Collected before it is shown, so an event appears in the log in the same frame it is read.
    collectLog();
    showLog();
}

// Takes a pointer to member so that one method serves each on/off switch, for example
// flip(&PlayerSettings::battleLog). The label changes at once, the aid itself on the next frame().
void BattleAids::flip(bool PlayerSettings::*field) {
    settings.*field = !(settings.*field);
    changed();
}

void BattleAids::nextSpeed() {
    settings.battleSpeed = nextBattleSpeed(settings.battleSpeed);
    changed();
}

void BattleAids::scrollLog(int by) {
    // Stops when the oldest line reaches the top row: 10 lines in 4 rows allow a scroll of 6, and
    // 4 lines or fewer allow none.
    const int most = std::max(0, int(lines.size()) - kLogLines);
    scroll = std::clamp(scroll + by, 0, most);
}

std::string BattleAids::word(const std::string& key) const {
    return battle->gameMaster->getWord(key);
}

std::string BattleAids::spellName(int32_t id) const {
    const RUK_GameMaster& gm = *battle->gameMaster;
    int i = gm.getPositionSpellListByID(id);
    // An id missing from the list is shown as its number, so the log line still names something.
    return i >= 0 ? word(gm.spellList[size_t(i)].spellName) : std::to_string(id);
}

std::string BattleAids::nameOf(int32_t id) const {
    const RUK_GameMaster& gm = *battle->gameMaster;
    if (rules::isHeroId(id)) {
        int i = gm.getPositionCharListByID(id);
        // Heroes carry their own names; enemies' names are word keys.
        return i >= 0 ? gm.charList[size_t(i)].heroName : std::to_string(id);
    }
    int i = gm.getPositionEnemyCharListByID(id);
    return i >= 0 ? word(gm.charEnemyList[size_t(i)].heroName) : std::to_string(id);
}

void BattleAids::changed() {
    if (options) {
        // The run's shared settings write over what the file holds, so the guide's own
        // options there stay as they are.
        options->settings() = settings;
        options->changed();
        // Read after options->changed(), so that frame() does not take this write for someone
        // else's and copy the settings back.
        m_version = options->version();
    } else {
        std::string error;
        // Only the aids' own options: the file may hold newer values of others (the guide's).
        auto mine = [this](PlayerSettings& s) {
            s.damageForecast = settings.damageForecast;
            s.dangerZone = settings.dangerZone;
            s.turnOrder = settings.turnOrder;
            s.battleLog = settings.battleLog;
            s.battleSpeed = settings.battleSpeed;
        };
        // A failed write is only logged: the new settings still hold for this battle.
        if (!updatePlayerSettings(world().platform.dataFolder, mine, &error))
            world().log.write("settings: " + error);
    }
    refreshSwitches();
}

void BattleAids::refreshSwitches() {
    // Keys and states pair up by index, in the order of switchLabels. The speed, the fifth label,
    // has a number instead of on or off and is written apart.
    const char* keys[] = {"B14", "B15", "B16", "B17"};
    const bool on[] = {settings.damageForecast, settings.dangerZone, settings.turnOrder,
                       settings.battleLog};
    for (size_t i = 0; i < 4 && i < switchLabels.size(); ++i)
        switchLabels[i]->text = fmt::format("{}: {}", word(keys[i]), word(on[i] ? "B19" : "B20"));
    if (switchLabels.size() > 4)
        switchLabels[4]->text = fmt::format("{}: ×{}", word("B18"), settings.battleSpeed);
}

void BattleAids::pace() {
    const RUK_HeroBoard* c = battle->acting();
    // A hero's spell flies within the hero's own turn (isSpell), an enemy's within the
    // enemy's turn.
    bool byItself = battle->isAction;
    if (c) byItself = byItself || !battle->isPlayable || c->isMotion || c->isSpell;
    // Checked last because a finished level overrides every reason to speed up.
    if (battle->levelManager && battle->levelManager->levelFinalized) byItself = false;
    // With battleSpeed 2 an enemy's turn runs at 2 and the player's choice at 1. It is set again
    // each frame, so the scale drops back as soon as the player has to decide.
    world().time.timeScale = byItself ? float(settings.battleSpeed) : 1;
}

void BattleAids::showDescription() {
    RUK_UIBattle& ui = *battle->uiBattle;
    const RUK_HeroBoard* C = battle->acting();
    std::string text;
    if (C && battle->isPlayable && battle->battleState == BattleState::Cast)
        for (size_t i = 0; i < ui.spellImageIcon.size(); ++i) {
            const RUK_Spell* s = battle->casterSpell(int(i));
            const Object* card = ui.spellImageIcon[i]->object().parent();
            if (!s || !card->screenRect().contains(world().input().pointer)) continue;
            // The shown value as the hero sheet shows it.
            text =
                fmt::format("{} {}{}", word(s->descriptionBefore),
                            rules::shownSpellValue(s->value, C->level), word(s->descriptionAfter));
        }
    // The label is touched only when the text changes. Otherwise a resting pointer would rewrite
    // it each frame.
    if (text == m_description) return;
    m_description = text;
    ui.textSpellInfo->text = text.empty() ? word("R1") : text;
    ui.textSpellInfo->fontSize = text.empty() ? m_helpSize : m_helpSize - 4;
}

void BattleAids::showForecast() {
    const RUK_HeroBoard* C = battle->acting();
    const RUK_HeroBoard* T =
        battle->charBoardTarget.empty() ? nullptr : battle->charBoardTarget[0].get();
    const bool cast = C && battle->isPlayable && battle->battleState == BattleState::Cast;
    RUK_UIBattle& ui = *battle->uiBattle;
    for (size_t i = 0; i < forecast.size(); ++i) {
        const RUK_Spell* s = cast ? battle->casterSpell(int(i)) : nullptr;
        // A forecast needs a spell, a target and an enabled card. enableSpell may be shorter than
        // the cards, hence the bound.
        const bool castable = s && T && i < battle->enableSpell.size() && battle->enableSpell[i];
        std::string text;
        if (settings.damageForecast && castable) {
            switch (s->spellType) {
                case SpellType::Throw:
                case SpellType::Physical: {
                    // Throws and physical spells share one formula: the caster's critical, hit and
                    // level against the first target's armor and shield.
                    rules::DamageForecast f = rules::forecastDamage(
                        C->critical, C->hit, T->armor, float(C->level), s->value, T->shieldDamage);
                    text = fmt::format("{} · {} {} ({}%)", engine::shortFloat(f.normal),
                                       word("B21"), engine::shortFloat(f.critical),
                                       int(std::lround(f.criticalShare * 100)));
                    break;
                }
                case SpellType::Heal:
                    text = rules::healText(rules::healAmount(s->value, C->level));
                    break;
                case SpellType::Shield:
                    text = fmt::format(
                        "+{} {}", engine::shortFloat(rules::shieldCapacity(s->value, C->level)),
                        word("B25"));
                    break;
            }
        }
        forecast[i]->text = text;
        // The type label is hidden through its alpha while a forecast is shown, and comes back
        // with an empty text.
        if (i < ui.spellTextType.size()) ui.spellTextType[i]->color.a = text.empty() ? 1 : 0;
        // Needs no target, unlike the forecast. C is not null here, because s is only looked up
        // when cast is true, which requires C.
        const bool poor = s && !rules::canPayFor(C->mana, s->manaCost, C->level);
        shortMana[i]->setActive(poor);
    }
}

void BattleAids::showDanger() {
    // The zone follows from the board and the combatants; asked of the rules every frame
    // it cost twice the rest of the battle's frame, so it is asked again only when they
    // change.
    std::vector<float> key;
    // While the zone is off the key stays empty, so switching it off differs from the stored key
    // and clears the tiles once.
    const bool on = settings.dangerZone && ai;
    // Built only while the zone is shown: this is asked every frame.
    std::optional<rules::BattleView> v;
    if (on) {
        v.emplace(battle->view());
        for (const auto& column : v->board())
            for (int32_t k : column) key.push_back(float(k));
        for (const rules::Combatant& c : v->combatants()) {
            const engine::Vec3 p = c.world;
            // Whatever can move the zone has to be in this key, or the tiles would keep showing
            // the old one.
            key.insert(key.end(), {float(c.index), c.isAlive ? 1.0f : 0.0f, c.myPos.x, c.myPos.y,
                                   p.x, p.y, p.z});
        }
    }
    // m_zoneShown lets the first call through even when both keys are empty, so the tiles get
    // their starting alpha.
    if (m_zoneShown && key == m_zoneKey) return;
    m_zoneShown = true;
    m_zoneKey = std::move(key);
    std::vector<bool> hit(danger.size(), false);
    if (on)
        for (Vec2 t : ai->dangerZone(*v)) {
            // Column by column: with 3 rows, tile (2, 1) is 2 * 3 + 1 = 7. The row check below
            // matters, since (2, 3) would give 9, which is tile (3, 0).
            size_t k = size_t(int(t.x) * rows + int(t.y));
            if (t.x >= 0 && t.y >= 0 && int(t.y) < rows && k < hit.size()) hit[k] = true;
        }
    for (size_t i = 0; i < danger.size(); ++i) danger[i]->color.a = hit[i] ? 0.85f : 0;
}

void BattleAids::showStrip() {
    strip->setActive(settings.turnOrder);
    if (!settings.turnOrder) return;
    const auto& list = battle->charBoardList;
    for (size_t i = 0; i < stripFaces.size(); ++i) {
        // A combatant taken out of the battle leaves the strip.
        const RUK_HeroBoard* k = i < list.size() ? list[i].get() : nullptr;
        stripFaces[i]->object().setActive(k != nullptr);
        if (!k) continue;
        const RUK_HeroBoard& c = *k;
        // Copied each frame, so the face follows the sprite the combatant shows on the board.
        if (auto* b = c.object().get<engine::Billboard>()) stripFaces[i]->sprite = b->sprite;
        stripFaces[i]->color = c.isAlive ? engine::kWhite : Color{0.4f, 0.4f, 0.42f, 1};
        stripStruck[i]->setActive(!c.isAlive);
    }
    const int t = battle->indexTurn;
    // Hidden when the turn index points at no combatant or at one beyond the last face, which also
    // keeps the index below in range.
    stripMarker->enabled = t >= 0 && size_t(t) < list.size() && size_t(t) < stripFaces.size();
    if (stripMarker->enabled) {
        engine::Vec3 p = stripFaces[size_t(t)]->object().localPosition();
        stripMarker->object().setLocalPosition({p.x, p.y, 0});
    }
}

void BattleAids::add(std::string line) {
    lines.push_back(std::move(line));
    if (lines.size() > kLogKept) lines.pop_front();
    // Must follow the push, since scrollLog() clamps by the number of lines. At scroll 3 a new
    // line makes it 4, and the same rows stay in view.
    if (scroll > 0) scrollLog(1);  // a reader scrolled back keeps their place
}

void BattleAids::collectLog() {
    const BattleJournal& j = battle->journal;
    // Skips building the name functions in the frames when nothing happened.
    if (m_read == j.total()) return;
    const RUK_GameMaster& gm = *battle->gameMaster;
    JournalNames names{
        [this](const std::string& k) { return word(k); }, [this](int32_t id) { return nameOf(id); },
        [this](int32_t id) { return spellName(id); },
        [this, &gm](int32_t id) {
            int i = gm.getPositionInventoryListByID(id);
            return i >= 0 ? word(gm.itemList[size_t(i)].itemName) : std::to_string(id);
        }};
    // Names are looked up now and stored as text, so lines already told keep their language after
    // a switch.
    j.since(m_read, [&](const BattleEvent& e) { add(describe(e, names)); });
    m_read = j.total();
}

void BattleAids::showLog() {
    logPanel->setActive(settings.battleLog);
    if (!settings.battleLog) return;
    // Oldest at the top, newest at the bottom.
    const int newest = int(lines.size()) - 1 - scroll;
    for (int r = 0; r < kLogLines; ++r) {
        // With 10 lines and no scroll the rows show 6 to 9. With 2 lines the upper two rows get
        // negative indices and stay blank.
        int k = newest - (kLogLines - 1 - r);
        logRows[size_t(r)]->text = k >= 0 && k < int(lines.size()) ? lines[size_t(k)] : "";
    }
}
