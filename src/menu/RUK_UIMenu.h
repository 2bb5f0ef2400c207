/*
 * Holds the pointers, colours, sprite names and positions through which the menu code reaches its
 * scene. The scene's builders fill them, wiring then passes them by name to a checker, and after
 * that RUK_Menu uses most of them without a null test. The shop's row lists are the exception, as
 * setupShop sizes and fills them itself. Several lists are read in parallel by one index, either a
 * roster position or an enum value, so their lengths and order have to agree.
 */
#pragma once
// The menu scene's references, grouped by the window they belong to. It holds no state and no
// code: RUK_Menu writes into the elements. Each element is a scene object named after its field
// ("_" and the index for array entries: menuImageAvatar_3); a button or pointer trigger is named
// after the operation it calls (fight, playGameLevel_3, openChar_4).
//
// Lifecycle: none (no handlers).
#include <string>
#include <vector>

#include "engine/Animator.h"
#include "engine/Camera.h"
#include "engine/Object.h"
#include "engine/Ui.h"

// Pointers start as null and lists empty, so a field the builders miss shows up in the wiring
// check rather than as a stray address.
class RUK_UIMenu : public engine::Component {
public:
    // Scene-wide
    engine::Canvas* canvasFrames = nullptr;
    engine::Camera* myCam = nullptr;
    engine::Canvas* canvasHUD = nullptr;
    engine::Image* imageFight = nullptr;
    engine::Label* menuTextGold = nullptr;
    engine::Label* menuTextGem = nullptr;

    // Loading panel
    engine::Object* frameLoading = nullptr;
    engine::Image* loadingBar = nullptr;
    engine::Label* tipText = nullptr;
    engine::Label* tipTipText = nullptr;

    // Start window
    engine::Object* frameStart = nullptr;
    engine::Animator* startAnimator = nullptr;
    engine::Label* textStartApp = nullptr;

    // Language window
    engine::Object* frameLanguage = nullptr;

    // Rate prompt
    engine::Object* frameRateApp = nullptr;
    engine::Label* textRateApp = nullptr;
    // Shares its word with the other Yes buttons through the key J7; the No label beside it does
    // the same through K1.
    engine::Label* textYesRateApp = nullptr;
    engine::Label* textNoRateApp = nullptr;

    // Item-won window
    engine::Object* frameItemWon = nullptr;
    engine::Image* imageItemWon = nullptr;
    engine::Animator* animItemWon = nullptr;
    engine::Label* textItemWon = nullptr;

    // Rewarded-video window
    engine::Object* frameAds = nullptr;
    // Plays OPEN and CLOSE. The window's frame is deactivated only after CLOSE has had its time.
    engine::Animator* adsAnimator = nullptr;
    // Can be pressed only while an ad is ready; updateADS sets this on every call, provided there
    // is an admob object.
    engine::Button* adsButton = nullptr;
    engine::Label* adsCoinsText = nullptr;
    engine::Label* adsCoinsInfo = nullptr;
    engine::Label* adsCoinsButton = nullptr;

    // Roster buttons, one entry per roster position
    std::vector<std::string> rollImages;
    // Takes its sprite from rollImages, with the hero's heroRoll as the index, so rollImages needs
    // an entry for every roll.
    std::vector<engine::Image*> menuImageRoll;
    // Tinted with the epicityColor entry of the hero's rarity.
    std::vector<engine::Image*> menuImageFrame;
    std::vector<engine::Image*> menuImageAvatar;
    // Its length decides how many heroes the roster can show. Buttons beyond the last hero are
    // deactivated, and the name of each used one carries the catalogue position, not the place in
    // this list.
    std::vector<engine::Object*> menuTriggerChar;
    // One lock per roster position, in the sorted order. A lock starts visible in the scene and is
    // taken away once the hero is bought.
    std::vector<engine::Object*> menuFrameLocked;
    // The marker for unspent skill points: enabled while the hero is bought and has at least one.
    std::vector<engine::Image*> menuImageSkill;

    // Party removal prompt
    engine::Object* frameHudRemove = nullptr;
    // Built when a slot is pressed, from the word J10, the hero's name and a question mark.
    // setLanguage does not write it, so it changes language at the next press.
    engine::Label* textCharRemove = nullptr;
    engine::Label* yesRemove = nullptr;
    engine::Label* noRemove = nullptr;

