/*
 * Applies the player's choices to RUK_GameMaster and opens and closes the small windows of
 * RUK_UIMenu, all reached through the owning menu. The info, advert and account windows share one
 * pattern: opening activates the frame and fades its animator to OPEN, while closing starts a
 * sequence that plays CLOSE, waits and only then hides the frame. The reward for an advert arrives
 * as a flag on menu.admob, which updateADS turns into coins, so that method has to be called
 * repeatedly while the menu runs. The rate and language windows have no closing animation here and
 * are hidden at once.
 */
#include "menu/MenuOptions.h"

#include "menu/RUK_Menu.h"
#include "menu/RUK_UIMenu.h"
#include "state/RUK_GameMaster.h"
#include "state/RUK_Text.h"
#include "state/rules/Coins.h"

// The new language is stored before menu.setLanguage looks the captions up, so the order matters.
// data must be the number of a Language, since the cast takes it as it comes.
void MenuOptions::setLanguageButton(int data) {
    menu.gameMaster->languageSelection = data;
    menu.gameMaster->language = static_cast<Language>(menu.gameMaster->languageSelection);
    menu.gameMaster->languageSaved = true;
    menu.gameMaster->Guardar();
    menu.setLanguage();
    // The account button's label was set at the scene's start, before the choice, and so was
    // the welcome of a return from a battle.
    if (menu.googleAccount) menu.googleAccount->languageChanged();
    // This text is kept as a word key, so it can be looked up again in the new language. With an
    // empty key, or without the object or its label, nothing is changed.
    if (!menu.m_infoBattleWord.empty())
        if (engine::Object* info = menu.world().find("Text_Info_Battle"))
            if (auto* l = info->get<engine::Label>()) l->text = menu.word(menu.m_infoBattleWord);
    menu.uiMenu->frameLanguage->setActive(false);
}

void MenuOptions::setLanguage() {
    RUK_UIMenu& ui = *menu.uiMenu;
    // Each label is paired with the key of its word, and labels that say the same thing share a
    // key, as yesRemove and textYesShop share J7. A further caption needs only a row here. The
    // loop below uses the labels without a null check, so they must be set before the first call.
    const std::pair<engine::Label*, const char*> captions[] = {{ui.adsCoinsText, "J5"},
                                                               {ui.adsCoinsInfo, "J6"},
                                                               {ui.adsCoinsButton, "J7"},
                                                               {ui.yesRemove, "J7"},
                                                               {ui.noRemove, "K1"},
                                                               {ui.levelsText, "K2"},
                                                               {ui.googleInfo, "K3"},
                                                               {ui.textArtifactInfo, "K9"},
                                                               {ui.textArtifactTip, "K10"},
                                                               {ui.textRateApp, "L1"},
                                                               {ui.textYesRateApp, "J7"},
                                                               {ui.textNoRateApp, "K1"},
                                                               {ui.textStartApp, "L2"},
                                                               {ui.textStatsAdd, "L5"},
                                                               {ui.textStatsLevel, "L6"},
                                                               {ui.textStatsExp, "L7"},
                                                               {ui.textStatsHealth, "L8"},
                                                               {ui.textStatsMana, "L9"},
                                                               {ui.textStatsCritical, "L10"},
                                                               {ui.textStatsHit, "M1"},
                                                               {ui.textStatsArmor, "M2"},
                                                               {ui.textStatsSkills, "M3"},
                                                               {ui.textInventory, "M4"},
                                                               {ui.textInventoryEquip, "M5"},
                                                               {ui.textInventoryRemove, "M6"},
                                                               {ui.textFightBattle, "L3"},
                                                               {ui.textExitBattle, "L4"},
                                                               {ui.textYesShop, "J7"},
                                                               {ui.textNoShop, "K1"},
                                                               {ui.textStatsChar, "J7"},
                                                               {ui.textShop, "N8"},
                                                               {ui.textStatsStamina, "T10"},
                                                               {ui.textStatsIntellect, "U1"}};
    for (const auto& [label, key] : captions) label->text = menu.word(key);
    rewordFloatingTexts(menu.world());
}

