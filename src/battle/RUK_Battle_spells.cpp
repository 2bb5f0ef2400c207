// Spells of the acting hero: the cast button, the mana cost, the four timed casts, the damage
// of a hit and its floating number.
#include <cassert>

#include "battle/RUK_Battle.h"
#include "battle/RUK_HeroBoard.h"
#include "battle/RUK_SpellBoard.h"
#include "battle/RUK_UIBattle.h"
#include "battle/rules/Damage.h"
#include "engine/World.h"
#include "state/RUK_GameMaster.h"
#include "state/RUK_Text.h"

namespace {

// Carries a spell from the button to its effect. SPELL() checks the press and starts one of four
// sequences, each of which marks the caster, waits for a moment and then applies the spell, or
// gives up through endLostCast() if the caster or target is gone. Damage comes from
// getDamageToApply(), which leaves its details in members that journalHit() and showDamageData()
// read afterwards, so the roll, the journal entry and the number must follow in that order.
// combatText() draws the floating numbers, including those for heals and potions.
const engine::Color kRed{1, 0, 0, 1};

}  // namespace

// Goes from the button's slot to the hero's record, from there to a spell id and then to the spell
// list, and returns null if any step fails. The pointer leads into the game master's own list, so
// the casts copy the spell before they wait.
const RUK_Spell* RUK_Battle::casterSpell(int index) const {
    const RUK_HeroBoard* C = acting();
    if (!C || !gameMaster || index < 0) return nullptr;
    int hi = gameMaster->getPositionCharListByID(C->id);
    if (hi < 0 || size_t(index) >= gameMaster->charList[size_t(hi)].spellID.size()) return nullptr;
    int si = gameMaster->getPositionSpellListByID(
        gameMaster->charList[size_t(hi)].spellID[size_t(index)]);
    return si < 0 ? nullptr : &gameMaster->spellList[size_t(si)];
}

void RUK_Battle::SPELL(int index) {
    RUK_HeroBoard* C = acting();
    const RUK_Spell* spell = casterSpell(index);
    // The cast panel only shows in a hero's turn; a hero whose record lacks this spell has
    // nothing to cast.
    if (!C || !spell || C->type != HeroType::Hero) return;
    // After a potion the panel may still show; the turn's action is spent.
    if (!isPlayable) return showFlotatingWord("Q3", engine::kWhite);
    const bool castable = size_t(index) < enableSpell.size() && enableSpell[size_t(index)];
    // A target taken out of the battle since the touch is no target.
    const bool hasTarget = !charBoardTarget.empty() && charBoardTarget[0];
    // An empty answer lets the cast go ahead; otherwise it is the key of the message to show, and
    // the branches below only choose its colour.
    const std::string refusal =
        rules::castRefusal(hasTarget, C->mana, spell->manaCost, C->level, C->isMotion, castable);
    if (refusal == "Q6") return showFlotatingWord("Q6", engine::kWhite);
    if (refusal == "Q4") {
        return showFlotatingWord("Q4", uiBattle->epicityColor[1]);
    }
    if (!refusal.empty()) return showFlotatingWord(refusal, kRed);

    sourceMain->playOneShot(clicClip);
    // isAction is true while a physical, shield or heal cast is waiting, and the rules take it
    // into account when choosing the start.
    switch (rules::castStart(spell->spellType, isAction)) {
        case rules::CastStart::Throw:
            startSequence(spellDelayThrow(index));
            break;
        case rules::CastStart::Physical:
            startSequence(spellDelayPhysical(index));
            break;
        case rules::CastStart::Shield:
            startSequence(spellDelayShield(index));
            break;
        case rules::CastStart::Heal:
            startSequence(spellDelayHeal(index));
            break;
        case rules::CastStart::Dropped:
            break;
    }
}

// Charges whoever is acting now, not a caster passed in, so a cast has to call it before the turn
// moves on.
void RUK_Battle::removeManaBySpell(int index) {
    RUK_HeroBoard* C = acting();
    const RUK_Spell* spell = casterSpell(index);
    if (!C || !spell) return;
    C->mana = rules::removeManaBySpell(C->mana, spell->manaCost, C->level);
}

// Each cast holds the caster and the spell's target from the press on; the second step
// belongs to them whatever the player touches during the wait.

// A cast whose caster or target was taken out during its wait: nothing lands. A lost target's
// turn ends now, as it would never end otherwise; a lost caster's was ended by the turn order,
// which may have begun the next one already.
void RUK_Battle::endLostCast(RUK_HeroBoard* caster) {
    // Cleared even when the caster is gone, or the flag would stay set into later casts.
    isAction = false;
    if (!caster) return;
    // These flags live on the hero and would last into its next turn, where PASS() and useItem()
    // refuse while either is set.
    caster->isSpell = caster->isMotion = false;
    isTurn = false;
}

