#pragma once
// The level select behind RUK_Menu's operations of the same names: the level window, the
// map-section selector and loading the battle behind the loading bar.
#include <string>

#include "engine/Sequence.h"

class RUK_Menu;

class MenuLevels {
public:
    explicit MenuLevels(RUK_Menu& owner) : menu(owner) {}
    MenuLevels(const MenuLevels&) = delete;  // bound to its menu for life

    void fight();
    void loadLevelsToMenu();
    void openLevelFrame();
    void levelPosition(int index);
    void playGameLevel(int index);
    void closeLevelFrame();
    engine::Sequence closeLevel();
    engine::Sequence AsynchronousLoad(std::string scene);
    float loadProgress() const { return m_loadProgress; }

private:
    RUK_Menu& menu;
    // The last fill the loading bar showed, for the dump.
    float m_loadProgress = 0;
};
