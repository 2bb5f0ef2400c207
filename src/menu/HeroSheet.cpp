/*
 * Fills and drives the hero window of the menu: opening and closing it, its numbers, spending
 * skill points and the spell panel over it. The state lives in the menu object, and the steps call
 * one another through it. openChar records the chosen hero twice, as a position in the lists and
 * as an id, and the skill and spell handlers work on that choice, so it has to run before them.
 * Positions are checked against the lists before they are used, and a bad one leaves the window as
 * it was.
 */
#include "menu/HeroSheet.h"

#include <cmath>

#include <fmt/format.h>

#include "menu/RUK_Menu.h"
#include "menu/RUK_UIMenu.h"
#include "state/RUK_GameMaster.h"
#include "state/rules/Hero.h"
#include "state/rules/Progress.h"

// Returns true when the selected hero is bought, the reverse of what the name suggests, and false
// when no record has the id. Callers rely on this sense.
bool HeroSheet::isHeroeLocked() const {
    for (const auto& r : menu.gameMaster->charData)
        if (r.id == menu.indexCharSelected) return r.buyed;
    return false;
}

void HeroSheet::openChar(int index) {
    // The sheet shows charList and charData at the same position; a roster entry with no
    // progress record behind it opens nothing.
    if (index < 0 || size_t(index) >= menu.gameMaster->charList.size() ||
        size_t(index) >= menu.gameMaster->charData.size()) {
        menu.world().log.write(
            fmt::format("openChar: no hero with progress at position {}.", index));
        return;
    }
    RUK_UIMenu& ui = *menu.uiMenu;
    const RUK_Hero& h = menu.gameMaster->charList[size_t(index)];
    menu.play(menu.clicClip);
    ui.frameHudRemove->setActive(false);
    ui.canvasStats->enabled = true;
    ui.statsImageIconChar->sprite = h.heroIcon;
    ui.statsTextNameChar->text = h.heroName;
    ui.statsImageShine->color = ui.epicityColor[size_t(h.heroEpicity)];
    // Three icon slots at most. A hero with fewer spells gets -1 for the rest, the same as a spell
    // missing from the list, and neither is used as an index.
    for (size_t i = 0; i < 3 && i < ui.statsImageSpellChar.size(); ++i) {
        int s = i < h.spellID.size() ? menu.gameMaster->getPositionSpellListByID(h.spellID[i]) : -1;
        ui.statsImageSpellChar[i]->sprite =
            s < 0 ? "" : menu.gameMaster->spellList[size_t(s)].spellIcon;
    }
    menu.updateSkillsChar(index);
    // The position finds the progress record later, the id finds the catalogue hero. Both are set
    // before the call below, which reads the id.
    menu.indexCharButtonSelected = index;
    menu.indexCharSelected = menu.gameMaster->charData[size_t(index)].id;
    if (menu.isHeroeLocked()) {
        ui.frameLocked->setActive(false);
    } else {
        ui.frameLocked->setActive(true);
        ui.statsTextLocked->text =
            fmt::format("{} {} {} <size=180><color=yellow> {} </color></size> {}.", menu.word("N4"),
                        h.heroName, menu.word("TXT_RECRUIT_WITH"), h.price, menu.word("N5"));
        ui.statsImageShineLocked->color = ui.epicityColorStronght[size_t(h.heroEpicity)];
    }
    ui.statsAnimatorChar->crossFade("OPEN", 0);
}

void HeroSheet::closeChar() {
    menu.play(menu.clicClip);
    menu.startSequence(menu.closeCharWindow());
}

// The canvas stays enabled for 0.22 s after the closing animation starts; disabling it at once
// would hide the animation. The spell panel goes first, without a wait.
engine::Sequence HeroSheet::closeCharWindow() {
    menu.uiMenu->canvasSpell->setActive(false);
    menu.uiMenu->statsAnimatorChar->crossFade("CLOSE", 0);
    co_await engine::wait(0.22f);
    menu.uiMenu->canvasStats->enabled = false;
}

void HeroSheet::updateSkillsMarker() {
    for (const auto& r : menu.gameMaster->charData) {
        int m = menu.getPositionByID(r.id);
        // A record whose hero has no position, or no marker image at that position, is skipped.
        if (m < 0 || size_t(m) >= menu.uiMenu->menuImageSkill.size()) continue;
        menu.uiMenu->menuImageSkill[size_t(m)]->enabled = r.buyed && r.skills >= 1;
    }
}