// SPELL() has already checked the caster, target and spell, so they are used here without a test.
// The references are tested again after the wait because either combatant may have been removed by
// then.
engine::Sequence RUK_Battle::spellDelayThrow(int index) {
    engine::Ref<RUK_HeroBoard> caster = acting(), target = charBoardTarget[0];
    const RUK_Spell spell = *casterSpell(index);
    caster->isSpell = true;
    caster->spellCast = spell.id;
    caster->target = &target->object();
    // Set before the wait, unlike in the other three casts, so hitTile() ignores touches from the
    // press on.
    caster->isMotion = true;
    co_await engine::wait(0.3f);
    if (!caster || !target) co_return endLostCast(caster);
    RUK_HeroBoard& C = *caster;
    RUK_HeroBoard& T = *target;

    // The flight starts at the caster's own point if it has one, otherwise at the caster's
    // position.
    engine::Vec3 from = C.point ? C.point->position() : C.object().position();
    engine::Object& o = world().instantiate(spell.spellOBJ, from, engine::Quat(1, 0, 0, 0));
    RUK_SpellBoard* flight = o.get<RUK_SpellBoard>();
    assert(flight && "a Throw spell's template carries a RUK_SpellBoard");
    removeManaBySpell(index);
    if (flight) {
        flight->casterId = C.id;
        flight->spellId = spell.id;
        // Damage is rolled at launch and carried by the flight. The target's shield is therefore
        // reduced now, before anything reaches it.
        flight->damage =
            getDamageToApply(T, C.critical, C.hit, T.armor, float(C.level), spell.value);
        flight->targetHero = &T;
        flight->target = &T.object();
        flight->textCombat = textCombat;
        flight->myCam = myCam;
        flight->colorText = colorComabat[0];
        flight->parent = uiBattle->parentTextCombat;
        flight->type = spell.spellType;
    }
    startSequence(C.timerNextTurnCast());
}

engine::Sequence RUK_Battle::spellDelayPhysical(int index) {
    engine::Ref<RUK_HeroBoard> caster = acting(), target = charBoardTarget[0];
    const RUK_Spell spell = *casterSpell(index);
    caster->isSpell = true;
    caster->spellCast = spell.id;
    caster->target = &target->object();
    // During the wait isAction marks the cast as running while isMotion is still false, so the
    // player can pick other tiles; the target held above keeps the hit on the right combatant.
    isAction = true;
    co_await engine::wait(0.7f);
    if (!caster || !target) co_return endLostCast(caster);
    RUK_HeroBoard& C = *caster;
    RUK_HeroBoard& T = *target;

    // Rolled first, since the journal entry and the number below use the absorbed part and the
    // critical flag it leaves behind.
    float damage = getDamageToApply(T, C.critical, C.hit, T.armor, float(C.level), spell.value);
    C.isMotion = true;
    engine::Vec3 t = T.object().position();
    float y = T.point ? T.point->position().y : t.y;
    // The effect is optional: a spell without a known prefab still deals its damage.
    if (world().hasPrefab(spell.spellOBJ))
        world().instantiate(spell.spellOBJ, {t.x, y, t.z}, engine::Quat(1, 0, 0, 0));
    removeManaBySpell(index);
    startSequence(C.timerNextTurnCast());
    T.startSequence(T.hitAnim());
    // Must come before showDamageData(), which clears isCritical; the other way round a critical
    // hit would be journalled as a plain one.
    journalHit(C.id, T, spell.id, damage);
    showDamageData(T, damage, 0);
    T.health -= damage;
    isAction = false;
}

engine::Sequence RUK_Battle::spellDelayShield(int index) {
    engine::Ref<RUK_HeroBoard> caster = acting(), target = charBoardTarget[0];
    const RUK_Spell spell = *casterSpell(index);
    caster->isSpell = true;
    caster->spellCast = spell.id;
    caster->target = &target->object();
    isAction = true;
    co_await engine::wait(0.15f);
    if (!caster || !target) co_return endLostCast(caster);
    RUK_HeroBoard& C = *caster;
    RUK_HeroBoard& T = *target;

    C.isMotion = true;
    engine::Vec3 t = T.object().position();
    engine::Object* ward = nullptr;
    if (world().hasPrefab(spell.spellOBJ)) {
        ward = &world().instantiate(spell.spellOBJ, {t.x, 1, t.z}, engine::eulerToQuat({0, 0, 90}));
        // Keep::World leaves the ward where it was placed, and as a child of the target it goes
        // along when the target moves.
        ward->setParent(&T.object(), engine::Object::Keep::World);
    }
    // The slot is the target's index in the combatant list; a target beyond the last buff icon
    // gets the shield but no icon.
    size_t slot = size_t(getPosCharPosById(T.id));
    if (slot < uiBattle->charImageBuff.size())
        uiBattle->charImageBuff[slot]->sprite = spell.spellIcon;
    removeManaBySpell(index);
    // A second shield replaces the first: the old one goes now rather than float on unseen.
    if (T.shield && T.shield != ward) world().destroy(*T.shield);
    T.shield = ward;
    T.isShield = true;
    startSequence(C.timerNextTurnCast());
    // Assigned, not added: with 10 left of an old shield and a new one worth 40, the target has
    // 40, not 50.
    T.shieldDamage = rules::shieldCapacity(spell.value, C.level);
    journal.add({.kind = BattleEvent::Kind::Shield,
                 .actor = C.id,
                 .target = T.id,
                 .spell = spell.id,
                 .amount = T.shieldDamage});
    isAction = false;
}

