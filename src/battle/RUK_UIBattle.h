#pragma once
// The battle HUD's references, grouped by role. It holds no state and no code of its own: the
// battle and the level controllers write into the elements. Each element is a scene object
// named after its field ("_" and the index for array entries: spellImageIcon_2).
//
// Lifecycle: none (no handlers).
#include <string>
#include <vector>

#include "engine/Animator.h"
#include "engine/Camera.h"
#include "engine/Object.h"
#include "engine/Ui.h"

class RUK_UIBattle : public engine::Component {
public:
    // Text layers and cameras
    engine::Object* parentTextCombat = nullptr;
    engine::Camera* myCam = nullptr;
    engine::Object* canvasHUD = nullptr;

    // Action bar and help texts
    std::vector<engine::Object*> framesBattle;
    engine::Button* buttonWalk = nullptr;
    engine::Animator* imageAnimatorSelectorMotion = nullptr;
    engine::Label* textActionMove = nullptr;
    engine::Label* textActionAttack = nullptr;
    engine::Label* textActionUse = nullptr;
    engine::Label* textActionPass = nullptr;
    engine::Label* textMoveInfo = nullptr;
    engine::Label* textSpellInfo = nullptr;
    engine::Label* textMoveButton = nullptr;
    // Shown while an enemy acts, over the dimmed action tabs.
    engine::Label* textEnemyTurn = nullptr;

    // Spell buttons
    std::vector<engine::Image*> spellImageIcon;
    std::vector<engine::Label*> spellTextName;
    std::vector<engine::Label*> spellTextMana;
    std::vector<engine::Label*> spellTextType;

    // Hero panels
    engine::Label* charTimerText = nullptr;
    std::vector<engine::Image*> charImageAvatar;
    std::vector<engine::Image*> charImageBuff;
    std::string emptyBuff;
    std::vector<engine::Label*> charTextAvatar;
    std::vector<engine::Label*> charTextHealth;
    std::vector<engine::Label*> charTextMana;
    std::vector<engine::Image*> charImageBarHealth;
    std::vector<engine::Image*> charImageBarMana;
    // "Your turn" over the acting hero's panel, "Fallen" over a dead hero's portrait: the panels
    // tell these apart by words, not by colour alone.
    std::vector<engine::Label*> charTextTurn;
    std::vector<engine::Label*> charTextFallen;

    // Enemy stats panel and colours
    std::vector<engine::Color> epicityColor;
    engine::Object* farmeStats = nullptr;
    engine::Image* imageHealthStats = nullptr;
    engine::Label* textHealthStats = nullptr;
    engine::Label* textNameStats = nullptr;

    // Board cursor and tiles
    engine::Image* imageCursorSelector = nullptr;
    std::string tileNormal;
    std::string tileSelected;

    // Pause window
    engine::Animator* pauseAnimFrame = nullptr;
    engine::Object* pauseFrame = nullptr;
    engine::Label* textPauseInfo = nullptr;
    engine::Label* textPauseContinue = nullptr;
    engine::Label* textPauseExit = nullptr;

    // Victory, defeat and reward windows
    engine::Button* wonContinueButton = nullptr;
    engine::Image* wonGemImage = nullptr;
    engine::Label* wonTimerText = nullptr;
    engine::Animator* wonAnimFrame = nullptr;
    engine::Object* wonFrame = nullptr;
    engine::Label* wonTextCoins = nullptr;
    engine::Label* wonTextExp = nullptr;
    engine::Animator* failedAnimFrame = nullptr;
    engine::Object* failedFrame = nullptr;
    engine::Image* imageLootIcon = nullptr;
    engine::Label* textLootName = nullptr;
    engine::Label* textWinInfo = nullptr;
    engine::Label* textWinLoot = nullptr;
    engine::Label* textWinButton = nullptr;
    engine::Label* textFailedInfo = nullptr;
    engine::Label* textFailedAdvice = nullptr;  // the recommended level and the advice
    engine::Label* textFailedButton = nullptr;
    engine::Label* textFailedRetry = nullptr;
    engine::Object* frameReward = nullptr;
    engine::Label* textRewardCoin = nullptr;
    engine::Label* textRewardExp = nullptr;
    engine::Label* textRewardInfo = nullptr;
    engine::Label* textRewardYes = nullptr;
    engine::Label* textRewardNo = nullptr;  // the offer's "no thanks"