void HeroSheet::updateSkillsChar(int index) {
    if (index < 0 || size_t(index) >= menu.gameMaster->charData.size()) return;
    const CharaterSave& R = menu.gameMaster->charData[size_t(index)];
    RUK_UIMenu& ui = *menu.uiMenu;
    ui.statsTextLevelChar->text = std::to_string(R.level);
    // The table starts at level 1, so level 3 reads entry 2. Level 0 would wrap round to a huge
    // index, which is why the branch below tests the level before using it.
    size_t need = size_t(R.level - 1);
    if (R.level == int(menu.gameMaster->maxLevel))
        ui.statsTextExpChar->text = menu.word("TXT_MAX_LEVEL");
    else if (R.level >= 1 && need < menu.gameMaster->levelsEXP.size())
        ui.statsTextExpChar->text = fmt::format("{} / {}", R.exp, menu.gameMaster->levelsEXP[need]);
    else
        // A level the experience table does not reach (a damaged or edited save): the
        // experience alone, rather than a read past the table.
        ui.statsTextExpChar->text = std::to_string(R.exp);
    ui.statsTextHealthChar->text = std::to_string(rules::maxHealth(R.level, R.stamina));
    ui.statsTextManaChar->text = std::to_string(rules::maxMana(R.level, R.intellect));
    ui.statsTextCriticalChar->text = std::to_string(R.critical);
    ui.statsTextHitChar->text = std::to_string(R.hit);
    ui.statsTextArmorChar->text = std::to_string(R.armor);
    ui.statsTextStaminaChar->text = std::to_string(R.stamina);
    ui.statsTextIntellectChar->text = std::to_string(R.intellect);
    ui.statsTextSkillChar->text = std::to_string(R.skills);
}

// Here index is the stat to raise, not a hero; the hero is the one openChar selected.
void HeroSheet::addSkillPoints(int index) {
    if (menu.indexCharButtonSelected < 0 ||
        size_t(menu.indexCharButtonSelected) >= menu.gameMaster->charData.size())
        return;
    // A reference, so the point is spent in the stored record itself and the refreshes below
    // already show the new values.
    CharaterSave& R = menu.gameMaster->charData[size_t(menu.indexCharButtonSelected)];
    if (R.skills < 1) {
        menu.play(menu.clicClipDenegate);
        menu.showFlotatingText([&m = menu] { return m.word("N7"); }, AccountMenu::red, 1);
        return;
    }
    // An index outside the stats spends nothing, yet the refresh and the calls after it still run.
    if (index >= 0 && index < rules::kStatCount) rules::spendSkillPoint(R, rules::Stat(index));
    menu.updateSkillsMarker();
    menu.updateSkillsChar(menu.indexCharButtonSelected);
    menu.play(menu.clicClip);
    menu.gameMaster->Guardar();
    // The score is sent only once no points are left, not after each one, and only if there is an
    // account service.
    if (R.skills == 0 && menu.googleAccount) menu.googleAccount->setNewScore(menu.getScore());
}

// Here index is the spell's slot on the sheet. The spell comes from the catalogue hero found by
// id, the level from the progress record found by position, and any of them missing leaves the
// panel closed.
void HeroSheet::openSpell(int index) {
    const RUK_Hero* H = menu.catalogueHero(menu.indexCharSelected);
    if (!H || index < 0 || size_t(index) >= H->spellID.size() || menu.indexCharButtonSelected < 0 ||
        size_t(menu.indexCharButtonSelected) >= menu.gameMaster->charData.size())
        return;
    int si = menu.gameMaster->getPositionSpellListByID(H->spellID[size_t(index)]);
    if (si < 0) return;
    const RUK_Spell& S = menu.gameMaster->spellList[size_t(si)];
    int32_t L = menu.gameMaster->charData[size_t(menu.indexCharButtonSelected)].level;
    RUK_UIMenu& ui = *menu.uiMenu;
    menu.play(menu.clicClip);
    ui.canvasSpell->setActive(true);
    // A slot with no stored position leaves the panel where it last was.
    if (size_t(index) < ui.canvasSpellPos.size())
        ui.canvasSpell->setLocalPosition(
            {ui.canvasSpellPos[size_t(index)].x, ui.canvasSpellPos[size_t(index)].y, 0});
    ui.spellTextName->text = menu.word(S.spellName);
    ui.spellImageIcon->sprite = S.spellIcon;
    // Cost and value are both worked out for the hero's current level, so the panel has to be
    // filled anew at each opening.
    ui.spellTextMana->text = fmt::format("{}: <size=180>{}</size>", menu.word("B5"),
                                         rules::spellManaCost(S.manaCost, L));
    ui.spellTextType->text = menu.word("B6") + " " + menu.word(rules::spellTypeWord(S.spellType));
    ui.spellTextDescription->text =
        fmt::format("{} <size=180>{}</size>{}", menu.word(S.descriptionBefore),
                    rules::shownSpellValue(S.value, L), menu.word(S.descriptionAfter));
    // The sheet's animator plays DOWN while the spell panel opens; closeSpell plays UP in return.
    ui.statsAnimatorChar->crossFade("DOWN", 0);
}

void HeroSheet::closeSpell() {
    menu.play(menu.clicClip);
    menu.uiMenu->statsAnimatorChar->crossFade("UP", 0);
    menu.uiMenu->canvasSpell->setActive(false);
}
