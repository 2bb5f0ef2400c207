#pragma once
// The roster and the party behind RUK_Menu's operations of the same names: the roster in rarity
// order, its buttons and locks, buying a hero, and the party of three with the heroes' models at
// their spawn points.
#include <array>
#include <cstdint>

#include "engine/Sequence.h"

class RUK_Menu;

class MenuRoster {
public:
    explicit MenuRoster(RUK_Menu& owner) : menu(owner) {}
    MenuRoster(const MenuRoster&) = delete;  // bound to its menu for life

    void sortCharByEpicity();
    void loadCharToMenu();
    void loadLockedChar();
    int getPositionByID(int id) const;
    void buyChar();
    void allCharBuyed();
    void addCharToList();
    engine::Sequence particleAnimationInstantiateChar(int index);
    void selectCharToRemove(int index);
    void removeCharToList();

private:
    RUK_Menu& menu;
    // Each party slot's changes, counted: a hero's arrival stands its model only if its slot
    // has not changed during the arrival's wait.
    std::array<uint32_t, 3> m_slotChanges{};
};
