#pragma once
// The menu controller: the menu's own state and every operation of its windows, the roster,
// the party, the hero sheet, the level select and the options.
//
// Lifecycle:
//   created()  stops the three arrival effects; gameMaster and admob from "Game_Master"
//   start()    screenADJ, then the sequence onLoad (roster at 0.1 s, progress at 0.6 s)
//   frame()    coin and gem labels, isFullInventory, updateADS, in that order
//
// The menu keeps the operations' names (the buttons, the scripts and the tests call them) and
// its state; each window's behaviour lives in a class of its own that the operation hands to:
// MenuRoster (roster and party), HeroSheet (hero sheet), MenuShop (the shop and its purchase),
// MenuInventory (inventory, artifacts, the item-won window), MenuLevels (level select and
// loading), MenuOptions (language, rate prompt, info and rewarded-video windows, score, account
// window). RUK_Menu.cpp keeps the start-up, the start window, floating texts and the dump.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/Particles.h"
#include "engine/Sound.h"
#include "engine/World.h"
#include "menu/HeroSheet.h"
#include "menu/MenuInventory.h"
#include "menu/MenuLevels.h"
#include "menu/MenuOptions.h"
#include "menu/MenuRoster.h"
#include "menu/MenuShop.h"
#include "state/Records.h"
#include "state/Services.h"

class RUK_GameMaster;
class RUK_UIMenu;

class RUK_Menu : public engine::Component, public AccountMenu {
public:
    int32_t indexCharButtonSelected = -1;
    int32_t indexCharSelected = -1;
    int32_t indexInventory = -1;
    int32_t indexShopItemSelected = -1;
    bool isFullInventory = false;
    RUK_GameMaster* gameMaster = nullptr;
    RUK_UIMenu* uiMenu = nullptr;
    std::vector<RUK_Item> itemListSHOP;
    std::vector<RUK_Hero> charListHerosMaster;
    std::vector<RUK_Hero> charListHerosCommon;
    std::vector<RUK_Hero> charListHerosRare;
    std::vector<RUK_Hero> charListHerosEpic;
    std::vector<RUK_Hero> charListHerosLegendary;
    std::string charSelectClip;
    std::string shopClip;
    std::string clicClip;
    std::string clicClipDenegate;
    std::string startClip;
    std::string coinsClip;
    std::string itemClip;
    std::string artifactClip;
    engine::SoundSource* sourceMenu = nullptr;
    int32_t indexRemove = -1;
    std::vector<engine::Object*> transformSpawn;
    std::vector<engine::ParticleSystem*> appearsParticle;
    std::vector<std::string> tips;
    std::string textFlotatingObject;
    engine::Vec3 textFlotatingPos{0, 0, 0};
    AdsController* admob = nullptr;
    AccountService* googleAccount = nullptr;

    // The fields the scene wires, for its check once it is built (gameMaster and admob are
    // found later).
    template <class Check>
    void wiring(Check& c) const {
        c("uiMenu", uiMenu);
        c("sourceMenu", sourceMenu);
        c("googleAccount", googleAccount);
        c("transformSpawn", transformSpawn, 3);
        c("appearsParticle", appearsParticle, 3);
        c.prefab("textFlotatingObject", textFlotatingObject);
    }

    void created() override;
    void start() override;
    void frame() override;

    // Start-up and window frame
    void screenADJ();
    engine::Sequence onLoad();
    void closeStartHUD();
    engine::Sequence closeStartWindow();
    engine::Sequence closeStartWindowPause();
    void showFlotatingText(const std::string& text, engine::Color color, int parent) override;
    void showFlotatingText(std::function<std::string()> compose, engine::Color color,
                           int parent) override;
    void exitApp();

    // Roster and party (MenuRoster)
    void sortCharByEpicity() { m_roster.sortCharByEpicity(); }
    void loadCharToMenu() { m_roster.loadCharToMenu(); }
    void loadLockedChar() { m_roster.loadLockedChar(); }
    int getPositionByID(int id) const { return m_roster.getPositionByID(id); }
    void buyChar() { m_roster.buyChar(); }
    void allCharBuyed() { m_roster.allCharBuyed(); }
    void addCharToList() { m_roster.addCharToList(); }
    engine::Sequence particleAnimationInstantiateChar(int index) {
        co_await m_roster.particleAnimationInstantiateChar(index);
    }
    void selectCharToRemove(int index) { m_roster.selectCharToRemove(index); }
    void removeCharToList() { m_roster.removeCharToList(); }

    // Hero sheet (HeroSheet)
    bool isHeroeLocked() const { return m_sheet.isHeroeLocked(); }
    void openChar(int index) { m_sheet.openChar(index); }
    void closeChar() { m_sheet.closeChar(); }
    engine::Sequence closeCharWindow() { co_await m_sheet.closeCharWindow(); }
    void updateSkillsMarker() { m_sheet.updateSkillsMarker(); }
    void updateSkillsChar(int index) { m_sheet.updateSkillsChar(index); }
    void addSkillPoints(int index) { m_sheet.addSkillPoints(index); }
    void openSpell(int index) { m_sheet.openSpell(index); }
    void closeSpell() { m_sheet.closeSpell(); }