    // Hero sheet
    engine::Canvas* canvasStats = nullptr;
    // Has four states in use: OPEN and CLOSE for the sheet, DOWN and UP for when the spell panel
    // opens and closes over it.
    engine::Animator* statsAnimatorChar = nullptr;
    // Active while the hero on the sheet has not been bought; a successful purchase hides it
    // without reopening the sheet.
    engine::Object* frameLocked = nullptr;
    // The recruiting line with the hero's name and price, written only for a hero that is still
    // locked.
    engine::Label* statsTextLocked = nullptr;
    // Coloured from epicityColorStronght, unlike statsImageShine, which uses epicityColor for the
    // same rarity.
    engine::Image* statsImageShineLocked = nullptr;
    engine::Image* statsImageShine = nullptr;
    engine::Image* statsImageIconChar = nullptr;
    engine::Label* statsTextNameChar = nullptr;
    engine::Label* statsTextLevelChar = nullptr;
    // Shows one of three things: the word for the top level, the experience against the amount
    // from the table, or the bare experience when the table has no entry for the level.
    engine::Label* statsTextExpChar = nullptr;
    // A computed figure, from level and stamina; the mana below it comes from level and intellect.
    // Both change when a point goes into their stat, so updateSkillsChar rewrites them after each
    // spend.
    engine::Label* statsTextHealthChar = nullptr;
    engine::Label* statsTextManaChar = nullptr;
    engine::Label* statsTextCriticalChar = nullptr;
    engine::Label* statsTextHitChar = nullptr;
    engine::Label* statsTextArmorChar = nullptr;
    engine::Label* statsTextStaminaChar = nullptr;
    engine::Label* statsTextIntellectChar = nullptr;
    engine::Label* statsTextSkillChar = nullptr;
    // At most the first three entries are filled. Places without a spell get an empty sprite.
    std::vector<engine::Image*> statsImageSpellChar;
    // Indexed by the number of the HeroEpicity value with no range check, so it needs one colour
    // per rarity in the enum's order. The same holds for the list that follows.
    std::vector<engine::Color> epicityColor;
    std::vector<engine::Color> epicityColorStronght;
    engine::Label* textStatsAdd = nullptr;
    engine::Label* textStatsLevel = nullptr;
    engine::Label* textStatsExp = nullptr;
    engine::Label* textStatsHealth = nullptr;
    engine::Label* textStatsMana = nullptr;
    engine::Label* textStatsCritical = nullptr;
    engine::Label* textStatsHit = nullptr;
    engine::Label* textStatsArmor = nullptr;
    engine::Label* textStatsStamina = nullptr;
    engine::Label* textStatsIntellect = nullptr;
    engine::Label* textStatsSkills = nullptr;
    // A button caption set from J7, the key the Yes buttons use, although it is grouped with the
    // stat captions.
    engine::Label* textStatsChar = nullptr;

    // Spell panel
    engine::Object* canvasSpell = nullptr;
    // One position per spell icon, in the icons' order, as local x and y; openSpell sets z to 0.
    std::vector<engine::Vec2> canvasSpellPos;
    engine::Image* spellImageIcon = nullptr;
    engine::Label* spellTextName = nullptr;
    // The cost at the hero's present level, not the base cost stored with the spell.
    engine::Label* spellTextMana = nullptr;
    engine::Label* spellTextType = nullptr;
    // Put together from the words before and after the spell's value, with the value worked out
    // for the hero's level between them.
    engine::Label* spellTextDescription = nullptr;

    // Inventory window
    engine::Canvas* canvasInventory = nullptr;
    engine::Animator* inventoryAnimator = nullptr;
    std::string emptyInventorySlot;
    std::vector<engine::Image*> inventoryImageItems;
    engine::Image* imageInventorySelector = nullptr;
    engine::Label* inventoryTextName = nullptr;
    engine::Label* inventoryTextDescription = nullptr;
    engine::Button* iventoryButtonEquip = nullptr;
    std::string empty;
    // Indexed by the item's itemEpicity. The shop colours its item names from this list too, so a
    // change here is seen outside the inventory.
    std::vector<engine::Color> epicityColorInventory;
    engine::Label* textInventory = nullptr;
    engine::Label* textInventoryEquip = nullptr;
    engine::Label* textInventoryRemove = nullptr;

    // Artifact window
    engine::Object* artifactFrame = nullptr;
    engine::Animator* artifactAnimator = nullptr;
    std::vector<engine::Image*> artifactImageIcon;
    engine::Label* textArtifactInfo = nullptr;
    engine::Label* textArtifactTip = nullptr;