    // Inventory panel
    std::vector<engine::Color> epicityColorInventory;
    engine::Label* inventoryTextName = nullptr;
    engine::Label* inventoryTextDescription = nullptr;
    engine::Label* textUseItem = nullptr;  // the use button's caption
    engine::Image* inventorySelector = nullptr;
    std::vector<engine::Image*> inventoryImageItems;
    std::string emptyInventorySlot;

    // Artifacts and level name
    std::vector<engine::Image*> artifactImage;
    std::string empty;
    engine::Label* textNameLevel = nullptr;

    // Every field above, for the check the scene makes once it is built; a new field goes here
    // too. Lists give the number of entries the battle indexes.
    template <class Check>
    void wiring(Check& c) const {
        c("parentTextCombat", parentTextCombat);
        c("myCam", myCam);
        c("canvasHUD", canvasHUD);
        c("framesBattle", framesBattle, 3);
        c("buttonWalk", buttonWalk);
        c("imageAnimatorSelectorMotion", imageAnimatorSelectorMotion);
        c("textActionMove", textActionMove);
        c("textActionAttack", textActionAttack);
        c("textActionUse", textActionUse);
        c("textActionPass", textActionPass);
        c("textMoveInfo", textMoveInfo);
        c("textSpellInfo", textSpellInfo);
        c("textMoveButton", textMoveButton);
        c("textEnemyTurn", textEnemyTurn);
        c("spellImageIcon", spellImageIcon, 3);
        c("spellTextName", spellTextName, 3);
        c("spellTextMana", spellTextMana, 3);
        c("spellTextType", spellTextType, 3);
        c("charTimerText", charTimerText);
        c("charImageAvatar", charImageAvatar, 3);
        c("charImageBuff", charImageBuff, 3);
        c("emptyBuff", emptyBuff);
        c("charTextAvatar", charTextAvatar, 3);
        c("charTextHealth", charTextHealth, 3);
        c("charTextMana", charTextMana, 3);
        c("charImageBarHealth", charImageBarHealth, 3);
        c("charImageBarMana", charImageBarMana, 3);
        c("charTextTurn", charTextTurn, 3);
        c("charTextFallen", charTextFallen, 3);
        c("epicityColor", epicityColor, 4);
        c("farmeStats", farmeStats);
        c("imageHealthStats", imageHealthStats);
        c("textHealthStats", textHealthStats);
        c("textNameStats", textNameStats);
        c("imageCursorSelector", imageCursorSelector);
        c("tileNormal", tileNormal);
        c("tileSelected", tileSelected);
        c("pauseAnimFrame", pauseAnimFrame);
        c("pauseFrame", pauseFrame);
        c("textPauseInfo", textPauseInfo);
        c("textPauseContinue", textPauseContinue);
        c("textPauseExit", textPauseExit);
        c("wonContinueButton", wonContinueButton);
        c("wonGemImage", wonGemImage);
        c("wonTimerText", wonTimerText);
        c("wonAnimFrame", wonAnimFrame);
        c("wonFrame", wonFrame);
        c("wonTextCoins", wonTextCoins);
        c("wonTextExp", wonTextExp);
        c("failedAnimFrame", failedAnimFrame);
        c("failedFrame", failedFrame);
        c("imageLootIcon", imageLootIcon);
        c("textLootName", textLootName);
        c("textWinInfo", textWinInfo);
        c("textWinLoot", textWinLoot);
        c("textWinButton", textWinButton);
        c("textFailedInfo", textFailedInfo);
        c("textFailedAdvice", textFailedAdvice);
        c("textFailedButton", textFailedButton);
        c("textFailedRetry", textFailedRetry);
        c("frameReward", frameReward);
        c("textRewardCoin", textRewardCoin);
        c("textRewardExp", textRewardExp);
        c("textRewardInfo", textRewardInfo);
        c("textRewardYes", textRewardYes);
        c("textRewardNo", textRewardNo);
        c("epicityColorInventory", epicityColorInventory, 3);
        c("inventoryTextName", inventoryTextName);
        c("inventoryTextDescription", inventoryTextDescription);
        c("textUseItem", textUseItem);
        c("inventorySelector", inventorySelector);
        c("inventoryImageItems", inventoryImageItems, 15);
        c("emptyInventorySlot", emptyInventorySlot);
        c("artifactImage", artifactImage, 3);
        c("empty", empty);
        c("textNameLevel", textNameLevel);
    }
};
