#pragma once
// The hero sheet behind RUK_Menu's operations of the same names: opening and closing it, its
// figures, spending skill points, the spell panel and the roster's skill-point markers.
#include "engine/Sequence.h"

class RUK_Menu;

class HeroSheet {
public:
    explicit HeroSheet(RUK_Menu& owner) : menu(owner) {}
    HeroSheet(const HeroSheet&) = delete;  // bound to its menu for life

    bool isHeroeLocked() const;
    void openChar(int index);
    void closeChar();
    engine::Sequence closeCharWindow();
    void updateSkillsMarker();
    void updateSkillsChar(int index);
    void addSkillPoints(int index);
    void openSpell(int index);
    void closeSpell();

private:
    RUK_Menu& menu;
};
