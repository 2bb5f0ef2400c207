/*
 * Runs one combatant frame by frame: other code sets health, target and the status flags, and this
 * code turns them into animation, facing, the walking flag and the death step. Animation is chosen
 * before walking and death are evaluated, so both show up in later frames. The sequences are the
 * timed half: they clear isHit, isSpell and isMotion after a wait, and two of them also end the
 * battle's turn.
 */
#include "battle/RUK_HeroBoard.h"

#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>

#include "battle/RUK_Battle.h"
#include "battle/RUK_UIBattle.h"
#include "engine/World.h"

void RUK_HeroBoard::created() {
    isAlive = true;
    animationNames = {"IDLE", "WALK", "CAST", "DIE", "HIT"};
}

void RUK_HeroBoard::start() {
    myNav = object().get<engine::NavAgent>();
    myAnim = object().get<engine::Animator>();
    mySource = object().get<engine::SoundSource>();
    if (engine::Object* cam = world().findAny("Main Camera")) battle = cam->get<RUK_Battle>();
    // The caps are whatever health and mana hold at this moment, so both must be filled in before
    // start() runs.
    maxHealth = health;
    maxMana = mana;
    heroSelected = world().random.range(0, 3);
}

void RUK_HeroBoard::frame() {
    if (health > maxHealth) health = maxHealth;
    if (mana > maxMana) mana = maxMana;
    animationLogic();
    // Both conditions must hold: no absorption left and isShield cleared. Nulling the reference
    // makes this a one-time step.
    if (shieldDamage <= 0 && shield && !isShield) {
        world().destroy(*shield);
        shield = nullptr;
        if (battle) {
            size_t slot = size_t(battle->getPosCharPosById(id));
            // A negative slot turns into a huge size_t and fails this test, so no icon is touched.
            if (slot < battle->uiBattle->charImageBuff.size())
                battle->uiBattle->charImageBuff[slot]->sprite = battle->uiBattle->emptyBuff;
        }
    }
    if (health > 0) {
        if (!isMove && isSpell && target) turnTowards(*target);
        measureWalking();
    } else {
        health = 0;
        // isAlive is still true only in the first frame at zero health, so the fall is logged
        // once. DIE follows in the next frame, as animationLogic() has already run in this one.
        if (isAlive && battle) battle->journal.add({.kind = BattleEvent::Kind::Fall, .actor = id});
        isAlive = false;
        if (myNav) myNav->enabled = false;
        if (battle)
            if (int32_t* c = battle->cell(myPos)) *c = -1;
    }
}

// Picks an index into animationNames by priority: death, hit, walk, cast, idle. A hero hit while
// casting therefore shows HIT (4), then returns to CAST (2) if isSpell is still set. The
// cross-fade is requested only on a change, since repeating it each frame would keep restarting
// the blend.
void RUK_HeroBoard::animationLogic() {
    int s = 0;
    if (!isAlive)
        s = 3;
    else if (isHit)
        s = 4;
    else if (isMove)
        s = 1;
    else if (isSpell)
        s = 2;
    indexAnimation = s;
    logicAnimationIndex = s;
    if (s != logicAnimationCurrent) {
        if (myAnim) myAnim->crossFade(animationNames[size_t(s)], 0.25f);
        logicAnimationCurrent = s;
    }
}

void RUK_HeroBoard::turnTowards(engine::Object& t) {
    if (&t == &object()) return;
    engine::Vec3 d = t.position() - object().position();
    // Flattening the direction keeps the body upright when the heights differ.
    d.y = 0;
    if (glm::length(d) < 1e-6f) return;
    // A fraction of the remaining turn, not a fixed angle: at 0.02 s per frame it covers 6 % of
    // what is left, so the turn slows as it closes in.
    float k = world().time.deltaTime * 3;
    object().setRotation(engine::slerp(object().rotation(), engine::lookRotation(d), k));
}

void RUK_HeroBoard::measureWalking() {
    // Uses the velocity of the previous frame. If the agent is first measured moving in frame 10,
    // isMove is set in frame 11 and WALK starts in frame 12.
    isMove = velocity != 0;
    // Speed as a share of the agent's maximum: 1.75 out of 3.5 gives 0.5. The zero test avoids
    // dividing by zero.
    velocity = myNav && myNav->speed != 0 ? glm::length(myNav->velocity()) / myNav->speed : 0;
}

void RUK_HeroBoard::moveTo(engine::Object& destination) {
    if (myNav) myNav->setDestination(destination.position());
}

void RUK_HeroBoard::hitAniamtionSpell() {
    startSequence(hitAnim());
}

engine::Sequence RUK_HeroBoard::hitAnim() {
    isHit = true;
    // Keeps a second hit during the wait from playing the clip again.
    if (!audioPlayed) {
        if (type == HeroType::Enemy && mySource) mySource->playOneShot(deathClip);
        audioPlayed = true;
    }
    co_await engine::wait(timerHitAnimation);
    isHit = false;
    audioPlayed = false;
}

engine::Sequence RUK_HeroBoard::spellAnimation() {
    co_await engine::wait(timerSpellReturn);
    isSpell = false;
}

engine::Sequence RUK_HeroBoard::timerNextTurnMove(float timer) {
    co_await engine::wait(timer);
    battle->isTurn = false;
    isMotion = false;
}

engine::Sequence RUK_HeroBoard::timerNextTurnCast() {
    // Runs alongside this sequence, so isSpell drops after timerSpellReturn whatever the length of
    // the turn wait.
    startSequence(spellAnimation());
    engine::Vec3 self = object().position();
    // The depth is dropped on purpose: a target in the same column counts as distance 0.
    engine::Vec2 a{self.x, self.y};
    // Without a target the distance stays 0, and the turn still ends after the wait.
    engine::Vec2 b = a;
    if (!battle->charBoardTarget.empty() && battle->charBoardTarget[0]) {
        engine::Vec3 t = battle->charBoardTarget[0]->object().position();
        b = {t.x, t.y};
    }
    co_await engine::wait(battle->getDistanceToTimer(a, b) + 1);
    battle->isTurn = false;
    isMotion = false;
}

void RUK_HeroBoard::dumpFields(nlohmann::json& out) const {
    out["name"] = object().name;
    out["id"] = id;
    out["type"] = type == HeroType::Hero ? "Hero" : "Enemy";
    out["health"] = health;
    out["mana"] = mana;
    out["maxHealth"] = maxHealth;
    out["maxMana"] = maxMana;
    out["critical"] = critical;
    out["hit"] = hit;
    out["armor"] = armor;
    out["level"] = level;
    out["shieldDamage"] = shieldDamage;
    out["myPos"] = {myPos.x, myPos.y};
    out["heroSelected"] = heroSelected;
    out["isAlive"] = isAlive;
    out["isMove"] = isMove;
    out["isSpell"] = isSpell;
    out["isMotion"] = isMotion;
    out["isHit"] = isHit;
    out["isShield"] = isShield;
    out["state"] = myAnim ? myAnim->current() : std::string();
    engine::Vec3 p = object().position();
    out["position"] = {p.x, p.y, p.z};
}