    // Shop and its purchase confirmation
    engine::Canvas* canvasShop = nullptr;
    // Moves the shop's own window; the purchase confirmation has a separate animator, so it can
    // close while the shop stays open.
    engine::Animator* shopAnimator = nullptr;
    std::string frameShop;  // the row template
    // The rows are attached with Keep::Local and then placed by local position, so moving this
    // object moves the whole list.
    engine::Object* shopParent = nullptr;
    // This and the three label lists after it run in step with menuTriggerShop: entry i of each
    // belongs to shop row i. They are empty until setupShop has run.
    std::vector<engine::Image*> shopImageIcon;
    std::vector<engine::Label*> shopTextName;
    std::vector<engine::Label*> shopTextPrice;
    std::vector<engine::Label*> shopTextDescription;
    std::vector<engine::Object*> menuTriggerShop;
    engine::Object* frameShopAuxiliar = nullptr;
    // Its current state is also read by the purchase code: while it is CLOSE, a press on Yes is
    // ignored. Renaming that state means changing the test in shopAuxiliarYesBuy as well.
    engine::Animator* shopAnimatorAuxiliar = nullptr;
    engine::Image* imageShopItemBuy = nullptr;
    // The question naming the item, rewritten each time a shop row is pressed.
    engine::Label* shopInfoAuxiliar = nullptr;
    engine::Label* textShop = nullptr;
    engine::Label* textYesShop = nullptr;
    engine::Label* textNoShop = nullptr;

    // Level window
    engine::Image* imageSplashLevel = nullptr;
    engine::Label* textSplashLevel = nullptr;
    engine::Animator* splashLevelAnimator = nullptr;
    engine::Object* imageSplashSelector = nullptr;
    std::vector<engine::Image*> levelsImageFrame;
    std::vector<engine::Image*> levelsImageLocked;
    std::vector<engine::Label*> levelsTextRecommended;  // "Lv 3" under each level's number
    std::vector<engine::Color> levelsEpicityColor;
    engine::Animator* levelAnimator = nullptr;
    engine::Object* levelFrame = nullptr;
    engine::Object* levelContainer = nullptr;

    // Other captions
    engine::Label* levelsText = nullptr;
    // Written by setLanguage from the key L3, as the exit caption below is from L4.
    engine::Label* textFightBattle = nullptr;
    engine::Label* textExitBattle = nullptr;

    // Info window
    engine::Object* infoFrame = nullptr;
    engine::Animator* infoAnimator = nullptr;
    // Its text is compared when the info window closes, not while the player types, and it has to
    // match the code exactly.
    engine::InputField* fieldCode = nullptr;

    // Account window
    engine::Image* buttonAccount = nullptr;
    engine::Image* imageAccount = nullptr;
    engine::Animator* accountAnimator = nullptr;
    engine::Object* accountFrame = nullptr;
    engine::Label* googleInfo = nullptr;
    // Not in setLanguage's table: a change of language reaches it through the account object's
    // languageChanged.
    engine::Label* textButtonAccount = nullptr;

