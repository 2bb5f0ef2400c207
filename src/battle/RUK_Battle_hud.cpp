// The HUD: the per-frame panels, the spell buttons, the fixed labels, floating messages, the
// pause window and leaving the battle.
#include <fmt/format.h>

#include "battle/RUK_Battle.h"
#include "battle/RUK_HeroBoard.h"
#include "battle/RUK_Level.h"
#include "battle/RUK_UIBattle.h"
#include "engine/World.h"
#include "state/RUK_GameMaster.h"
#include "state/RUK_Text.h"
#include "state/rules/Hero.h"

namespace {

// Draws the battle HUD and handles the pause window and the ways out of the battle. updateUIChar()
// refreshes the hero panels and, through showStats(), the single enemy panel, while showValue()
// rebuilds a label only when something in it has changed. Texts are looked up by key through
// word(), so setLanguage() can put the fixed labels into the current language in one pass.
// Floating messages go through flotatingText(), which sounds, journals and places them. exit() and
// retry() both end by loading a scene.
std::string valueText(const char* prefix, float value, float max) {
    return fmt::format("{}: <size=180>{} / {}</size>", prefix, twoDecimals(value),
                       engine::shortFloat(max));
}

// A maximum of 0 gives an empty bar instead of a division by zero; 30 of 120 gives 0.25. The
// result is not clamped, so a value above its maximum gives more than 1.
float fill(float value, float max) {
    return max != 0 ? value / max : 0;
}

}  // namespace

// Without a game master the key itself is shown, so callers need no check of their own.
std::string RUK_Battle::word(const std::string& key) const {
    return gameMaster ? gameMaster->getWord(key) : key;
}

void RUK_Battle::tintSpellIcons(const engine::Color& color) {
    for (auto* icon : uiBattle->spellImageIcon) icon->color = color;
}

// Without a game master word() returns bare keys, so that state gets a number of its own; labels
// built then are rebuilt once the number changes.
int RUK_Battle::shownLanguage() const {
    return gameMaster ? int(gameMaster->language) : -2;
}

void RUK_Battle::showValue(engine::Label& label, const char* key, float value, float max,
                           ShownValue& shown) {
    const int language = shownLanguage();
    // Comparing the label's own text as well catches a label that something else has overwritten,
    // which the cached numbers alone would miss.
    if (shown.language == language && shown.value == value && shown.max == max &&
        label.text == shown.text)
        return;
    shown = {value, max, language, valueText(word(key).c_str(), value, max)};
    label.text = shown.text;
}

void RUK_Battle::updateUIChar() {
    RUK_UIBattle& ui = *uiBattle;
    // Panel i shows the i-th hero placed (the heroes come first in the turn order); the panel
    // of one taken out of the battle keeps what it last showed.
    for (size_t i = 0; i < 3; ++i) {
        const RUK_HeroBoard* k = combatant(int(i));
        if (!k || k->type != HeroType::Hero) continue;
        const RUK_HeroBoard& c = *k;
        showValue(*ui.charTextHealth[i], "B3", c.health, c.maxHealth, m_shownHealth[i]);
        showValue(*ui.charTextMana[i], "B4", c.mana, c.maxMana, m_shownMana[i]);
        ui.charImageBarHealth[i]->fillAmount = fill(c.health, c.maxHealth);
        ui.charImageBarMana[i]->fillAmount = fill(c.mana, c.maxMana);
    }
    // The picked target comes first and the acting enemy second: both write the same panel, so the
    // later call wins.
    if (const RUK_HeroBoard* t = charBoardTarget.empty() ? nullptr : charBoardTarget[0].get();
        t && t->type == HeroType::Enemy)
        showStats(*t);
    // During an enemy's turn the panel shows the acting enemy, whatever was picked before.
    if (RUK_HeroBoard* C = acting(); C && C->type == HeroType::Enemy) showStats(*C);
}

void RUK_Battle::showStats(const RUK_HeroBoard& c) {
    RUK_UIBattle& ui = *uiBattle;
    showValue(*ui.textHealthStats, "B3", c.health, c.maxHealth, m_shownStatsHealth);
    ui.imageHealthStats->fillAmount = fill(c.health, c.maxHealth);
    ShownName& shown = m_shownStatsName;
    // The name is cached by id and language, since finding the record and formatting the line are
    // needed only when one of them changes or the label was overwritten.
    if (shown.id == c.id && shown.language == shownLanguage() &&
        ui.textNameStats->text == shown.text) {
        // The colour is put back even on a cache hit, as the comparison above covers only the
        // text.
        ui.textNameStats->color = shown.color;
        return;
    }
    int ri = gameMaster ? gameMaster->getPositionEnemyCharListByID(c.id) : -1;
    // With no record for this id the old name stays, though the health above has already been
    // updated.
    if (ri < 0) return;
    const RUK_Hero& rec = gameMaster->charEnemyList[size_t(ri)];
    ui.textNameStats->text =
        fmt::format("{} {} - <size=180>{}</size>", word(rec.heroName), word("L6"), rec.level);
    // A negative value becomes a huge size_t and fails the bounds check, so the label then keeps
    // its colour.
    size_t e = size_t(rec.heroEpicity);
    if (e < ui.epicityColor.size()) ui.textNameStats->color = ui.epicityColor[e];
    shown = {c.id, shownLanguage(), ui.textNameStats->text, ui.textNameStats->color};
}

