// The battle's aids, each switched in the pause window and remembered in the player's settings
// file (a new player starts with the forecast and the danger zone on): the damage forecast on
// the spell cards, the danger zone on the board, the turn order strip, the battle log (who did
// what to whom, from the battle's journal), and the battle speed. None changes a
// rule: the forecast and the danger zone ask the rules, and the speed only lets game time run
// faster per frame while the battle plays by itself. Also the spell cards' "not enough mana"
// mark, which is always shown.
#include <algorithm>
#include <cmath>
#include <deque>
#include <optional>
#include <set>

#include <fmt/format.h>

#include "battle/RUK_AI.h"
#include "battle/RUK_HeroBoard.h"
#include "battle/RUK_Level.h"
#include "battle/rules/Area.h"
#include "battle/rules/Damage.h"
#include "engine/Log.h"
#include "engine/Render.h"
#include "scenes/UiBuild.h"
#include "scenes/battle/BattleBuild.h"
#include "state/PlayerSettings.h"
#include "state/RUK_GameMaster.h"
#include "state/rules/Hero.h"

namespace scenes::battle {

using engine::Color;
using engine::Object;
using engine::Vec2;

namespace {

constexpr Color kPlate{0.04f, 0.03f, 0.07f, 0.92f};
constexpr int kLogLines = 4;
constexpr size_t kLogKept = 200;

class BattleAids : public engine::Component {
public:
    RUK_Battle* battle = nullptr;
    RUK_AI* ai = nullptr;
    // The run's settings, shared with the settings window; `settings` is this battle's copy of
    // them, taken again whenever they change.
    PlayerOptions* options = nullptr;
    PlayerSettings settings;

    // Pause window switches
    std::vector<engine::Label*> switchLabels;  // forecast, danger, order, log, speed

    // Spell cards
    std::vector<engine::Label*> forecast;
    std::vector<Object*> shortMana;
    std::vector<engine::Label*> shortManaText;

    // Board
    std::vector<engine::SpriteRenderer*> danger;  // one per tile, column by column
    int rows = 1;

    // Turn order strip
    Object* strip = nullptr;
    std::vector<engine::Image*> stripFaces;
    std::vector<Object*> stripStruck;
    engine::Image* stripMarker = nullptr;

    // Battle log
    Object* logPanel = nullptr;
    std::vector<engine::Label*> logRows;
    std::deque<std::string> lines;
    int scroll = 0;  // lines up from the newest

    void start() override {
        options = PlayerOptions::of(world());
        if (options) {
            settings = options->settings();
            m_version = options->version();
        }
        m_world = &world();
        m_helpSize = battle->uiBattle->textSpellInfo->fontSize;
        m_language = int(battle->gameMaster->language);
        refreshSwitches();
        for (auto* l : shortManaText) l->text = word("Q4");
    }

    ~BattleAids() override {
        // The speed belongs to this battle only.
        if (m_world) m_world->time.timeScale = 1;
    }

    void frame() override {
        // Changed in the settings window: its values, or the language.
        const int language = int(battle->gameMaster->language);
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
        collectLog();
        showLog();
    }

    // Switches
    void flip(bool PlayerSettings::*field) {
        settings.*field = !(settings.*field);
        changed();
    }
    void nextSpeed() {
        settings.battleSpeed = nextBattleSpeed(settings.battleSpeed);
        changed();
    }
    void scrollLog(int by) {
        const int most = std::max(0, int(lines.size()) - kLogLines);
        scroll = std::clamp(scroll + by, 0, most);
    }

private:
    engine::World* m_world = nullptr;
    int m_version = -1;
    int m_language = -1;
    uint64_t m_read = 0;  // journal entries already told
    std::string m_description;
    int m_helpSize = 28;
    std::vector<float> m_zoneKey;  // what the danger zone shown was found from
    bool m_zoneShown = false;

    std::string word(const std::string& key) const { return battle->gameMaster->getWord(key); }

    std::string spellName(int32_t id) const {
        const RUK_GameMaster& gm = *battle->gameMaster;
        int i = gm.getPositionSpellListByID(id);
        return i >= 0 ? word(gm.spellList[size_t(i)].spellName) : std::to_string(id);
    }

    // A combatant's shown name by its id, which tells the side (heroes 1 to 99).
    std::string nameOf(int32_t id) const {
        const RUK_GameMaster& gm = *battle->gameMaster;
        if (rules::isHeroId(id)) {
            int i = gm.getPositionCharListByID(id);
            // Heroes carry their own names; enemies' names are word keys.
            return i >= 0 ? gm.charList[size_t(i)].heroName : std::to_string(id);
        }
        int i = gm.getPositionEnemyCharListByID(id);
        return i >= 0 ? word(gm.charEnemyList[size_t(i)].heroName) : std::to_string(id);
    }

