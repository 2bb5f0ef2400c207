#include "battle/RUK_SpellBoard.h"

#include <nlohmann/json.hpp>

#include "battle/RUK_Battle.h"
#include "battle/RUK_HeroBoard.h"
#include "battle/rules/Damage.h"
#include "engine/World.h"

void RUK_SpellBoard::created() {
    myTransform = &object();
    myAudio = object().get<engine::SoundSource>();
    if (myAudio) myAudio->volume = 0;
}

void RUK_SpellBoard::frame() {
    // A target destroyed during the flight takes no hit; the spell goes with it.
    if (targetHero.expired() || target.expired()) {
        targetHero.reset();
        target.reset();
        world().destroy(object());
        return;
    }
    if (!target || !targetHero) return;
    const float dt = world().time.deltaTime;
    // The sound fades in over half a second.
    if (myAudio) myAudio->volume = std::min(1.0f, myAudio->volume + 2 * dt);
    engine::Vec3 aim = target->position();
    myTransform->setPosition(
        engine::moveTowards(myTransform->position(), {aim.x, 0.7f, aim.z}, speed * dt));
    if (engine::distance(myTransform->position(), target->position()) < 0.8f) arrive();
}

void RUK_SpellBoard::arrive() {
    RUK_HeroBoard& hero = *targetHero;
    hero.startSequence(hero.hitAnim());
    engine::Vec3 at = target->position();
    if (!explotion.empty() && world().hasPrefab(explotion)) {
        engine::Object& boom = world().instantiate(explotion, {at.x, heightEplotion, at.z},
                                                   engine::eulerToQuat({-90, 0, 0}));
        world().destroy(boom, timerExplotion);
    }
    world().destroy(object());
    // The hit text reads the battle's damage fields as the latest computation left them, over
    // the spell's own target (the battle's target list may have moved on during the flight).
    if (hero.battle) {
        hero.battle->journalHit(casterId, hero, spellId, damage);
        hero.battle->showDamageData(hero, damage, int(rules::flyingSpellColor(hero.type)));
    }
    if (hero.shieldDamage <= 0) hero.isShield = false;
    hero.health -= damage;
    // Arrived: no second hit while the object waits for the end of the frame.
    targetHero.reset();
}

void RUK_SpellBoard::dumpFields(nlohmann::json& out) const {
    out["name"] = object().name;
    out["damage"] = damage;
    out["target"] = targetHero ? targetHero->id : 0;
    engine::Vec3 p = object().position();
    out["position"] = {p.x, p.y, p.z};
    out["volume"] = myAudio ? myAudio->volume : 0.0f;
}
