#pragma once
// A thrown spell in flight: it flies to its target, fading its sound in, and on arrival
// explodes, shows the hit and takes the damage from the target's health. The damage (and the
// target's shield) was computed at launch by whoever threw it.
//
// Lifecycle:
//   created()  myTransform and myAudio; the sound starts silent
//   frame()    volume up, fly towards the target, arrive within 0.8
#include <string>

#include "engine/Camera.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/Sound.h"
#include "state/Records.h"

class RUK_HeroBoard;

class RUK_SpellBoard : public engine::Component {
public:
    float damage = 0;
    engine::Object* parent = nullptr;
    engine::Camera* myCam = nullptr;
    engine::Color colorText = engine::kWhite;
    std::string textCombat;
    float heightEplotion = 0.7f;
    float timerExplotion = 1;
    std::string explotion;
    SpellType type = SpellType::Throw;
    float speed = 5.5f;
    engine::Ref<RUK_HeroBoard> targetHero;
    engine::Ref<engine::Object> target;
    engine::Object* myTransform = nullptr;
    engine::SoundSource* myAudio = nullptr;
    int iterator = 0;
    // Who threw it and what, for the battle log (0: not known).
    int32_t casterId = 0;
    int32_t spellId = 0;

    void created() override;
    void frame() override;

    const char* dumpSection() const override { return "spells"; }
    bool dumpRepeated() const override { return true; }
    void dumpFields(nlohmann::json& out) const override;

private:
    void arrive();
};
