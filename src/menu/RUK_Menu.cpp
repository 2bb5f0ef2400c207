// Start-up, the start window, floating texts, the helpers the windows share, the account's
// view of the menu and the dump.
#include "menu/RUK_Menu.h"

#include <nlohmann/json.hpp>

#include "engine/Camera.h"
#include "menu/RUK_UIMenu.h"
#include "state/RUK_GameMaster.h"
#include "state/RUK_Text.h"

// onLoad and frame read gameMaster without a test, so the scene must already hold a Game_Master
// when this runs; admob is optional and tested before use.
void RUK_Menu::created() {
    for (auto* p : appearsParticle)
        if (p) p->stop();
    if (engine::Object* o = world().find("Game_Master")) {
        gameMaster = o->get<RUK_GameMaster>();
        admob = o->get<AdsController>();
    }
}

void RUK_Menu::start() {
    screenADJ();
    startSequence(onLoad());
}

// inventoryDisponible is true while some slot holds 0, so isFullInventory, despite its name, is
// true when there is still room.
void RUK_Menu::frame() {
    uiMenu->menuTextGold->text = std::to_string(gameMaster->coins);
    uiMenu->menuTextGem->text = std::to_string(gameMaster->gem);
    isFullInventory = inventoryDisponible();
    updateADS();
}

void RUK_Menu::screenADJ() {
    world().time.targetFrameRate = 300;
    // Whole-number division: a 1080 by 2400 screen gives 2 and gets the size 5.75, while 1080 by
    // 1920 gives 1 and keeps the size it had. A width of 0 gives 0 rather than a division by zero.
    int ratio = world().screenWidth > 0 ? world().screenHeight / world().screenWidth : 0;
    if (ratio >= 2) uiMenu->myCam->orthographicSize = 5.75f;
}

// Works in two steps with waits between, so frame keeps running meanwhile; the roster comes first,
// and locked heroes, levels, skills and the shop follow after the second wait.
engine::Sequence RUK_Menu::onLoad() {
    co_await engine::wait(0.1f);
    sortCharByEpicity();
    loadCharToMenu();
    if (gameMaster->languageSaved)
        setLanguage();
    else
        uiMenu->frameLanguage->setActive(true);
    size_t section = size_t(gameMaster->indexLevelBloque);
    if (section < gameMaster->levelInfo.size())
        uiMenu->textSplashLevel->text = word(gameMaster->levelInfo[section].nameLevel);
    // closeStartHUD sets startOpened, so a menu that finds it already set closes the start window
    // by itself. That sequence runs beside this one, which does not wait for it.
    if (gameMaster->startOpened) {
        startSequence(closeStartWindowPause());
        if (engine::Object* info = world().find("Text_Info_Battle"))
            if (auto* l = info->get<engine::Label>()) {
                m_infoBattleWord = "N9";
                l->text = word(m_infoBattleWord);
            }
        if (googleAccount) googleAccount->Signin();
    }
    // Cleared only after the splash label above has read it.
    gameMaster->indexLevelBloque = 0;
    co_await engine::wait(0.5f);
    loadLockedChar();
    loadLevelsToMenu();
    updateSkillsMarker();
    if (gameMaster->appTrys > 2) {
        uiMenu->frameRateApp->setActive(true);
        gameMaster->appTrys = 0;
    }
    setupShop();
    world().log.write("Score: " + std::to_string(getScore()));
    if (admob) admob->loadInterstitial();
}

void RUK_Menu::closeStartHUD() {
    // The flag is tested before it is set, so a repeated call does not sound the clip again.
    if (!gameMaster->startOpened) play(startClip);
    gameMaster->startOpened = true;
    startSequence(closeStartWindow());
}

// The frame stays active for the second the slide is given, then is hidden; the sign-in waits for
// that too.
engine::Sequence RUK_Menu::closeStartWindow() {
    uiMenu->startAnimator->crossFade("SLIDE_R", 0);
    co_await engine::wait(1);
    uiMenu->frameStart->setActive(false);
    if (googleAccount) googleAccount->Signin();
}