void MenuOptions::rateYES() {
    // openURL may be unset. The test for that comes first, so an empty function is not called, and
    // both an unset function and a failed call end in the same log line. The prompt closes either
    // way.
    const auto& open = menu.world().platform.openURL;
    if (!open || !open(menu.storePageAddress))
        menu.world().log.write("Could not open the store page " + menu.storePageAddress + ".");
    menu.uiMenu->frameRateApp->setActive(false);
}

void MenuOptions::rateNo() {
    menu.uiMenu->frameRateApp->setActive(false);
}

void MenuOptions::openInfo() {
    menu.play(menu.clicClip);
    menu.uiMenu->infoFrame->setActive(true);
    menu.uiMenu->infoAnimator->crossFade("OPEN", 0);
}

void MenuOptions::closeInfo() {
    menu.play(menu.clicClip);
    // The bonus code is read as the window closes, with no confirming step of its own. The match
    // is exact, so a different case or an extra space earns nothing.
    if (menu.uiMenu->fieldCode->text == menu.bonusCode)
        menu.gameMaster->coins = rules::addCoins(menu.gameMaster->coins, 50);
    menu.startSequence(menu.closeInfoAnimator());
}

// Hiding the frame straight after the crossFade would cut the CLOSE animation off, so the frame
// stays active for 0.22 seconds.
engine::Sequence MenuOptions::closeInfoAnimator() {
    menu.uiMenu->infoAnimator->crossFade("CLOSE", 0);
    co_await engine::wait(0.22f);
    menu.uiMenu->infoFrame->setActive(false);
}

// Polls the advert's state. The button follows adIsReady on each call, before the early return, so
// it stays current when no reward is waiting. Without an advert service the method does nothing.
void MenuOptions::updateADS() {
    if (!menu.admob) return;
    menu.uiMenu->adsButton->interactable = menu.admob->adIsReady;
    if (!menu.admob->adClosedReward) return;
    menu.report(3);
    // The coins are added before Guardar, so the save already holds the reward.
    menu.gameMaster->coins = rules::addCoins(menu.gameMaster->coins, 10);
    menu.closeADS();
    menu.gameMaster->Guardar();
    // The text is handed over as a function, so its word is looked up when the function is called.
    // The capture refers to the menu itself and does not depend on this object.
    menu.showFlotatingText(
        [&m = menu] {
            return "<size=45>" + std::to_string(10) + "</size> " + m.word("TXT_COINS_ADDED");
        },
        AccountMenu::yellow, 0);
    menu.play(menu.coinsClip);
    // Clearing the flag marks the reward as paid; left set, it would pay another 10 coins on the
    // next call.
    menu.admob->adClosedReward = false;
    menu.admob->adClosedNoReward = false;
}

// Only starts the video. The coins are paid later by updateADS, once adClosedReward is set.
void MenuOptions::ShowRewardedAd() {
    if (menu.admob) menu.admob->ShowRewardedVideo();
}

void MenuOptions::openADS() {
    menu.play(menu.shopClip);
    menu.uiMenu->frameAds->setActive(true);
    menu.uiMenu->adsAnimator->crossFade("OPEN", 0);
}

void MenuOptions::closeADS() {
    menu.play(menu.clicClip);
    menu.startSequence(menu.closeADSWindow());
}

engine::Sequence MenuOptions::closeADSWindow() {
    menu.uiMenu->adsAnimator->crossFade("CLOSE", 0);
    co_await engine::wait(0.22f);
    menu.uiMenu->frameAds->setActive(false);
}

// Adds five attributes of each record in charData, whether the hero is bought or not, and takes 72
// off the sum. A sum of 100 gives 28, and an empty list gives -72, so callers must accept a
// negative score.
int MenuOptions::getScore() const {
    int score = 0;
    for (const auto& r : menu.gameMaster->charData)
        score += r.critical + r.hit + r.armor + r.stamina + r.intellect;
    return score - 72;
}

void MenuOptions::openAccount() {
    menu.play(menu.clicClip);
    menu.uiMenu->accountFrame->setActive(true);
    menu.uiMenu->accountAnimator->crossFade("OPEN", 0);
}

void MenuOptions::closeAccount() {
    menu.play(menu.clicClip);
    menu.startSequence(menu.closeAccountAnimator());
}

engine::Sequence MenuOptions::closeAccountAnimator() {
    menu.uiMenu->accountAnimator->crossFade("CLOSE", 0);
    co_await engine::wait(0.22f);
    menu.uiMenu->accountFrame->setActive(false);
}
