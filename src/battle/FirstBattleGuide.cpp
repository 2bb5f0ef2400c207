#include "battle/FirstBattleGuide.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "battle/BattleJournal.h"
#include "battle/RUK_Battle.h"
#include "battle/RUK_HeroBoard.h"
#include "battle/RUK_Level.h"
#include "battle/RUK_UIBattle.h"
#include "battle/rules/Area.h"
#include "battle/rules/BattleView.h"
#include "engine/Render.h"
#include "engine/World.h"
#include "state/PlayerSettings.h"
#include "state/RUK_GameMaster.h"
#include "state/rules/Hero.h"

namespace {

using Step = FirstBattleGuide::Step;

const char* stepName(Step s) {
    switch (s) {
        case Step::PickTile:
            return "pickTile";
        case Step::Move:
            return "move";
        case Step::AttackTab:
            return "attackTab";
        case Step::PickEnemy:
            return "pickEnemy";
        case Step::SpellCard:
            return "spellCard";
        case Step::Danger:
            return "danger";
        case Step::Pass:
            return "pass";
        case Step::Done:
            return "done";
        case Step::Off:
            return "off";
    }
    return "off";
}

bool shown(const engine::Object* o) {
    return o && o->activeInHierarchy();
}

}  // namespace

bool FirstBattleGuide::shows(int level, bool newGame, bool guideSeen, bool guideReplay) {
    return level == 0 && (guideReplay || (!guideSeen && newGame));
}

void FirstBattleGuide::start() {
    m_dataFolder = world().platform.dataFolder;
    const RUK_GameMaster* gm = battle->gameMaster;
    std::vector<std::string> warnings;
    const PlayerSettings s = loadPlayerSettings(m_dataFolder, &warnings);
    // A new game: no victory has been paid yet, so no hero has any experience or a level above
    // the one it came with (heroes bought later come at their section's level).
    bool newGame = gm != nullptr;
    if (gm)
        for (const CharaterSave& c : gm->charData) {
            int32_t start = 1;
            for (const RUK_Hero& h : gm->charList)
                if (h.id == c.id) start = std::max<int32_t>(1, h.level);
            if (c.exp > 0 || c.level > start) newGame = false;
        }
    if (!gm || !shows(gm->indexLevel, newGame, s.guideSeen, s.guideReplay)) {
        panel->setActive(false);
        pointer->setActive(false);
        step = Step::Off;
        return;
    }
    m_shown = true;
    okText->text = word("guide_ok");
    skipText->text = word("guide_skip");
    go(Step::PickTile);
}

FirstBattleGuide::~FirstBattleGuide() {
    // A battle left with the guide still up has shown it all the same.
    if (m_shown) remember();
    // Its write done before the battle's world (and a test's data folder) goes.
    finishPlayerSettingsWrites();
}

void FirstBattleGuide::remember() {
    m_shown = false;
    // Off the frame: the guide's last step ends in a frame of play.
    updatePlayerSettingsLater(m_dataFolder, [](PlayerSettings& s) {
        s.guideSeen = true;
        s.guideReplay = false;
    });
}

void FirstBattleGuide::finish() {
    step = Step::Off;
    panel->setActive(false);
    pointer->setActive(false);
    if (m_shown) remember();
}

void FirstBattleGuide::skip() {
    if (step != Step::Off) finish();
}

void FirstBattleGuide::gotIt() {
    if (step == Step::Danger)
        go(Step::Pass);
    else if (step == Step::Done)
        finish();
}

void FirstBattleGuide::go(Step next) {
    step = next;
    m_passTurn = -1;
    m_journalMark = battle->journal.total();
}

std::string FirstBattleGuide::word(const std::string& key) const {
    return battle->gameMaster ? battle->gameMaster->getWord(key) : key;
}

bool FirstBattleGuide::happenedSinceStep(int kind, bool byHero) const {
    bool seen = false;
    battle->journal.since(m_journalMark, [&](const BattleEvent& e) {
        if (int(e.kind) == kind && (!byHero || battle->isHero(e.actor))) seen = true;
    });
    return seen;
}

// The hero whose turn it is, while the player may act with it and it has not begun to.
const RUK_HeroBoard* FirstBattleGuide::heroToPlay() const {
    const RUK_HeroBoard* c = battle->acting();
    if (!c || c->type != HeroType::Hero || !c->isAlive || !battle->isTurn || !battle->isPlayable ||
        c->isMotion || c->isSpell || battle->isAction)
        return nullptr;
    return c;
}