    // Every field above, for the check the scene makes once it is built; a new field goes here
    // too. Lists are as long as the builders make them (one entry per hero, slot or level),
    // so they are checked for entries and holes. The shop's rows are left out: the shop's
    // set-up fills them.
    template <class Check>
    void wiring(Check& c) const {
        // Each call passes the field's name as text along with the field, so a renamed field needs
        // its string changed here too. The checker must accept every kind of field in use:
        // pointers, strings, and lists of pointers, strings, colours and positions.
        c("canvasFrames", canvasFrames);
        c("myCam", myCam);
        c("canvasHUD", canvasHUD);
        c("imageFight", imageFight);
        c("menuTextGold", menuTextGold);
        c("menuTextGem", menuTextGem);
        c("frameLoading", frameLoading);
        c("loadingBar", loadingBar);
        c("tipText", tipText);
        c("tipTipText", tipTipText);
        c("frameStart", frameStart);
        c("startAnimator", startAnimator);
        c("textStartApp", textStartApp);
        c("frameLanguage", frameLanguage);
        c("frameRateApp", frameRateApp);
        c("textRateApp", textRateApp);
        c("textYesRateApp", textYesRateApp);
        c("textNoRateApp", textNoRateApp);
        c("frameItemWon", frameItemWon);
        c("imageItemWon", imageItemWon);
        c("animItemWon", animItemWon);
        c("textItemWon", textItemWon);
        c("frameAds", frameAds);
        c("adsAnimator", adsAnimator);
        c("adsButton", adsButton);
        c("adsCoinsText", adsCoinsText);
        c("adsCoinsInfo", adsCoinsInfo);
        c("adsCoinsButton", adsCoinsButton);
        // The first of the lists. Passing the whole list rather than its elements lets the checker
        // see an empty one as well as a hole in it.
        c("rollImages", rollImages);
        c("menuImageRoll", menuImageRoll);
        c("menuImageFrame", menuImageFrame);
        c("menuImageAvatar", menuImageAvatar);
        c("menuTriggerChar", menuTriggerChar);
        c("menuFrameLocked", menuFrameLocked);
        c("menuImageSkill", menuImageSkill);
        c("frameHudRemove", frameHudRemove);
        c("textCharRemove", textCharRemove);
        c("yesRemove", yesRemove);
        c("noRemove", noRemove);
        c("canvasStats", canvasStats);
        c("statsAnimatorChar", statsAnimatorChar);
        c("frameLocked", frameLocked);
        c("statsTextLocked", statsTextLocked);
        c("statsImageShineLocked", statsImageShineLocked);
        c("statsImageShine", statsImageShine);
        c("statsImageIconChar", statsImageIconChar);
        c("statsTextNameChar", statsTextNameChar);
        c("statsTextLevelChar", statsTextLevelChar);
        c("statsTextExpChar", statsTextExpChar);
        c("statsTextHealthChar", statsTextHealthChar);
        c("statsTextManaChar", statsTextManaChar);
        c("statsTextCriticalChar", statsTextCriticalChar);
        c("statsTextHitChar", statsTextHitChar);
        c("statsTextArmorChar", statsTextArmorChar);
        c("statsTextStaminaChar", statsTextStaminaChar);
        c("statsTextIntellectChar", statsTextIntellectChar);
        c("statsTextSkillChar", statsTextSkillChar);
        c("statsImageSpellChar", statsImageSpellChar);
        c("epicityColor", epicityColor);
        c("epicityColorStronght", epicityColorStronght);
        c("textStatsAdd", textStatsAdd);
        c("textStatsLevel", textStatsLevel);
        c("textStatsExp", textStatsExp);
        c("textStatsHealth", textStatsHealth);
        c("textStatsMana", textStatsMana);
        c("textStatsCritical", textStatsCritical);
        c("textStatsHit", textStatsHit);
        c("textStatsArmor", textStatsArmor);
        c("textStatsStamina", textStatsStamina);
        c("textStatsIntellect", textStatsIntellect);
        c("textStatsSkills", textStatsSkills);
        c("textStatsChar", textStatsChar);
        c("canvasSpell", canvasSpell);
        c("canvasSpellPos", canvasSpellPos);
        c("spellImageIcon", spellImageIcon);
        c("spellTextName", spellTextName);
        c("spellTextMana", spellTextMana);
        c("spellTextType", spellTextType);
        c("spellTextDescription", spellTextDescription);
        c("canvasInventory", canvasInventory);
        c("inventoryAnimator", inventoryAnimator);
        c("emptyInventorySlot", emptyInventorySlot);
        c("inventoryImageItems", inventoryImageItems);
        c("imageInventorySelector", imageInventorySelector);
        c("inventoryTextName", inventoryTextName);
        c("inventoryTextDescription", inventoryTextDescription);
        c("iventoryButtonEquip", iventoryButtonEquip);
        c("empty", empty);
        c("epicityColorInventory", epicityColorInventory);
        c("textInventory", textInventory);
        c("textInventoryEquip", textInventoryEquip);
        c("textInventoryRemove", textInventoryRemove);
        c("artifactFrame", artifactFrame);
        c("artifactAnimator", artifactAnimator);
        c("artifactImageIcon", artifactImageIcon);
        c("textArtifactInfo", textArtifactInfo);
        c("textArtifactTip", textArtifactTip);
        c("canvasShop", canvasShop);
        c("shopAnimator", shopAnimator);
        // Goes through prefab and not the plain call because the string names a template that
        // setupShop instantiates, so it has to be checked as a prefab name.
        c.prefab("frameShop", frameShop);
        c("shopParent", shopParent);
        c("frameShopAuxiliar", frameShopAuxiliar);
        c("shopAnimatorAuxiliar", shopAnimatorAuxiliar);
        c("imageShopItemBuy", imageShopItemBuy);
        c("shopInfoAuxiliar", shopInfoAuxiliar);
        c("textShop", textShop);
        c("textYesShop", textYesShop);
        c("textNoShop", textNoShop);
        c("imageSplashLevel", imageSplashLevel);
        c("textSplashLevel", textSplashLevel);
        c("splashLevelAnimator", splashLevelAnimator);
        c("imageSplashSelector", imageSplashSelector);
        c("levelsImageFrame", levelsImageFrame);
        c("levelsImageLocked", levelsImageLocked);
        c("levelsTextRecommended", levelsTextRecommended);
        c("levelsEpicityColor", levelsEpicityColor);
        c("levelAnimator", levelAnimator);
        c("levelFrame", levelFrame);
        c("levelContainer", levelContainer);
        c("levelsText", levelsText);
        c("textFightBattle", textFightBattle);
        c("textExitBattle", textExitBattle);
        c("infoFrame", infoFrame);
        c("infoAnimator", infoAnimator);
        c("fieldCode", fieldCode);
        c("buttonAccount", buttonAccount);
        c("imageAccount", imageAccount);
        c("accountAnimator", accountAnimator);
        c("accountFrame", accountFrame);
        c("googleInfo", googleInfo);
        c("textButtonAccount", textButtonAccount);
    }
};
