#pragma once
// A combatant on the board, hero or enemy: its battle values, its tile and its status flags.
//
// Lifecycle:
//   created()  isAlive, animationNames
//   start()    own agent, animator and sound source; battle from "Main Camera"; the caps
//              maxHealth and maxMana from the placed values; heroSelected drawn
//   frame()    caps, animation state, spent shield, turn towards the target and measure
//              walking while alive; otherwise the death step, every frame while dead
#include <array>
#include <string>

#include "engine/Animator.h"
#include "engine/NavAgent.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/Sound.h"
#include "state/Records.h"

class RUK_Battle;

class RUK_HeroBoard : public engine::Component {
public:
    int heroSelected = 0;
    HeroType type = HeroType::Hero;
    int id = 0;
    float health = 0;
    float mana = 0;
    float critical = 0;
    float hit = 0;
    float armor = 0;
    int stamina = 0;
    int intellect = 0;
    int level = 0;
    float maxHealth = 0;
    float maxMana = 0;
    float shieldDamage = 0;
    engine::Ref<engine::Object> shield;
    engine::Vec2 myPos{-1, -1};
    bool isAlive = false;
    bool isHit = false;
    bool isMove = false;
    bool isSpell = false;
    // The spell of the cast under way once it is chosen (an enemy's magic is drawn after its
    // wind-up), 0 before; the battle log names it.
    int32_t spellCast = 0;
    bool isMotion = false;
    bool isShield = false;
    float velocity = 0;
    engine::Ref<engine::Object> target;
    float timerSpellReturn = 0.8f;
    float timerHitAnimation = 0.6f;
    std::string deathClip;
    bool audioPlayed = false;
    int indexAnimation = 0;
    std::array<std::string, 5> animationNames;
    int logicAnimationIndex = 0;
    int logicAnimationCurrent = 0;
    engine::Object* point = nullptr;
    RUK_Battle* battle = nullptr;
    engine::NavAgent* myNav = nullptr;
    engine::Animator* myAnim = nullptr;
    engine::SoundSource* mySource = nullptr;

    void created() override;
    void start() override;
    void frame() override;

    void moveTo(engine::Object& destination);
    void hitAniamtionSpell();
    engine::Sequence hitAnim();
    engine::Sequence spellAnimation();
    // Both end-of-turn timers are started on the battle controller, not on the combatant.
    engine::Sequence timerNextTurnMove(float timer);
    engine::Sequence timerNextTurnCast();

    const char* dumpSection() const override { return "combatants"; }
    bool dumpRepeated() const override { return true; }
    void dumpFields(nlohmann::json& out) const override;

private:
    void animationLogic();
    void turnTowards(engine::Object& t);
    void measureWalking();
};
