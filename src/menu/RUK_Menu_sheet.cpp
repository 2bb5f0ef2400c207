// The hero sheet's figures, spending skill points, the spell panel and the roster markers.
#include <cmath>

#include <fmt/format.h>

#include "menu/RUK_Menu.h"
#include "menu/RUK_UIMenu.h"
#include "state/RUK_GameMaster.h"
#include "state/rules/Hero.h"
#include "state/rules/Progress.h"

// Sets the marker on every roster button, on or off, so a hero whose last point is spent loses it.
// Records with no place on the roster are skipped.
void RUK_Menu::updateSkillsMarker() {
    for (const auto& r : gameMaster->charData) {
        int m = getPositionByID(r.id);
        if (m < 0 || size_t(m) >= uiMenu->menuImageSkill.size()) continue;
        uiMenu->menuImageSkill[size_t(m)]->enabled = r.buyed && r.skills >= 1;
    }
}

void RUK_Menu::updateSkillsChar(int index) {
    if (index < 0 || size_t(index) >= gameMaster->charData.size()) return;
    const CharaterSave& R = gameMaster->charData[size_t(index)];
    RUK_UIMenu& ui = *uiMenu;
    ui.statsTextLevelChar->text = std::to_string(R.level);
    // The table starts at level 1, so level 3 reads levelsEXP[2]. Level 0 would wrap to a huge
    // index, which is why the level is tested before the table is read.
    size_t need = size_t(R.level - 1);
    // Tested first, so that the top level shows its own word instead of a figure from the table.
    if (R.level == int(gameMaster->maxLevel))
        ui.statsTextExpChar->text = word("TXT_MAX_LEVEL");
    else if (R.level >= 1 && need < gameMaster->levelsEXP.size())
        ui.statsTextExpChar->text = fmt::format("{} / {}", R.exp, gameMaster->levelsEXP[need]);
    else
        // A level the experience table does not reach (a damaged or edited save): the
        // experience alone, rather than a read past the table.
        ui.statsTextExpChar->text = std::to_string(R.exp);
    // Health and mana are worked out from the level and one stat each; the figures below them are
    // shown as stored.
    ui.statsTextHealthChar->text = std::to_string(rules::maxHealth(R.level, R.stamina));
    ui.statsTextManaChar->text = std::to_string(rules::maxMana(R.level, R.intellect));
    ui.statsTextCriticalChar->text = std::to_string(R.critical);
    ui.statsTextHitChar->text = std::to_string(R.hit);
    ui.statsTextArmorChar->text = std::to_string(R.armor);
    ui.statsTextStaminaChar->text = std::to_string(R.stamina);
    ui.statsTextIntellectChar->text = std::to_string(R.intellect);
    ui.statsTextSkillChar->text = std::to_string(R.skills);
}

// The argument chooses the stat; the hero is the one whose sheet was opened last. With no points
// left the press is refused and nothing is saved.
void RUK_Menu::addSkillPoints(int index) {
    if (indexCharButtonSelected < 0 ||
        size_t(indexCharButtonSelected) >= gameMaster->charData.size())
        return;
    CharaterSave& R = gameMaster->charData[size_t(indexCharButtonSelected)];
    if (R.skills < 1) {
        play(clicClipDenegate);
        showFlotatingText(word("N7"), red, 1);
        return;
    }
    // An index outside the stats spends nothing, which keeps the cast to rules::Stat within its
    // range.
    if (index >= 0 && index < rules::kStatCount) rules::spendSkillPoint(R, rules::Stat(index));
    updateSkillsMarker();
    updateSkillsChar(indexCharButtonSelected);
    play(clicClip);
    gameMaster->Guardar();
    // R refers to the saved record, so this sees the count after spending. The score is sent when
    // the last point goes, not after each one: with 3 points, on the third press.
    if (R.skills == 0 && googleAccount) googleAccount->setNewScore(getScore());
}

// Shows one spell of the selected hero, with index counting through the hero's own spellID list.
// Every lookup is checked before the click sounds, so a bad index or unknown spell leaves the
// sheet as it was.
void RUK_Menu::openSpell(int index) {
    const RUK_Hero* H = catalogueHero(indexCharSelected);
    if (!H || index < 0 || size_t(index) >= H->spellID.size() || indexCharButtonSelected < 0 ||
        size_t(indexCharButtonSelected) >= gameMaster->charData.size())
        return;
    int si = gameMaster->getPositionSpellListByID(H->spellID[size_t(index)]);
    if (si < 0) return;
    const RUK_Spell& S = gameMaster->spellList[size_t(si)];
    // Taken from the hero's record because the mana cost and the value shown below both depend on
    // the level.
    int32_t L = gameMaster->charData[size_t(indexCharButtonSelected)].level;
    RUK_UIMenu& ui = *uiMenu;
    play(clicClip);
    ui.canvasSpell->setActive(true);
    // If no position is listed for this spell, the panel opens wherever it last stood.
    if (size_t(index) < ui.canvasSpellPos.size())
        ui.canvasSpell->setLocalPosition(
            {ui.canvasSpellPos[size_t(index)].x, ui.canvasSpellPos[size_t(index)].y, 0});
    ui.spellTextName->text = word(S.spellName);
    ui.spellImageIcon->sprite = S.spellIcon;
    ui.spellTextMana->text =
        fmt::format("{}: <size=180>{}</size>", word("B5"), rules::spellManaCost(S.manaCost, L));
    ui.spellTextType->text = word("B6") + " " + word(rules::spellTypeWord(S.spellType));
    ui.spellTextDescription->text =
        fmt::format("{} <size=180>{}</size>{}", word(S.descriptionBefore),
                    rules::shownSpellValue(S.value, L), word(S.descriptionAfter));
    ui.statsAnimatorChar->crossFade("DOWN", 0);
}

// UP is the counterpart of the DOWN that openSpell plays. The panel is hidden at once, without the
// wait the windows use.
void RUK_Menu::closeSpell() {
    play(clicClip);
    uiMenu->statsAnimatorChar->crossFade("UP", 0);
    uiMenu->canvasSpell->setActive(false);
}
