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
    engine::Label* textYesRateApp = nullptr;
    engine::Label* textNoRateApp = nullptr;

    // Item-won window
    engine::Object* frameItemWon = nullptr;
    engine::Image* imageItemWon = nullptr;
    engine::Animator* animItemWon = nullptr;
    engine::Label* textItemWon = nullptr;

    // Rewarded-video window
    engine::Object* frameAds = nullptr;
    engine::Animator* adsAnimator = nullptr;
    engine::Button* adsButton = nullptr;
    engine::Label* adsCoinsText = nullptr;
    engine::Label* adsCoinsInfo = nullptr;
    engine::Label* adsCoinsButton = nullptr;

    // Roster buttons, one entry per roster position
    std::vector<std::string> rollImages;
    std::vector<engine::Image*> menuImageRoll;
    std::vector<engine::Image*> menuImageFrame;
    std::vector<engine::Image*> menuImageAvatar;
    std::vector<engine::Object*> menuTriggerChar;
    std::vector<engine::Object*> menuFrameLocked;
    std::vector<engine::Image*> menuImageSkill;

    // Party removal prompt
    engine::Object* frameHudRemove = nullptr;
    engine::Label* textCharRemove = nullptr;
    engine::Label* yesRemove = nullptr;
    engine::Label* noRemove = nullptr;

    // Hero sheet
    engine::Canvas* canvasStats = nullptr;
    engine::Animator* statsAnimatorChar = nullptr;
    engine::Object* frameLocked = nullptr;
    engine::Label* statsTextLocked = nullptr;
    engine::Image* statsImageShineLocked = nullptr;
    engine::Image* statsImageShine = nullptr;
    engine::Image* statsImageIconChar = nullptr;
    engine::Label* statsTextNameChar = nullptr;
    engine::Label* statsTextLevelChar = nullptr;
    engine::Label* statsTextExpChar = nullptr;
    engine::Label* statsTextHealthChar = nullptr;
    engine::Label* statsTextManaChar = nullptr;
    engine::Label* statsTextCriticalChar = nullptr;
    engine::Label* statsTextHitChar = nullptr;
    engine::Label* statsTextArmorChar = nullptr;
    engine::Label* statsTextStaminaChar = nullptr;
    engine::Label* statsTextIntellectChar = nullptr;
    engine::Label* statsTextSkillChar = nullptr;
    std::vector<engine::Image*> statsImageSpellChar;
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
    engine::Label* textStatsChar = nullptr;

    // Spell panel
    engine::Object* canvasSpell = nullptr;
    std::vector<engine::Vec2> canvasSpellPos;
    engine::Image* spellImageIcon = nullptr;
    engine::Label* spellTextName = nullptr;
    engine::Label* spellTextMana = nullptr;
    engine::Label* spellTextType = nullptr;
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
    engine::Animator* shopAnimator = nullptr;
    std::string frameShop;  // the row template
    engine::Object* shopParent = nullptr;
    std::vector<engine::Image*> shopImageIcon;
    std::vector<engine::Label*> shopTextName;
    std::vector<engine::Label*> shopTextPrice;
    std::vector<engine::Label*> shopTextDescription;
    std::vector<engine::Object*> menuTriggerShop;
    engine::Object* frameShopAuxiliar = nullptr;
    engine::Animator* shopAnimatorAuxiliar = nullptr;
    engine::Image* imageShopItemBuy = nullptr;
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
    engine::Label* textFightBattle = nullptr;
    engine::Label* textExitBattle = nullptr;

    // Info window
    engine::Object* infoFrame = nullptr;
    engine::Animator* infoAnimator = nullptr;
    engine::InputField* fieldCode = nullptr;

    // Account window
    engine::Image* buttonAccount = nullptr;
    engine::Image* imageAccount = nullptr;
    engine::Animator* accountAnimator = nullptr;
    engine::Object* accountFrame = nullptr;
    engine::Label* googleInfo = nullptr;
    engine::Label* textButtonAccount = nullptr;
};
