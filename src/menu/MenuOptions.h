#pragma once
// The options behind RUK_Menu's operations of the same names: the language and its captions,
// the rate prompt, the info window's bonus code, the rewarded-video window, the player's score
// and the account window.
#include "engine/Sequence.h"

class RUK_Menu;

class MenuOptions {
public:
    explicit MenuOptions(RUK_Menu& owner) : menu(owner) {}
    MenuOptions(const MenuOptions&) = delete;  // bound to its menu for life

    void setLanguageButton(int data);
    void setLanguage();
    void rateYES();
    void rateNo();
    void openInfo();
    void closeInfo();
    engine::Sequence closeInfoAnimator();
    void updateADS();
    void ShowRewardedAd();
    void openADS();
    void closeADS();
    engine::Sequence closeADSWindow();
    int getScore() const;
    void openAccount();
    void closeAccount();
    engine::Sequence closeAccountAnimator();

private:
    RUK_Menu& menu;
};
