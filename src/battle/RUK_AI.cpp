#include "battle/RUK_AI.h"

#include <fmt/format.h>

#include "battle/RUK_Battle.h"
#include "battle/RUK_HeroBoard.h"
#include "battle/RUK_Particle.h"
#include "battle/RUK_SpellBoard.h"
#include "battle/RUK_UIBattle.h"
#include "battle/rules/Damage.h"
#include "battle/rules/EnemyAI.h"
#include "engine/World.h"
#include "state/RUK_GameMaster.h"

namespace {

// An enemy's spell is a blow whatever its type, but its effect is the spell's own: a shield
// (which stays on an ally until spent) or a thrown spell's projectile (which flies only when
// aimed) would stay on the board for good. They go after a moment, as a blow's does.
void lingerNoLonger(engine::Object& fx) {
    if (fx.get<RUK_Particle>()) return;
    if (auto* flying = fx.get<RUK_SpellBoard>()) flying->enabled = false;
    fx.world().destroy(fx, 1.0f);
}

}  // namespace

void RUK_AI::created() {
    vectorMinusOne = {-1, -1};
}

std::vector<engine::Vec2> RUK_AI::dangerZone() const {
    return dangerZone(battle->view());
}

std::vector<engine::Vec2> RUK_AI::dangerZone(const rules::BattleView& v) const {
    const RUK_GameMaster& gm = *battle->gameMaster;
    std::vector<engine::Vec2> out;
    for (const rules::Combatant& c : v.enemies()) {
        if (!c.isAlive) continue;
        int ri = gm.getPositionEnemyCharListByID(c.id);
        if (ri < 0) continue;
        const HeroCast cast = gm.charEnemyList[size_t(ri)].heroCast;
        for (engine::Vec2 t : rules::strikeTiles(v, c.myPos, cast)) out.push_back(t);
    }
    return out;
}

void RUK_AI::Action(int id, int indexTurn) {
    RUK_Battle& b = *battle;
    const RUK_GameMaster& gm = *b.gameMaster;
    // The turn loop hands over a position of the list and only catalogue enemies are placed;
    // a broken assumption passes the turn instead of reading past a list.
    const int ri = gm.getPositionEnemyCharListByID(id);
    RUK_HeroBoard* acting = b.combatant(indexTurn);
    if (!acting || ri < 0) {
        world().log.write(
            fmt::format("battle: enemy {} at turn {} is not on the board or not in "
                        "the catalogue; it passes",
                        id, indexTurn));
        startSequence(passTurn());
        return;
    }
    RUK_HeroBoard& me = *acting;
    const HeroCast cast = gm.charEnemyList[size_t(ri)].heroCast;

    const rules::BattleView v = b.view();
    rules::AIDecision d =
        rules::decideEnemyTurn(v, indexTurn, cast, me.heroSelected, world().random);
    me.heroSelected = d.heroSelected;
    if (cast == HeroCast::Physical) {
        b.charBoardTarget.clear();
        iTar = chasedIndex(v, d.heroSelected);
        b.actualPosChar = me.myPos;
        posiblePositions.clear();
        for (engine::Vec2 p : d.walkable)
            if (int k = b.getTransformByVector2(p); k >= 0)
                posiblePositions.push_back(b.boardPositions[size_t(k)]);
    } else {
        posibleCasterPositon = d.walkable;
    }

    switch (d.kind) {
        case rules::AIAction::Attack: {
            b.charBoardTarget.clear();
            // The rules chose among the heroes on the board.
            RUK_HeroBoard& target = *b.combatant(d.target);
            b.charBoardTarget.push_back(&target);
            b.setTarget(target.myPos);
            startSequence(d.cast == HeroCast::Magical ? castSpellMagical(indexTurn)
                                                      : castSpellPhysical(indexTurn));
            break;
        }
        case rules::AIAction::Move:
            b.actualPosTarget = d.destination;
            startSequence(delayMove(indexTurn));
            break;
        case rules::AIAction::Pass:
            startSequence(passTurn());
            break;
        // No living hero: the outcome ends the battle, so the turn is left as it is.
        case rules::AIAction::NoHero:
            break;
    }
    if (!d.logLine.empty()) world().log.write(d.logLine);
}

int RUK_AI::aroundPlayerExistHero(int indexTurn) const {
    const RUK_HeroBoard* me = battle->combatant(indexTurn);
    return me ? rules::aroundPlayerExistHero(battle->view(), me->myPos) : -1;
}

void RUK_AI::randomEnemySelector(int indexTurn) {
    RUK_HeroBoard* me = battle->combatant(indexTurn);
    if (!me) return;
    const rules::BattleView v = battle->view();
    me->heroSelected = rules::randomEnemySelector(v, me->heroSelected, world().random);
    iTar = chasedIndex(v, me->heroSelected);
}

int RUK_AI::chasedIndex(const rules::BattleView& v, int heroSelected) {
    const auto& party = v.heroes();
    return heroSelected >= 0 && size_t(heroSelected) < party.size()
               ? party[size_t(heroSelected)].index
               : heroSelected;
}

const RUK_Spell* RUK_AI::drawSpell(const RUK_HeroBoard& enemy) {
    const RUK_GameMaster& gm = *battle->gameMaster;
    size_t slot = size_t(rules::drawEnemySpellSlot(world().random));
    int ri = gm.getPositionEnemyCharListByID(enemy.id);
    if (ri < 0 || slot >= gm.charEnemyList[size_t(ri)].spellID.size()) return nullptr;
    int si = gm.getPositionSpellListByID(gm.charEnemyList[size_t(ri)].spellID[slot]);
    return si < 0 ? nullptr : &gm.spellList[size_t(si)];
}

