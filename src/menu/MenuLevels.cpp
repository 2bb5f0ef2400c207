/*
 * Takes the player from a full party to a level being loaded: fight() checks the party, readies
 * the level buttons and opens the window, and playGameLevel() sets the level and its enemies and
 * starts the scene load. The choices are left in gameMaster as indexLevelBloque, indexLevel and
 * enemySelected. Showing frameLoading is also the signal on which LastParty stores the party.
 */
#include "menu/MenuLevels.h"

#include <algorithm>

#include <fmt/format.h>

#include "menu/RUK_Menu.h"
#include "menu/RUK_UIMenu.h"
#include "state/RUK_GameMaster.h"

void MenuLevels::fight() {
    const auto& party = menu.gameMaster->heroSelected;
    // The first three places all need a hero; a missing place counts as an empty one.
    for (size_t i = 0; i < 3; ++i)
        if (i >= party.size() || party[i] <= 0) {
            menu.showFlotatingText([&m = menu] { return m.word("N6"); }, AccountMenu::white, 0);
            return;
        }
    menu.loadLevelsToMenu();
    menu.openLevelFrame();
    menu.play(menu.startClip);
}

void MenuLevels::loadLevelsToMenu() {
    RUK_UIMenu& ui = *menu.uiMenu;
    for (size_t i = 0; i < menu.gameMaster->levelsData.size() && i < ui.levelsImageFrame.size();
         ++i) {
        size_t type = size_t(menu.gameMaster->levelsData[i].type);
        if (type < ui.levelsEpicityColor.size())
            ui.levelsImageFrame[i]->color = ui.levelsEpicityColor[type];
        // Only takes lock pictures away; a locked level keeps the picture state it already had.
        if (i < menu.gameMaster->isDisponible.size() && menu.gameMaster->isDisponible[i])
            ui.levelsImageLocked[i]->enabled = false;
        if (i < ui.levelsTextRecommended.size()) {
            const int32_t r = menu.gameMaster->levelsData[i].recommendedLevel;
            ui.levelsTextRecommended[i]->text =
                r > 0 ? menu.word("LEVEL_RECOMMENDED_SHORT") + " " + std::to_string(r) : "";
        }
    }
}

void MenuLevels::openLevelFrame() {
    // Each opening goes back to the first section, whichever was shown before.
    menu.levelPosition(0);
    menu.uiMenu->levelFrame->setActive(true);
    menu.uiMenu->levelAnimator->crossFade("OPEN", 0);
}

void MenuLevels::levelPosition(int index) {
    if (index < 0 || size_t(index) >= menu.gameMaster->levelInfo.size()) return;
    const LevelInfo& section = menu.gameMaster->levelInfo[size_t(index)];
    menu.gameMaster->indexLevelBloque = index;
    menu.uiMenu->textSplashLevel->text = menu.word(section.nameLevel);
    menu.uiMenu->splashLevelAnimator->crossFade(section.nameAnim, 0.5f);
    menu.uiMenu->imageSplashSelector->setLocalPosition({float(section.pos), -575, 0});
}

void MenuLevels::playGameLevel(int index) {
    if (!menu.tips.empty())
        menu.uiMenu->tipText->text =
            menu.word(menu.tips[size_t(menu.world().random.range(0, int(menu.tips.size())))]);
    // A level the table does not have is refused as a locked one is.
    bool open = index >= 0 && size_t(index) < menu.gameMaster->levelsData.size() &&
                size_t(index) < menu.gameMaster->isDisponible.size() &&
                menu.gameMaster->isDisponible[size_t(index)];
    // A refused level leaves indexLevel and enemySelected as they were; only the tip text may have
    // changed.
    if (!open) {
        menu.play(menu.clicClipDenegate);
        return;
    }
    if (menu.admob) menu.admob->ClickInterstitial();
    menu.gameMaster->indexLevel = index;
    menu.startSequence(menu.AsynchronousLoad("MAIN"));
    menu.play(menu.clicClip);
    menu.uiMenu->frameLoading->setActive(true);
    menu.uiMenu->levelFrame->setActive(false);
    const auto& enemies = menu.gameMaster->levelsData[size_t(index)].enemies;
    // Places beyond the level's enemies are set to 0, so none stay from an earlier level: with two
    // enemies and three places, the third becomes 0.
    for (size_t k = 0; k < menu.gameMaster->enemySelected.size(); ++k)
        menu.gameMaster->enemySelected[k] = k < enemies.size() ? enemies[k] : 0;
}

void MenuLevels::closeLevelFrame() {
    menu.play(menu.clicClip);
    menu.startSequence(menu.closeLevel());
}

engine::Sequence MenuLevels::closeLevel() {
    menu.uiMenu->levelAnimator->crossFade("CLOSE", 0);
    co_await engine::wait(0.22f);
    menu.uiMenu->levelFrame->setActive(false);
}

engine::Sequence MenuLevels::AsynchronousLoad(std::string scene) {
    // Puts the load off by a frame, so playGameLevel has shown the loading panel and filled
    // enemySelected before it begins.
    co_await engine::nextFrame();
    auto op = menu.world().loadSceneAsync(scene);
    op->allowSceneActivation = false;
    while (!op->isDone) {
        // Dividing by 0.9 fills the bar when progress reaches the point where the load waits for
        // activation: 0.45 shows as half.
        m_loadProgress = std::clamp(op->progress / 0.9f, 0.0f, 1.0f);
        menu.uiMenu->loadingBar->fillAmount = m_loadProgress;
        // The flag is tested as well, so the wait is not repeated if progress still reads 0.9
        // after activation is allowed.
        if (op->progress == 0.9f && !op->allowSceneActivation) {
            co_await engine::wait(1);
            op->allowSceneActivation = true;
        }
        co_await engine::nextFrame();
    }
}