    void changed() {
        if (options) {
            // The run's shared settings write over what the file holds, so the guide's own
            // options there stay as they are.
            options->settings() = settings;
            options->changed();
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
            if (!updatePlayerSettings(world().platform.dataFolder, mine, &error))
                world().log.write("settings: " + error);
        }
        refreshSwitches();
    }

    void refreshSwitches() {
        const char* keys[] = {"B14", "B15", "B16", "B17"};
        const bool on[] = {settings.damageForecast, settings.dangerZone, settings.turnOrder,
                           settings.battleLog};
        for (size_t i = 0; i < 4 && i < switchLabels.size(); ++i)
            switchLabels[i]->text =
                fmt::format("{}: {}", word(keys[i]), word(on[i] ? "B19" : "B20"));
        if (switchLabels.size() > 4)
            switchLabels[4]->text = fmt::format("{}: ×{}", word("B18"), settings.battleSpeed);
    }

    // While the player has nothing to decide (an enemy acts, a hero walks or casts, a spell
    // flies) game time runs battleSpeed times faster per frame; every timing stays the rules'.
    void pace() {
        const RUK_HeroBoard* c = battle->acting();
        // A hero's spell flies within the hero's own turn (isSpell), an enemy's within the
        // enemy's turn.
        bool byItself = battle->isAction;
        if (c) byItself = byItself || !battle->isPlayable || c->isMotion || c->isSpell;
        if (battle->levelManager && battle->levelManager->levelFinalized) byItself = false;
        world().time.timeScale = byItself ? float(settings.battleSpeed) : 1;
    }

    // A finger held on a spell card, or the mouse over it, shows what the spell does in the
    // cast frame's help line before the card is pressed; the help comes back after.
    void showDescription() {
        RUK_UIBattle& ui = *battle->uiBattle;
        const RUK_HeroBoard* C = battle->acting();
        std::string text;
        if (C && battle->isPlayable && battle->battleState == BattleState::Cast)
            for (size_t i = 0; i < ui.spellImageIcon.size(); ++i) {
                const RUK_Spell* s = battle->casterSpell(int(i));
                const Object* card = ui.spellImageIcon[i]->object().parent();
                if (!s || !card->screenRect().contains(world().input().pointer)) continue;
                // The shown value as the hero sheet shows it.
                text = fmt::format("{} {}{}", word(s->descriptionBefore),
                                   rules::shownSpellValue(s->value, C->level),
                                   word(s->descriptionAfter));
            }
        if (text == m_description) return;
        m_description = text;
        ui.textSpellInfo->text = text.empty() ? word("R1") : text;
        ui.textSpellInfo->fontSize = text.empty() ? m_helpSize : m_helpSize - 4;
    }

