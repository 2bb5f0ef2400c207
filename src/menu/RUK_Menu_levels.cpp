// The level window, the map-section selector and loading the battle behind the loading bar.
#include <algorithm>

#include <fmt/format.h>

#include "menu/RUK_Menu.h"
#include "menu/RUK_UIMenu.h"
#include "state/RUK_GameMaster.h"

// Needs three heroes with ids above 0: a party of {3, 0, 8} stops at i = 1 with the message, and
// the level window is not opened.
void RUK_Menu::fight() {
    const auto& party = gameMaster->heroSelected;
    for (size_t i = 0; i < 3; ++i)
        if (i >= party.size() || party[i] <= 0) {
            showFlotatingText(word("N6"), white, 0);
            return;
        }
    loadLevelsToMenu();
    openLevelFrame();
    play(startClip);
}

void RUK_Menu::loadLevelsToMenu() {
    RUK_UIMenu& ui = *uiMenu;
    for (size_t i = 0; i < gameMaster->levelsData.size() && i < ui.levelsImageFrame.size(); ++i) {
        size_t type = size_t(gameMaster->levelsData[i].type);
        if (type < ui.levelsEpicityColor.size())
            ui.levelsImageFrame[i]->color = ui.levelsEpicityColor[type];
        // The lock is only hidden here, not shown again, and levelsImageLocked must reach as far
        // as the open levels do.
        if (i < gameMaster->isDisponible.size() && gameMaster->isDisponible[i])
            ui.levelsImageLocked[i]->enabled = false;
        if (i < ui.levelsTextRecommended.size()) {
            const int32_t r = gameMaster->levelsData[i].recommendedLevel;
            ui.levelsTextRecommended[i]->text =
                r > 0 ? word("LEVEL_RECOMMENDED_SHORT") + " " + std::to_string(r) : "";
        }
    }
}

void RUK_Menu::openLevelFrame() {
    // Each opening starts from section 0, which also resets indexLevelBloque.
    levelPosition(0);
    uiMenu->levelFrame->setActive(true);
    uiMenu->levelAnimator->crossFade("OPEN", 0);
}

void RUK_Menu::levelPosition(int index) {
    if (index < 0 || size_t(index) >= gameMaster->levelInfo.size()) return;
    const LevelInfo& section = gameMaster->levelInfo[size_t(index)];
    gameMaster->indexLevelBloque = index;
    uiMenu->textSplashLevel->text = word(section.nameLevel);
    uiMenu->splashLevelAnimator->crossFade(section.nameAnim, 0.5f);
    uiMenu->imageSplashSelector->setLocalPosition({float(section.pos), -575, 0});
}

void RUK_Menu::playGameLevel(int index) {
    if (!tips.empty())
        uiMenu->tipText->text = word(tips[size_t(world().random.range(0, int(tips.size())))]);
    // A level the table does not have is refused as a locked one is.
    bool open = index >= 0 && size_t(index) < gameMaster->levelsData.size() &&
                size_t(index) < gameMaster->isDisponible.size() &&
                gameMaster->isDisponible[size_t(index)];
    if (!open) {
        play(clicClipDenegate);
        return;
    }
    if (admob) admob->ClickInterstitial();
    gameMaster->indexLevel = index;
    // AsynchronousLoad waits a frame before it loads, so the loading window and enemySelected
    // below are ready by then.
    startSequence(AsynchronousLoad("MAIN"));
    play(clicClip);
    uiMenu->frameLoading->setActive(true);
    uiMenu->levelFrame->setActive(false);
    const auto& enemies = gameMaster->levelsData[size_t(index)].enemies;
    // Every slot is written, so nothing is left from an earlier level: three slots and enemies
    // {101, 102} give {101, 102, 0}.
    for (size_t k = 0; k < gameMaster->enemySelected.size(); ++k)
        gameMaster->enemySelected[k] = k < enemies.size() ? enemies[k] : 0;
}

void RUK_Menu::closeLevelFrame() {
    play(clicClip);
    startSequence(closeLevel());
}

engine::Sequence RUK_Menu::closeLevel() {
    uiMenu->levelAnimator->crossFade("CLOSE", 0);
    co_await engine::wait(0.22f);
    uiMenu->levelFrame->setActive(false);
}

// scene is taken by value because the sequence outlives the call; a reference to the caller's
// temporary would dangle after the first wait.
engine::Sequence RUK_Menu::AsynchronousLoad(std::string scene) {
    co_await engine::nextFrame();
    auto op = world().loadSceneAsync(scene);
    // Holds the new scene back so that the bar can be seen full before the switch.
    op->allowSceneActivation = false;
    while (!op->isDone) {
        // Progress up to 0.9 is stretched over the whole bar: 0.45 gives 0.5, and 0.9 gives 1.
        m_loadProgress = std::clamp(op->progress / 0.9f, 0.0f, 1.0f);
        uiMenu->loadingBar->fillAmount = m_loadProgress;
        // The second test makes the one-second pause happen once; without it every later pass at
        // 0.9 would wait again.
        if (op->progress == 0.9f && !op->allowSceneActivation) {
            co_await engine::wait(1);
            op->allowSceneActivation = true;
        }
        co_await engine::nextFrame();
    }
}