void FirstBattleGuide::frame() {
    if (step == Step::Off) return;
    const RUK_UIBattle& ui = *battle->uiBattle;
    if (battle->levelManager && battle->levelManager->levelFinalized) return finish();

    const RUK_HeroBoard* hero = heroToPlay();
    const BattleState mode = battle->battleState;
    using K = BattleEvent::Kind;

    // What the battle has done since the step began moves the guide on; a step whose ground
    // the player left (another tab, another tile) goes back to the one before.
    switch (step) {
        case Step::PickTile:
            if (hero && mode == BattleState::Move &&
                battle->actualPosTarget != engine::Vec2{-1, -1})
                go(Step::Move);
            break;
        case Step::Move:
            if (happenedSinceStep(int(K::Move), true))
                go(Step::AttackTab);
            else if (hero &&
                     (mode != BattleState::Move || battle->actualPosTarget == engine::Vec2{-1, -1}))
                go(Step::PickTile);
            break;
        case Step::AttackTab:
            if (hero && mode == BattleState::Cast) go(Step::PickEnemy);
            break;
        case Step::PickEnemy:
            if (hero && mode != BattleState::Cast)
                go(Step::AttackTab);
            else if (hero && castableCard(*hero) >= 0)
                go(Step::SpellCard);
            break;
        case Step::SpellCard: {
            const RUK_HeroBoard* c = battle->acting();
            if (c && c->type == HeroType::Hero && c->isSpell)
                go(Step::Danger);
            else if (hero && (mode != BattleState::Cast || castableCard(*hero) < 0))
                go(hero && mode == BattleState::Cast ? Step::PickEnemy : Step::AttackTab);
            break;
        }
        case Step::Pass:
            // The turn of the hero shown where Pass is: its end, however it ends, is the step's.
            if (m_passTurn < 0 && hero) {
                m_passTurn = battle->indexTurn;
                m_journalMark = battle->journal.total();
            } else if (m_passTurn >= 0 && happenedSinceStep(int(K::Turn), false)) {
                go(Step::Done);
            }
            break;
        default:
            break;
    }

    // The plate stays up for the whole guide (the board is framed above it, so it must not
    // come and go); its line and pointer only while the step can be done: not while the
    // enemies act, nor under a window.
    const bool window = shown(ui.pauseFrame) || shown(ui.wonFrame) || shown(ui.failedFrame) ||
                        shown(ui.frameReward);
    const bool explains = step == Step::Danger || step == Step::Done;
    panel->setActive(true);
    const bool logShown = shown(world().find("battleLog"));
    panel->setLocalPosition(
        {logShown ? highPosition.x : lowPosition.x, logShown ? highPosition.y : lowPosition.y, 0});
    okButton->setActive(explains);
    if (window || !(hero || explains)) {
        line->text.clear();
        return pointNowhere();
    }

    std::string key;
    switch (step) {
        case Step::PickTile:
            key = "guide_tile";
            if (mode != BattleState::Move)
                pointAt(world().find("setMove"));
            else
                pointAtTile(walkTile(*hero));
            break;
        case Step::Move:
            key = "guide_move";
            pointAt(&ui.buttonWalk->object());
            break;
        case Step::AttackTab:
            key = "guide_attack";
            pointAt(world().find("setCast"));
            break;
        case Step::PickEnemy:
            key = "guide_enemy";
            pointAtTile(enemyTile(*hero));
            break;
        case Step::SpellCard: {
            key = "guide_card";
            const int card = castableCard(*hero);
            if (card >= 0 && size_t(card) < ui.spellImageIcon.size())
                pointAt(ui.spellImageIcon[size_t(card)]->object().parent());
            else
                pointNowhere();
            break;
        }
        case Step::Danger: {
            // With the zone switched off there is nothing striped to show: say where it is.
            const engine::Vec2 marked = dangerTile();
            key = marked == engine::Vec2{-1, -1} ? "guide_danger_off" : "guide_danger";
            pointAtTile(marked);
            break;
        }
        case Step::Pass:
            key = "guide_pass";
            pointAt(world().find("PASS"));
            break;
        case Step::Done:
            key = "guide_done";
            pointNowhere();
            break;
        case Step::Off:
            break;
    }
    line->text = fillWord(word(key), {{"move", word("O1")},
                                      {"attack", word("O2")},
                                      {"pass", word("O4")},
                                      {"ok", word("guide_ok")}});
}

void FirstBattleGuide::pointNowhere() {
    pointer->setActive(false);
    m_pointedTile = {-1, -1};
    m_pointedName.clear();
}

void FirstBattleGuide::pointAt(const engine::Object* element) {
    if (!element || !element->activeInHierarchy()) return pointNowhere();
    const engine::ScreenRect r = element->screenRect();
    pointer->setActive(true);
    // A slow bob on real time, so it reads as a pointer and not as part of the HUD.
    const float bob = 6 * float(std::sin(world().time.unscaledTime * 5));
    pointer->setScreenPosition({r.x + r.w / 2, r.y + bob});
    m_pointedTile = {-1, -1};
    m_pointedName = element->name;
}