void RUK_Battle::loadSpellCharSelected() {
    RUK_HeroBoard* C = acting();
    if (!C) return;
    RUK_UIBattle& ui = *uiBattle;
    for (size_t i = 0; i < 3; ++i) {
        const RUK_Spell* s = casterSpell(int(i));
        if (!s) continue;
        ui.spellImageIcon[i]->sprite = s->spellIcon;
        ui.spellTextName[i]->text = word(s->spellName);
        // The cost is worked out for the caster's level, so the same spell can show different
        // costs for different heroes.
        ui.spellTextMana[i]->text = fmt::format("{}: <size=180>{}</size>", word("B5"),
                                                rules::spellManaCost(s->manaCost, C->level));
        // "Type:" and the kind's name with nothing between, as on every card.
        ui.spellTextType[i]->text = word("B6") + word(rules::spellTypeWord(s->spellType));
    }
}

void RUK_Battle::setLanguage() {
    if (!gameMaster) return;
    RUK_UIBattle& ui = *uiBattle;
    auto put = [&](engine::Label* l, const std::string& key) { l->text = word(key); };
    // A negative section turns into a huge index and is skipped by the size check, which leaves
    // the level name as it is.
    size_t section = size_t(gameMaster->indexLevelBloque);
    if (section < gameMaster->levelInfo.size())
        put(ui.textNameLevel, gameMaster->levelInfo[section].nameLevel);
    put(ui.textActionMove, "O1");
    put(ui.textActionAttack, "O2");
    put(ui.textActionUse, "O3");
    put(ui.textActionPass, "O4");
    put(ui.textMoveInfo, "O5");
    put(ui.textPauseInfo, "O6");
    put(ui.textPauseContinue, "O7");
    put(ui.textPauseExit, "O8");
    put(ui.textWinInfo, "O9");
    put(ui.textWinLoot, "O10");
    put(ui.textWinButton, "O7");
    put(ui.textFailedInfo, "Q1");
    put(ui.textFailedButton, "O8");
    put(ui.textSpellInfo, "R1");
    put(ui.textRewardInfo, "V1");
    put(ui.textRewardYes, "J7");
    put(ui.textRewardNo, "AD_NO_THANKS");
    put(ui.textMoveButton, "B2");
    put(ui.textEnemyTurn, "B1");
    put(ui.textFailedRetry, "B12");
    put(ui.textUseItem, "TXT_USE_ITEM");
    for (auto* l : ui.charTextTurn) put(l, "B13");
    for (auto* l : ui.charTextFallen) put(l, "B11");
    rewordFloatingTexts(world());
}

void RUK_Battle::showFlotatingText(const std::string& text, engine::Color color) {
    flotatingText(text, color);
}

// Unlike showFlotatingText(), this leaves the message able to rebuild its text from the key, so it
// can follow a change of language while still on screen.
void RUK_Battle::showFlotatingWord(const std::string& key, engine::Color color) {
    // The key is captured by value because the message outlives this call.
    if (auto* t = flotatingText(word(key), color).get<RUK_Text>())
        t->compose = [this, key] { return word(key); };
}

// The returned object is already due for destruction, so callers should finish with it at once and
// not store it.
engine::Object& RUK_Battle::flotatingText(const std::string& text, engine::Color color) {
    // Every message the battle shows is a refusal, so each one sounds like one.
    if (sourceMain && !refuseClip.empty()) sourceMain->playOneShot(refuseClip);
    // The journal gets the bare words, without the markup meant for the label.
    journal.add({.kind = BattleEvent::Kind::Message, .text = engine::stripRichText(text)});
    engine::Object& o =
        world().instantiate(textFlotatingObject, textFlotatingPos, engine::Quat(1, 0, 0, 0));
    o.setParent(uiBattle->canvasHUD, engine::Object::Keep::Local);
    if (auto* t = o.get<RUK_Text>()) {
        t->text = text;
        t->colorText = color;
    }
    // Position and scale are set after parenting because they are relative to canvasHUD; only then
    // can the message be moved clear of the others.
    o.setLocalPosition(textFlotatingPos);
    o.setLocalScale({0.7f, 0.7f, 1});
    keepClearOfOthers(o);
    world().destroy(o, 2);
    return o;
}

void RUK_Battle::openPause() {
    uiBattle->pauseFrame->setActive(true);
    uiBattle->pauseAnimFrame->crossFade("OPEN", 0);
    sourceMain->playOneShot(clicClip);
}

void RUK_Battle::closePause() {
    sourceMain->playOneShot(clicClip);
    startSequence(closePauseAnim());
}

engine::Sequence RUK_Battle::closePauseAnim() {
    uiBattle->pauseAnimFrame->crossFade("CLOSE", 0);
    // The frame stays active during the wait so that the CLOSE animation can be seen; switching it
    // off at once would cut it short.
    co_await engine::wait(0.22f);
    uiBattle->pauseFrame->setActive(false);
}

// Pays the rewards before the scene changes, then empties the first three party slots, so the menu
// starts without this party. retry() leaves those slots alone because it needs the same heroes
// again.
void RUK_Battle::exit() {
    levelManager->addRewards(levelManager->multiplierReward);
    if (gameMaster)
        for (size_t i = 0; i < 3 && i < gameMaster->heroSelected.size(); ++i)
            gameMaster->heroSelected[i] = 0;
    world().loadScene("MENU");
}

// After a defeat: the same level with the same party again. A defeat pays nothing, so nothing is
// paid here either; the party and the level stay in the game master as the level select left
// them.
void RUK_Battle::retry() {
    if (sourceMain) sourceMain->playOneShot(clicClip);
    world().loadScene("MAIN");
}