engine::Sequence RUK_Battle::spellDelayHeal(int index) {
    engine::Ref<RUK_HeroBoard> caster = acting(), target = charBoardTarget[0];
    const RUK_Spell spell = *casterSpell(index);
    caster->isSpell = true;
    caster->spellCast = spell.id;
    caster->target = &target->object();
    isAction = true;
    co_await engine::wait(0.35f);
    if (!caster || !target) co_return endLostCast(caster);
    RUK_HeroBoard& C = *caster;
    RUK_HeroBoard& T = *target;

    // The caster's level sets the amount; the target's missing health plays no part.
    float amount = rules::healAmount(spell.value, C.level);
    C.isMotion = true;
    engine::Vec3 t = T.object().position();
    if (world().hasPrefab(spell.spellOBJ))
        world().instantiate(spell.spellOBJ, {t.x, 1, t.z}, engine::eulerToQuat({-90, 0, 0}));
    startSequence(C.timerNextTurnCast());
    removeManaBySpell(index);
    combatText(rules::healText(amount), {t.x, 2, t.z}, int(rules::CombatColor::Heal));
    // Not capped here: the combatant brings it back to maxHealth on its next frame.
    T.health += amount;
    // Journals the full amount even if part of it is lost to the cap: a heal of 25 at 90 of 100
    // health is recorded as 25.
    journal.add({.kind = BattleEvent::Kind::Heal,
                 .actor = C.id,
                 .target = T.id,
                 .spell = spell.id,
                 .amount = amount});
    isAction = false;
}

// Shorthand for the picked target; charBoardTarget must not be empty.
float RUK_Battle::getDamageToApply(float critical, float hit, float armor, float level,
                                   float baseDamage) {
    assert(!charBoardTarget.empty() && "a hit needs a target");
    return getDamageToApply(*charBoardTarget[0], critical, hit, armor, level, baseDamage);
}

// Rolls one hit and stores its details for the journal and the floating number. Each call
// overwrites finalDamage and damageAbsorbed, so read them before the next roll. The target's
// health is left to the caller.
float RUK_Battle::getDamageToApply(RUK_HeroBoard& target, float critical, float hit, float armor,
                                   float level, float baseDamage) {
    rules::DamageResult r = rules::getDamageToApply(critical, hit, armor, level, baseDamage,
                                                    target.shieldDamage, world().random);
    // A plain roll leaves a critical that is still waiting to be shown as it was.
    isCritical = isCritical || r.isCritical;
    criticalChance = r.criticalChance;
    finalDamage = r.finalDamage;
    finalDamageAbsorbed = r.finalDamageAbsorbed;
    damageAbsorbed = r.damageAbsorbed;
    // What remains of the shield goes back to the target, so the next hit meets only that
    // remainder.
    target.shieldDamage = r.shieldDamage;
    if (!r.logLine.empty()) world().log.write(r.logLine);
    return r.damage;
}

void RUK_Battle::journalHit(int32_t actor, const RUK_HeroBoard& target, int32_t spell,
                            float damage) {
    journal.add({.kind = BattleEvent::Kind::Hit,
                 .actor = actor,
                 .target = target.id,
                 .spell = spell,
                 .amount = damage,
                 .absorbed = damageAbsorbed,
                 .critical = isCritical});
}

// Does nothing if no target is picked or the picked one has left the battle.
void RUK_Battle::showDamageData(float damage, int color) {
    if (charBoardTarget.empty() || !charBoardTarget[0]) return;
    showDamageData(*charBoardTarget[0], damage, color);
}

void RUK_Battle::showDamageData(const RUK_HeroBoard& over, float damage, int color) {
    auto text = rules::damageText(damage, isCritical, damageAbsorbed, finalDamage,
                                  [this](const std::string& k) { return word(k); });
    engine::Vec3 t = over.object().position();
    combatText(text.value_or(std::string()), {t.x, 1.5f, t.z}, color);
    // The critical has now been shown; without this reset the flag would carry over to later hits,
    // as a plain roll never clears it.
    isCritical = false;
}

void RUK_Battle::combatText(const std::string& text, engine::Vec3 over, int color) {
    engine::Object& o = world().instantiate(textCombat, {0, 0, 0}, engine::Quat(1, 0, 0, 0));
    o.setParent(uiBattle->parentTextCombat, engine::Object::Keep::Local);
    // The world point is converted once, so the number stays at that place on screen even if the
    // combatant moves.
    engine::Vec3 s = myCam->worldToScreenPoint(over);
    o.setScreenPosition({s.x, s.y});
    if (auto* t = o.get<RUK_Text>()) {
        t->text = text;
        // A colour outside the list, negative ones included, leaves the template's own colour.
        if (size_t(color) < colorComabat.size()) t->colorText = colorComabat[size_t(color)];
    }
    world().destroy(o, 2);
    o.setLocalScale({0.8f, 0.8f, 1});
    // Comes last because the final position and scale decide what the text overlaps.
    keepClearOfOthers(o);
}