void FirstBattleGuide::pointAtTile(engine::Vec2 tile) {
    const int k = battle->getTransformByVector2(tile);
    if (k < 0 || !battle->myCam) return pointNowhere();
    engine::Vec3 at = battle->boardPositions[size_t(k)]->position();
    float rise = 0;
    // A tile with a living combatant on it is pointed at over the model's head: models stand
    // upright on the screen over their feet.
    const rules::BattleView view = battle->view();
    if (const rules::Combatant* c = view.standingOn(tile); c && c->isAlive)
        if (const RUK_HeroBoard* h = battle->combatant(c->index))
            if (const auto* model = h->object().get<engine::Billboard>()) {
                at = c->world;
                const engine::Vec3 feet = battle->myCam->worldToScreenPoint(at);
                const engine::Vec3 head = battle->myCam->worldToScreenPoint(
                    at + engine::Vec3{0, model->height + 0.45f, 0});
                rise = engine::distance(engine::Vec2{head.x, head.y}, engine::Vec2{feet.x, feet.y});
            }
    const engine::Vec3 s = battle->myCam->worldToScreenPoint(at);
    pointer->setActive(true);
    const float bob = 6 * float(std::sin(world().time.unscaledTime * 5));
    pointer->setScreenPosition({s.x, s.y - rise + bob});
    m_pointedTile = tile;
    m_pointedName = tileName(tile.x, tile.y);
}

// A tile of the hero's move area, the one nearest the nearest living enemy: the walk the first
// step suggests.
engine::Vec2 FirstBattleGuide::walkTile(const RUK_HeroBoard& hero) const {
    const rules::BattleView view = battle->view();
    engine::Vec2 best{-1, -1};
    float bestDistance = 1e9f;
    const auto& offsets = view.positionsMove();
    for (size_t i = 0; i + 1 < offsets.size(); ++i) {
        const engine::Vec2 t = hero.myPos - offsets[i];
        if (!view.walkable(hero.myPos, t)) continue;
        float nearest = 1e9f;
        for (const rules::Combatant& e : view.enemies())
            if (e.isAlive) nearest = std::min(nearest, engine::distance(t, e.myPos));
        if (nearest < bestDistance) bestDistance = nearest, best = t;
    }
    return best;
}

// A living enemy one of the hero's spells can be cast at, the nearest first.
engine::Vec2 FirstBattleGuide::enemyTile(const RUK_HeroBoard& hero) const {
    const RUK_GameMaster& gm = *battle->gameMaster;
    const int hi = gm.getPositionCharListByID(hero.id);
    const rules::BattleView view = battle->view();
    engine::Vec2 best{-1, -1};
    float bestDistance = 1e9f;
    for (const rules::Combatant& e : view.enemies()) {
        if (!e.isAlive) continue;
        const rules::SpellTarget target = view.spellTarget(hero.myPos, e.myPos);
        bool reachable = false;
        if (hi >= 0)
            for (int32_t id : gm.charList[size_t(hi)].spellID) {
                const int si = gm.getPositionSpellListByID(id);
                if (si >= 0 && rules::isSpellCastable(gm.spellList[size_t(si)].spellType, target))
                    reachable = true;
            }
        const float d = engine::distance(hero.myPos, e.myPos);
        if (reachable && d < bestDistance) bestDistance = d, best = e.myPos;
    }
    return best;
}

// The first spell card the battle lets the hero cast at the picked target and the hero can pay.
int FirstBattleGuide::castableCard(const RUK_HeroBoard& hero) const {
    if (battle->charBoardTarget.empty() || !battle->charBoardTarget[0] ||
        battle->charBoardTarget[0]->type != HeroType::Enemy)
        return -1;
    for (size_t i = 0; i < battle->enableSpell.size(); ++i) {
        const RUK_Spell* s = battle->casterSpell(int(i));
        if (battle->enableSpell[i] && s &&
            hero.mana >= float(rules::spellManaCost(s->manaCost, hero.level)))
            return int(i);
    }
    return -1;
}

// A tile the danger zone marks, the nearest to the acting hero; an empty one before one a
// combatant stands on, where the pointer would seem to point at the combatant.
engine::Vec2 FirstBattleGuide::dangerTile() const {
    const RUK_HeroBoard* c = battle->acting();
    engine::Vec2 best{-1, -1};
    float bestDistance = 1e9f;
    for (int col = 0; float(col) < battle->size.x; ++col)
        for (int row = 0; float(row) < battle->size.y; ++row) {
            const engine::Object* m = world().find(fmt::format("dangerMark_{}{}", col, row));
            const auto* sr = m ? m->get<engine::SpriteRenderer>() : nullptr;
            if (!sr || sr->color.a <= 0) continue;
            const engine::Vec2 t{float(col), float(row)};
            const int32_t* cell = battle->cell(t);
            const float taken = cell && *cell != 0 ? 100.0f : 0.0f;
            const float d = (c ? engine::distance(t, c->myPos) : 0) + taken;
            if (d < bestDistance) bestDistance = d, best = t;
        }
    return best;
}

void FirstBattleGuide::dumpFields(nlohmann::json& out) const {
    out["step"] = stepName(step);
    out["pointedTile"] = {m_pointedTile.x, m_pointedTile.y};
    out["pointedAt"] = m_pointedName;
}