// The turn cannot end the way it was going to: it ends now, so the battle goes on. An enemy
// taken out itself has had its turn ended by the turn order already (which may have begun the
// next one), so only a lost target ends it here.
void RUK_AI::endLostTurn() {
    battle->isTurn = false;
}

engine::Sequence RUK_AI::passTurn() {
    co_await engine::wait(1);
    battle->isTurn = false;
}

engine::Sequence RUK_AI::delayMove(int indexTurn) {
    RUK_Battle& b = *battle;
    engine::Ref<RUK_HeroBoard> self = b.combatant(indexTurn);
    co_await engine::wait(0.3f);
    // An enemy taken out during its turn's waits: the turn order has moved on without it.
    if (!self) co_return;
    RUK_HeroBoard& me = *self;
    // The rules choose among tiles of the board; a tile that is not there is no step.
    int k = b.getTransformByVector2(b.actualPosTarget);
    if (k < 0) {
        world().log.write(fmt::format("battle: enemy {} cannot step to ({}, {}), off the board",
                                      me.id, b.actualPosTarget.x, b.actualPosTarget.y));
        co_await engine::wait(1);
        b.isTurn = false;
        co_return;
    }
    me.moveTo(*b.boardPositions[size_t(k)]);
    if (int32_t* to = b.cell(b.actualPosTarget)) *to = me.id;
    if (int32_t* from = b.cell(me.myPos)) *from = 0;
    me.myPos = {float(int(b.actualPosTarget.x)), float(int(b.actualPosTarget.y))};
    b.journal.add({.kind = BattleEvent::Kind::Move, .actor = me.id, .to = me.myPos});
    // The turn ends 1.3 s after it began, whether or not the walk is over.
    co_await engine::wait(1);
    b.isTurn = false;
}

engine::Sequence RUK_AI::castSpellPhysical(int indexTurn) {
    RUK_Battle& b = *battle;
    engine::Ref<RUK_HeroBoard> self = b.combatant(indexTurn), victim = b.charBoardTarget[0];
    RUK_HeroBoard& me = *self;
    RUK_HeroBoard& target = *victim;
    me.isMotion = true;
    me.isSpell = true;
    me.target = &target.object();
    b.startSequence(me.timerNextTurnCast());
    const RUK_Spell* spell = drawSpell(me);
    me.spellCast = spell ? spell->id : 0;
    // Any spell is a plain blow for an enemy, whatever its type; enemies pay no mana.
    const float value = spell ? spell->value : 0;
    const float damage =
        b.getDamageToApply(target, me.critical, me.hit, target.armor, float(me.level), value);
    const float strike = me.timerSpellReturn - 0.8f;
    if (strike > 0)
        co_await engine::wait(strike);
    else
        co_await engine::nextFrame();
    // The blow of an enemy taken out meanwhile does not land, nor one on a hero taken out; the
    // turn ends as it would have (the turn order, or the enemy's own timer).
    if (!self || !victim) co_return;

    engine::Vec3 t = target.object().position();
    float y = target.point ? target.point->position().y : t.y;
    if (spell && world().hasPrefab(spell->spellOBJ)) {
        engine::Object& fx =
            world().instantiate(spell->spellOBJ, {t.x, y, t.z}, engine::eulerToQuat({-90, 0, 0}));
        lingerNoLonger(fx);
    }
    target.startSequence(target.hitAnim());
    b.journalHit(me.id, target, me.spellCast, damage);
    b.showDamageData(target, damage, int(rules::CombatColor::BlowOnHero));
    if (target.shieldDamage <= 0) target.isShield = false;
    target.health -= damage;
}

engine::Sequence RUK_AI::castSpellMagical(int indexTurn) {
    RUK_Battle& b = *battle;
    engine::Ref<RUK_HeroBoard> self = b.combatant(indexTurn), victim = b.charBoardTarget[0];
    self->isMotion = true;
    self->isSpell = true;
    self->spellCast = 0;
    self->target = &victim->object();
    co_await engine::wait(0.15f);
    if (!self) co_return;  // the turn order has moved on without it
    if (!victim) co_return endLostTurn();
    RUK_HeroBoard& me = *self;
    RUK_HeroBoard& target = *victim;

    const RUK_Spell* spell = drawSpell(me);
    me.spellCast = spell ? spell->id : 0;
    const float value = spell ? spell->value : 0;
    engine::Vec3 from = me.point ? me.point->position() : me.object().position();
    RUK_SpellBoard* board = nullptr;
    if (spell && world().hasPrefab(spell->spellOBJ)) {
        engine::Object& fx = world().instantiate(spell->spellOBJ, from, engine::Quat(1, 0, 0, 0));
        board = fx.get<RUK_SpellBoard>();
        if (!board) lingerNoLonger(fx);
    }
    const float damage =
        b.getDamageToApply(target, me.critical, me.hit, target.armor, float(me.level), value);
    if (board) {
        board->casterId = me.id;
        board->spellId = me.spellCast;
        board->damage = damage;
        board->targetHero = &target;
        board->target = &target.object();
        board->textCombat = b.textCombat;
        board->myCam = b.myCam;
        board->colorText = b.colorComabat[2];
        board->parent = b.uiBattle->parentTextCombat;
        board->type = spell->spellType;
    } else {
        // A spell with nothing that flies (a blow, a shield or a heal in a caster's book) still
        // hits: at once, as the flight would have on arrival.
        target.startSequence(target.hitAnim());
        b.journalHit(me.id, target, me.spellCast, damage);
        b.showDamageData(target, damage, int(rules::CombatColor::SpellOnHero));
        if (target.shieldDamage <= 0) target.isShield = false;
        target.health -= damage;
    }
    b.startSequence(me.timerNextTurnCast());
}