// The return to a menu whose start window was opened before: after the pause and the slide it
// announces the item in gameMaster->itemWon, if there is one.
engine::Sequence RUK_Menu::closeStartWindowPause() {
    co_await engine::wait(2);
    play(startClip);
    uiMenu->startAnimator->crossFade("SLIDE_R", 0);
    co_await engine::wait(1);
    uiMenu->frameStart->setActive(false);
    if (gameMaster->levelsFailed == 5) report(11);
    // An itemWon of 0 or less means no loot. The report above comes first, so it does not depend
    // on loot.
    if (gameMaster->itemWon <= 0) co_return;
    int k = gameMaster->getPositionInventoryListByID(gameMaster->itemWon);
    if (k < 0) {
        // A loot id that the catalogue no longer has: nothing to announce, and it is not kept
        // for the next return either.
        world().log.write("Item won " + std::to_string(gameMaster->itemWon) +
                          " is not in the catalogue; no item-won window.");
        gameMaster->itemWon = 0;
        co_return;
    }
    const RUK_Item& item = gameMaster->itemList[size_t(k)];
    if (item.itemType == ItemType::Artifact) report(2);
    if (gameMaster->itemWon == 20) report(4);
    if (gameMaster->bossName == "117") report(6);
    if (gameMaster->bossName == "129") report(7);
    if (gameMaster->bossName == "137") report(8);
    play(itemClip);
    uiMenu->frameItemWon->setActive(true);
    uiMenu->animItemWon->crossFade("OPEN", 0);
    uiMenu->textItemWon->text = word("T9") + " " + word(item.itemName);
    size_t e = size_t(item.itemEpicity);
    if (e < uiMenu->epicityColor.size()) uiMenu->textItemWon->color = uiMenu->epicityColor[e];
    uiMenu->imageItemWon->sprite = item.itemIcon;
    // Cleared once shown, or the next return to the menu would announce the same item again.
    gameMaster->itemWon = 0;
}

// compose is called for the first text and only then moved into the RUK_Text; moving it first
// would leave nothing to call.
void RUK_Menu::showFlotatingText(std::function<std::string()> compose, engine::Color color,
                                 int parent) {
    if (auto* t = flotatingText(compose(), color, parent).get<RUK_Text>())
        t->compose = std::move(compose);
}

void RUK_Menu::showFlotatingText(const std::string& text, engine::Color color, int parent) {
    flotatingText(text, color, parent);
}

// Both showFlotatingText overloads end here. The object is destroyed after 4 seconds, so a caller
// must not keep the reference beyond that.
engine::Object& RUK_Menu::flotatingText(const std::string& text, engine::Color color, int parent) {
    engine::Object& o =
        world().instantiate(textFlotatingObject, textFlotatingPos, engine::Quat(1, 0, 0, 0));
    if (auto* t = o.get<RUK_Text>()) {
        t->text = text;
        t->colorText = color;
    }
    engine::Canvas* parents[5] = {uiMenu->canvasHUD, uiMenu->canvasStats, uiMenu->canvasShop,
                                  uiMenu->canvasInventory, uiMenu->canvasFrames};
    // parent is an index into the list above: 3 puts the text on canvasInventory, and a number
    // outside 0 to 4 sets no canvas.
    if (parent >= 0 && parent <= 4) o.setParent(&parents[parent]->object());
    // Set after the parent, so that position and scale count from the canvas.
    o.setLocalPosition(textFlotatingPos);
    o.setLocalScale({0.8f, 0.8f, 1});
    // Texts shown together (the welcome and the score a frame later) would cover each other.
    keepClearOfOthers(o);
    world().destroy(o, 4);
    return o;
}

void RUK_Menu::exitApp() {
    world().platform.quitRequested = true;
}

// Without a sound source or with an empty clip name this does nothing, so callers need no test of
// their own.
void RUK_Menu::play(const std::string& clip) {
    if (sourceMenu && !clip.empty()) sourceMenu->playOneShot(clip);
}

void RUK_Menu::report(int achievement) {
    if (googleAccount) googleAccount->reportAchievement(googleAccount->achievementId(achievement));
}

std::string RUK_Menu::word(const std::string& key) const {
    return gameMaster->getWord(key);
}

