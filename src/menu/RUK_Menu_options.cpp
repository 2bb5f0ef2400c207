// The language and its captions, the rate prompt, the info window's bonus code, the
// rewarded-video window, the player's score and the account window.
#include "menu/RUK_Menu.h"
#include "menu/RUK_UIMenu.h"
#include "state/RUK_GameMaster.h"
#include "state/rules/Coins.h"

// The choice is stored both as the raw number and as the Language enum, and both are saved before
// the captions are rewritten. The number must be one that Language defines, since the cast does
// not check it.
void RUK_Menu::setLanguageButton(int data) {
    gameMaster->languageSelection = data;
    gameMaster->language = static_cast<Language>(gameMaster->languageSelection);
    gameMaster->languageSaved = true;
    gameMaster->Guardar();
    setLanguage();
    // The account button's label was set at the scene's start, before the choice, and so was
    // the welcome of a return from a battle.
    if (googleAccount) googleAccount->languageChanged();
    // m_infoBattleWord keeps the key of the welcome rather than its text, so the label can be
    // looked up again after the language changes. An empty key means there is no welcome to redo.
    if (!m_infoBattleWord.empty())
        if (engine::Object* info = world().find("Text_Info_Battle"))
            if (auto* l = info->get<engine::Label>()) l->text = word(m_infoBattleWord);
    uiMenu->frameLanguage->setActive(false);
}

// Pairs each caption label with its word key, then writes them in one pass. A key may serve
// several labels: J7 fills five of them and K1 three, so changing either word changes every window
// that shares it.
void RUK_Menu::setLanguage() {
    RUK_UIMenu& ui = *uiMenu;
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
    // The pointers are used without a null test, so every label in the table must be wired before
    // this runs.
    for (const auto& [label, key] : captions) label->text = word(key);
}

// A failed or unavailable openURL is only logged: the prompt closes either way, so the player is
// never stuck on it.
void RUK_Menu::rateYES() {
    const auto& open = world().platform.openURL;
    // Whether the platform supplies an opener is tested first, because the second half of the
    // condition calls it.
    if (!open || !open(storePageAddress))
        world().log.write("Could not open the store page " + storePageAddress + ".");
    uiMenu->frameRateApp->setActive(false);
}

void RUK_Menu::rateNo() {
    uiMenu->frameRateApp->setActive(false);
}

void RUK_Menu::openInfo() {
    play(clicClip);
    uiMenu->infoFrame->setActive(true);
    uiMenu->infoAnimator->crossFade("OPEN", 0);
}

void RUK_Menu::closeInfo() {
    play(clicClip);
    if (uiMenu->fieldCode->text == bonusCode)
        gameMaster->coins = rules::addCoins(gameMaster->coins, 50);
    startSequence(closeInfoAnimator());
}

// A coroutine, started through startSequence. The frame stays active across the wait so that the
// CLOSE animation can be seen; deactivating it at once would cut the animation off.
engine::Sequence RUK_Menu::closeInfoAnimator() {
    uiMenu->infoAnimator->crossFade("CLOSE", 0);
    co_await engine::wait(0.22f);
    uiMenu->infoFrame->setActive(false);
}

// Polls the ad state and pays out a finished video. The button is refreshed on every call, while
// the rest runs only when adClosedReward is set. Without an admob object nothing is touched, not
// even the button.
void RUK_Menu::updateADS() {
    if (!admob) return;
    uiMenu->adsButton->interactable = admob->adIsReady;
    if (!admob->adClosedReward) return;
    report(3);
    gameMaster->coins = rules::addCoins(gameMaster->coins, 10);
    closeADS();
    // Saved after the coins are added, so the stored total includes the reward.
    gameMaster->Guardar();
    // The 10 shown here is written separately from the 10 added above; the two have to be changed
    // together.
    showFlotatingText("<size=45>" + std::to_string(10) + "</size> " + word("TXT_COINS_ADDED"),
                      yellow, 0);
    play(coinsClip);
    // Clearing the flag is what makes the reward a single payment: left set, the next call would
    // add another 10 coins. The no-reward flag is reset with it, so neither result carries over to
    // the next video.
    admob->adClosedReward = false;
    admob->adClosedNoReward = false;
}

void RUK_Menu::ShowRewardedAd() {
    if (admob) admob->ShowRewardedVideo();
}

void RUK_Menu::openADS() {
    play(shopClip);
    uiMenu->frameAds->setActive(true);
    uiMenu->adsAnimator->crossFade("OPEN", 0);
}

void RUK_Menu::closeADS() {
    play(clicClip);
    startSequence(closeADSWindow());
}

// Same pattern as the info window: start CLOSE, wait, then hide the frame. updateADS also comes
// through here, by way of closeADS, when it pays a reward.
engine::Sequence RUK_Menu::closeADSWindow() {
    uiMenu->adsAnimator->crossFade("CLOSE", 0);
    co_await engine::wait(0.22f);
    uiMenu->frameAds->setActive(false);
}

// Adds five stats over every hero record, bought or not, and takes off a fixed 72. Level,
// experience and unspent skill points do not count. If the stats add up to 80 the score is 8; a
// sum below 72 gives a negative score.
int RUK_Menu::getScore() const {
    int score = 0;
    for (const auto& r : gameMaster->charData)
        score += r.critical + r.hit + r.armor + r.stamina + r.intellect;
    return score - 72;
}

void RUK_Menu::openAccount() {
    play(clicClip);
    uiMenu->accountFrame->setActive(true);
    uiMenu->accountAnimator->crossFade("OPEN", 0);
}

void RUK_Menu::closeAccount() {
    play(clicClip);
    startSequence(closeAccountAnimator());
}

// The account frame, too, is hidden only after the wait, so its CLOSE animation stays visible.
engine::Sequence RUK_Menu::closeAccountAnimator() {
    uiMenu->accountAnimator->crossFade("CLOSE", 0);
    co_await engine::wait(0.22f);
    uiMenu->accountFrame->setActive(false);
}

// Gives callers outside the menu the same word lookup that the menu's own captions use.
std::string RUK_Menu::accountWord(const std::string& key) const {
    return word(key);
}
// Returns the scene element itself, as the next two accessors do, so a write through the pointer
// changes what is on screen.
engine::Image* RUK_Menu::accountButton() const {
    return uiMenu->buttonAccount;
}
engine::Label* RUK_Menu::accountButtonText() const {
    return uiMenu->textButtonAccount;
}
engine::Image* RUK_Menu::accountAvatar() const {
    return uiMenu->imageAccount;
}