    // Shop (MenuShop)
    void setupShop() { m_shop.setupShop(); }
    void openShop() { m_shop.openShop(); }
    void closeShop() { m_shop.closeShop(); }
    engine::Sequence closeShopWindow() { co_await m_shop.closeShopWindow(); }
    void openShopAuxiliar(int index) { m_shop.openShopAuxiliar(index); }
    void closeShopAuxiliar() { m_shop.closeShopAuxiliar(); }
    engine::Sequence closeShopWindowAuxiliar() { co_await m_shop.closeShopWindowAuxiliar(); }
    void shopAuxiliarYesBuy() { m_shop.shopAuxiliarYesBuy(); }
    void addItemToInventory(int id) { m_shop.addItemToInventory(id); }

    // Inventory, artifacts and the item-won window (MenuInventory)
    bool inventoryDisponible() const { return m_inventory.inventoryDisponible(); }
    void updateInventory() { m_inventory.updateInventory(); }
    void openInventory() { m_inventory.openInventory(); }
    void selectItemInventory(int index) { m_inventory.selectItemInventory(index); }
    void removeItemFromInventory() { m_inventory.removeItemFromInventory(); }
    void closeInventory() { m_inventory.closeInventory(); }
    engine::Sequence closeInventoryWindow() { co_await m_inventory.closeInventoryWindow(); }
    void updateArtifact() { m_inventory.updateArtifact(); }
    void openArtifact() { m_inventory.openArtifact(); }
    void closeArtifact() { m_inventory.closeArtifact(); }
    engine::Sequence closeArtifactWindow() { co_await m_inventory.closeArtifactWindow(); }
    void removeArtifact(int index) { m_inventory.removeArtifact(index); }
    bool artifactSlotFull() const { return m_inventory.artifactSlotFull(); }
    void equipArtifact() { m_inventory.equipArtifact(); }
    bool getArtifactEquiped(int id) const { return m_inventory.getArtifactEquiped(id); }
    void closeItem() { m_inventory.closeItem(); }
    engine::Sequence closeItemWonAnimator() { co_await m_inventory.closeItemWonAnimator(); }

    // Level select and loading (MenuLevels)
    void fight() { m_levels.fight(); }
    void loadLevelsToMenu() { m_levels.loadLevelsToMenu(); }
    void openLevelFrame() { m_levels.openLevelFrame(); }
    void levelPosition(int index) { m_levels.levelPosition(index); }
    void playGameLevel(int index) { m_levels.playGameLevel(index); }
    void closeLevelFrame() { m_levels.closeLevelFrame(); }
    engine::Sequence closeLevel() { co_await m_levels.closeLevel(); }
    engine::Sequence AsynchronousLoad(std::string scene) {
        co_await m_levels.AsynchronousLoad(scene);
    }

    // Options and the account window (MenuOptions)
    void setLanguageButton(int data) { m_options.setLanguageButton(data); }
    void setLanguage() { m_options.setLanguage(); }
    void rateYES() { m_options.rateYES(); }
    void rateNo() { m_options.rateNo(); }
    void openInfo() { m_options.openInfo(); }
    void closeInfo() { m_options.closeInfo(); }
    engine::Sequence closeInfoAnimator() { co_await m_options.closeInfoAnimator(); }
    void updateADS() { m_options.updateADS(); }
    void ShowRewardedAd() { m_options.ShowRewardedAd(); }
    void openADS() { m_options.openADS(); }
    void closeADS() { m_options.closeADS(); }
    engine::Sequence closeADSWindow() { co_await m_options.closeADSWindow(); }
    int getScore() const { return m_options.getScore(); }
    void openAccount() override { m_options.openAccount(); }
    void closeAccount() override { m_options.closeAccount(); }
    engine::Sequence closeAccountAnimator() { co_await m_options.closeAccountAnimator(); }

    // Settings the options read (storePageAddress, bonusCode).
    std::string storePageAddress;
    std::string bonusCode = "QX71";

    // The account's view of the menu.
    std::string accountWord(const std::string& key) const override;
    engine::Image* accountButton() const override;
    engine::Label* accountButtonText() const override;
    engine::Image* accountAvatar() const override;

    const char* dumpSection() const override { return "menu"; }
    void dumpFields(nlohmann::json& out) const override;

private:
    engine::Object& flotatingText(const std::string& text, engine::Color color, int parent);
    // Each window's behaviour, behind the operations above; they read the menu's state and
    // helpers, and their sequences run on the menu.
    friend class MenuRoster;
    friend class HeroSheet;
    friend class MenuShop;
    friend class MenuInventory;
    friend class MenuLevels;
    friend class MenuOptions;
    MenuRoster m_roster{*this};
    HeroSheet m_sheet{*this};
    MenuShop m_shop{*this};
    MenuInventory m_inventory{*this};
    MenuLevels m_levels{*this};
    MenuOptions m_options{*this};

    void play(const std::string& clip);
    void report(int achievement);
    std::string word(const std::string& key) const;
    const RUK_Hero* catalogueHero(int id) const;
    const RUK_Item* catalogueItem(int id) const;
    // The word of an item's name; an id the catalogue does not have shows as "#" and the id.
    std::string itemWord(int id) const;
    // The word "Text_Info_Battle" shows, if any, so that a language chosen later rewords it.
    std::string m_infoBattleWord;
};