    void showForecast() {
        const RUK_HeroBoard* C = battle->acting();
        const RUK_HeroBoard* T =
            battle->charBoardTarget.empty() ? nullptr : battle->charBoardTarget[0].get();
        const bool cast = C && battle->isPlayable && battle->battleState == BattleState::Cast;
        RUK_UIBattle& ui = *battle->uiBattle;
        for (size_t i = 0; i < forecast.size(); ++i) {
            const RUK_Spell* s = cast ? battle->casterSpell(int(i)) : nullptr;
            const bool castable =
                s && T && i < battle->enableSpell.size() && battle->enableSpell[i];
            std::string text;
            if (settings.damageForecast && castable) {
                switch (s->spellType) {
                    case SpellType::Throw:
                    case SpellType::Physical: {
                        rules::DamageForecast f =
                            rules::forecastDamage(C->critical, C->hit, T->armor, float(C->level),
                                                  s->value, T->shieldDamage);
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
            if (i < ui.spellTextType.size()) ui.spellTextType[i]->color.a = text.empty() ? 1 : 0;
            const bool poor = s && !rules::canPayFor(C->mana, s->manaCost, C->level);
            shortMana[i]->setActive(poor);
        }
    }

    void showDanger() {
        // The zone follows from the board and the combatants; asked of the rules every frame
        // it cost twice the rest of the battle's frame, so it is asked again only when they
        // change.
        std::vector<float> key;
        const bool on = settings.dangerZone && ai;
        // Built only while the zone is shown: this is asked every frame.
        std::optional<rules::BattleView> v;
        if (on) {
            v.emplace(battle->view());
            for (const auto& column : v->board())
                for (int32_t k : column) key.push_back(float(k));
            for (const rules::Combatant& c : v->combatants()) {
                const engine::Vec3 p = c.world;
                key.insert(key.end(), {float(c.index), c.isAlive ? 1.0f : 0.0f, c.myPos.x,
                                       c.myPos.y, p.x, p.y, p.z});
            }
        }
        if (m_zoneShown && key == m_zoneKey) return;
        m_zoneShown = true;
        m_zoneKey = std::move(key);
        std::vector<bool> hit(danger.size(), false);
        if (on)
            for (Vec2 t : ai->dangerZone(*v)) {
                size_t k = size_t(int(t.x) * rows + int(t.y));
                if (t.x >= 0 && t.y >= 0 && int(t.y) < rows && k < hit.size()) hit[k] = true;
            }
        for (size_t i = 0; i < danger.size(); ++i) danger[i]->color.a = hit[i] ? 0.85f : 0;
    }

    void showStrip() {
        strip->setActive(settings.turnOrder);
        if (!settings.turnOrder) return;
        const auto& list = battle->charBoardList;
        for (size_t i = 0; i < stripFaces.size(); ++i) {
            // A combatant taken out of the battle leaves the strip.
            const RUK_HeroBoard* k = i < list.size() ? list[i].get() : nullptr;
            stripFaces[i]->object().setActive(k != nullptr);
            if (!k) continue;
            const RUK_HeroBoard& c = *k;
            if (auto* b = c.object().get<engine::Billboard>()) stripFaces[i]->sprite = b->sprite;
            stripFaces[i]->color = c.isAlive ? engine::kWhite : Color{0.4f, 0.4f, 0.42f, 1};
            stripStruck[i]->setActive(!c.isAlive);
        }
        const int t = battle->indexTurn;
        stripMarker->enabled = t >= 0 && size_t(t) < list.size() && size_t(t) < stripFaces.size();
        if (stripMarker->enabled) {
            engine::Vec3 p = stripFaces[size_t(t)]->object().localPosition();
            stripMarker->object().setLocalPosition({p.x, p.y, 0});
        }
    }

    void add(std::string line) {
        lines.push_back(std::move(line));
        if (lines.size() > kLogKept) lines.pop_front();
        if (scroll > 0) scrollLog(1);  // a reader scrolled back keeps their place
    }

    // The battle's journal, told as lines: who did what to whom.
    void collectLog() {
        const BattleJournal& j = battle->journal;
        if (m_read == j.total()) return;
        const RUK_GameMaster& gm = *battle->gameMaster;
        JournalNames names{
            [this](const std::string& k) { return word(k); },
            [this](int32_t id) { return nameOf(id); }, [this](int32_t id) { return spellName(id); },
            [this, &gm](int32_t id) {
                int i = gm.getPositionInventoryListByID(id);
                return i >= 0 ? word(gm.itemList[size_t(i)].itemName) : std::to_string(id);
            }};
        j.since(m_read, [&](const BattleEvent& e) { add(describe(e, names)); });
        m_read = j.total();
    }

    void showLog() {
        logPanel->setActive(settings.battleLog);
        if (!settings.battleLog) return;
        // Oldest at the top, newest at the bottom.
        const int newest = int(lines.size()) - 1 - scroll;
        for (int r = 0; r < kLogLines; ++r) {
            int k = newest - (kLogLines - 1 - r);
            logRows[size_t(r)]->text = k >= 0 && k < int(lines.size()) ? lines[size_t(k)] : "";
        }
    }
};

}  // namespace

void buildAids(Hud& h, RUK_AI& ai, engine::Object& board) {
    engine::World& w = h.w;
    RUK_UIBattle& ui = h.ui;
    Object& o = w.create("battleAids");
    auto& aids = o.add<BattleAids>();
    aids.battle = &h.battle;
    aids.ai = &ai;

    // The pause window's switches, under Continue and Exit.
    struct Switch {
        const char* name;
        std::function<void()> f;
    };
    BattleAids* a = &aids;
    const Switch switches[] = {
        {"aidForecast", [a] { a->flip(&PlayerSettings::damageForecast); }},
        {"aidDanger", [a] { a->flip(&PlayerSettings::dangerZone); }},
        {"aidTurnOrder", [a] { a->flip(&PlayerSettings::turnOrder); }},
        {"aidLog", [a] { a->flip(&PlayerSettings::battleLog); }},
        {"aidSpeed", [a] { a->nextSpeed(); }},
    };
    for (int i = 0; i < 5; ++i) {
        // Plain plates: five framed buttons opening with the window would each round their
        // frame's edges as it grows.
        auto& b = action(w, switches[i].name, ui.pauseFrame,
                         centred({0, 60.0f - 125 * float(i)}, {640, 105}), switches[i].f, "");
        b.object().get<engine::Image>()->color = {0.2f, 0.36f, 0.7f, 1};
        aids.switchLabels.push_back(
            &caption(w, fmt::format("{}_text", switches[i].name), &b.object(), fill(), 36));
    }

    // On each spell card: the forecast where the type line stands, and the mana mark.
    for (size_t i = 0; i < ui.spellTextType.size(); ++i) {
        Object* card = ui.spellTextType[i]->object().parent();
        auto& f = caption(w, fmt::format("spellTextForecast_{}", i), card,
                          centred({0, -95}, {310, 60}), 28, {1, 0.9f, 0.55f, 1});
        f.raycastTarget = false;
        aids.forecast.push_back(&f);
        auto& plate = image(w, fmt::format("spellShortMana_{}", i), card,
                            centred({0, -40}, {318, 50}), "panel", kPlate);
        plate.raycastTarget = false;
        aids.shortManaText.push_back(&caption(w, fmt::format("spellShortManaText_{}", i),
                                              &plate.object(), fill(), 22, {1, 0.6f, 0.55f, 1}));
        aids.shortMana.push_back(&plate.object());
        plate.object().setActive(false);
    }

    // The danger zone: a warning mark on every tile an enemy could strike.
    const int cols = int(h.s.battle.size.x), rows = int(h.s.battle.size.y);
    const float d = h.s.battle.distance;
    aids.rows = std::max(1, rows);
    Object& zone = w.create("dangerZone", &board);
    for (int c = 0; c < cols; ++c)
        for (int r = 0; r < rows; ++r) {
            auto& sr = tileMark(w, fmt::format("dangerMark_{}{}", c, r), zone, c, r, d, 0.025f,
                                0.94f, {1, 1, 1, 0}, 4);
            sr.sprite = "mark_danger";
            aids.danger.push_back(&sr);
        }

    // The turn order strip over the sky, under the enemy's stats.
    Rect stripRect{{0.5f, 1}, {0.5f, 1}, {0, -340}, {1060, 100}};
    auto& strip = image(w, "turnOrderStrip", &h.canvas, stripRect, "panel", kPlate);
    strip.raycastTarget = false;
    aids.strip = &strip.object();
    auto& marker =
        image(w, "turnOrderMarker", &strip.object(), centred({0, 0}, {108, 96}), "tile_selected");
    marker.raycastTarget = false;
    aids.stripMarker = &marker;
    for (int i = 0; i < 9; ++i) {
        auto& face = image(w, fmt::format("turnOrderFace_{}", i), &strip.object(),
                           centred({-464.0f + 116 * float(i), 0}, {84, 84}));
        face.preserveAspect = true;
        face.raycastTarget = false;
        aids.stripFaces.push_back(&face);
        auto& struck =
            image(w, fmt::format("turnOrderStruck_{}", i), &face.object(), fill(), "mark_refused");
        struck.raycastTarget = false;
        aids.stripStruck.push_back(&struck.object());
        struck.object().setActive(false);
    }
    strip.object().setActive(false);

    // The battle log between the board and the action tabs.
    Rect logRect{{0.5f, 0}, {0.5f, 0}, {0, 925}, {1060, 250}};
    auto& log = image(w, "battleLog", &h.canvas, logRect, "panel", kPlate);
    aids.logPanel = &log.object();
    for (int r = 0; r < kLogLines; ++r)
        aids.logRows.push_back(&caption(w, fmt::format("battleLogLine_{}", r), &log.object(),
                                        centred({-50, 72.0f - 47 * float(r)}, {920, 46}), 30, kText,
                                        engine::TextAnchor::MiddleLeft));
    for (auto* l : aids.logRows) l->wrap = false;
    auto& up =
        action(w, "logUp", &log.object(), centred({470, 62}, {100, 100}), [a] { a->scrollLog(1); });
    label(w, "logUpText", &up.object(), fill(), "^", 40, kText);
    auto& down = action(w, "logDown", &log.object(), centred({470, -62}, {100, 100}),
                        [a] { a->scrollLog(-1); });
    label(w, "logDownText", &down.object(), fill(), "v", 40, kText);
    log.object().setActive(false);
}

}  // namespace scenes::battle