// A negative position means the id is not in charList and becomes nullptr; otherwise the result
// points into the list itself, so it must not outlive it.
const RUK_Hero* RUK_Menu::catalogueHero(int id) const {
    int p = gameMaster->getPositionCharListByID(id);
    return p < 0 ? nullptr : &gameMaster->charList[size_t(p)];
}

const RUK_Item* RUK_Menu::catalogueItem(int id) const {
    int p = gameMaster->getPositionInventoryListByID(id);
    return p < 0 ? nullptr : &gameMaster->itemList[size_t(p)];
}

std::string RUK_Menu::itemWord(int id) const {
    const RUK_Item* T = catalogueItem(id);
    return T ? word(T->itemName) : "#" + std::to_string(id);
}

std::string RUK_Menu::accountWord(const std::string& key) const {
    return word(key);
}
engine::Image* RUK_Menu::accountButton() const {
    return uiMenu->buttonAccount;
}
engine::Label* RUK_Menu::accountButtonText() const {
    return uiMenu->textButtonAccount;
}
engine::Image* RUK_Menu::accountAvatar() const {
    return uiMenu->imageAccount;
}

// Can run before created has found gameMaster: what is read from it falls back to an empty list or
// 0.
void RUK_Menu::dumpFields(nlohmann::json& out) const {
    auto ids = [](const std::vector<RUK_Hero>& list) {
        std::vector<int> v;
        for (const auto& h : list) v.push_back(h.id);
        return v;
    };
    out["indexCharButtonSelected"] = indexCharButtonSelected;
    out["indexCharSelected"] = indexCharSelected;
    out["indexInventory"] = indexInventory;
    out["indexShopItemSelected"] = indexShopItemSelected;
    out["isFullInventory"] = isFullInventory;
    std::vector<int> shop;
    for (const auto& i : itemListSHOP) shop.push_back(i.id);
    out["itemListSHOP"] = shop;
    out["charListHerosMaster"] = ids(charListHerosMaster);
    out["charListHerosCommon"] = ids(charListHerosCommon);
    out["charListHerosRare"] = ids(charListHerosRare);
    out["charListHerosEpic"] = ids(charListHerosEpic);
    out["charListHerosLegendary"] = ids(charListHerosLegendary);
    out["indexRemove"] = indexRemove;
    out["tips"] = tips;
    out["heroSelected"] = gameMaster ? gameMaster->heroSelected : std::vector<int32_t>{};
    // What stands at each party spawn point: the hero model's name, or "".
    std::vector<std::string> models;
    for (auto* s : transformSpawn) models.push_back(s && s->child(0) ? s->child(0)->name : "");
    out["models"] = models;
    std::vector<bool> particles;
    for (auto* p : appearsParticle) particles.push_back(p && p->isPlaying());
    out["appearsParticle"] = particles;
    // The shop's rows as they were built, and the inventory's selection and artifact slots.
    nlohmann::json rows = nlohmann::json::array();
    // Rows are matched by index, so itemListSHOP and both label lists must be at least as long as
    // menuTriggerShop.
    if (uiMenu)
        for (size_t i = 0; i < uiMenu->menuTriggerShop.size(); ++i)
            rows.push_back({{"name", uiMenu->menuTriggerShop[i]->name},
                            {"item", itemListSHOP[i].id},
                            {"text", uiMenu->shopTextName[i]->text},
                            {"price", uiMenu->shopTextPrice[i]->text},
                            {"y", uiMenu->menuTriggerShop[i]->localPosition().y}});
    out["shopRows"] = rows;
    // Writes the item's id, not its slot: with inventory {5, 0, 9} an indexInventory of 2 gives 9,
    // and -1 gives 0.
    out["inventorySelected"] =
        gameMaster && indexInventory >= 0 && size_t(indexInventory) < gameMaster->inventory.size()
            ? gameMaster->inventory[size_t(indexInventory)]
            : 0;
    out["artifacts"] = gameMaster ? gameMaster->artifacts : std::vector<int32_t>{};
    out["loadingProgress"] = m_levels.loadProgress();
    out["targetFrameRate"] = world().time.targetFrameRate;
    if (uiMenu && uiMenu->myCam) out["orthographicSize"] = uiMenu->myCam->orthographicSize;
}
