/*
 * Drives the game through its battle and menu screens so that a caller's look function can inspect
 * the texts at each stop. startWalk prepares the world first. The caller then runs the visit
 * function of a row from screenWalks(), which loads its scene, works the game's components and
 * lets time pass with playFor where a change needs frames to show. A visit returns "" when it is
 * through, or the reason it stopped early. Several visits overwrite fields of RUK_GameMaster to
 * bring about refusals, a full inventory or a window, so a world is left altered after a walk.
 */
#include "tools/ScreenWalk.h"

#include <filesystem>

#include <fmt/format.h>

#include "battle/RUK_Battle.h"
#include "battle/RUK_HeroBoard.h"
#include "engine/Animator.h"
#include "engine/Ui.h"
#include "menu/RUK_Menu.h"
#include "scenes/BattleScene.h"
#include "services/GamesClient.h"
#include "services/RUK_Admob.h"
#include "services/RUK_GoogleAccount.h"
#include "services/ScriptedAdsClient.h"
#include "services/ServiceScreens.h"
#include "state/RUK_GameMaster.h"
#include "state/Services.h"
#include "tools/BattleWorld.h"

namespace tools {

// The product is cut down to a whole number of frames: 2.5 seconds gives 150 steps, and anything
// under 1/60 s gives none. Each step gets empty input, so only what is already under way moves on.
void playFor(engine::World& world, float seconds) {
    for (int i = 0; i < int(seconds * 60); ++i) world.step({}, 1.0f / 60);
}

// The search begins at the parent, so an object's own animator or canvas does not count. It stops
// at the first match going up, which is why a label inside an animated window gets that window's
// name and not the canvas's.
std::string windowOf(const engine::Object& o) {
    for (const engine::Object* p = o.parent(); p; p = p->parent())
        if (p->get<engine::Animator>() || p->get<engine::Canvas>()) return p->name;
    return "(no canvas)";
}

namespace {

// Null when the object, its link or a scripted client is absent. The cast gives null for another
// kind of client, and the visits then leave out the steps that need scripted answers.
ScriptedGamesClient* scriptedGames(engine::World& world) {
    engine::Object* gm = world.find("Game_Master");
    auto* link = gm ? gm->get<GamesServiceLink>() : nullptr;
    return link ? dynamic_cast<ScriptedGamesClient*>(&link->client()) : nullptr;
}

// Found through RUK_Admob wherever it sits in the world, with the same null result when the client
// is not the scripted one.
ScriptedAdsClient* scriptedAds(engine::World& world) {
    auto* admob = world.findComponent<RUK_Admob>();
    return admob ? dynamic_cast<ScriptedAdsClient*>(&admob->client()) : nullptr;
}

// Level 0 with up to three heroes from catalogue position `first` on, wrapping round; the
// party, or "" and why it cannot be entered.
std::pair<std::vector<int>, std::string> enterBattle(engine::World& world,
                                                     const Catalogue& catalogue, size_t first) {
    const auto& heroes = catalogue.charList;
    std::vector<int> party;
    // k is bounded by the number of heroes, so a catalogue of two gives a party of two and nobody
    // joins twice. With seven heroes and first = 6 the positions are 6, 0 and 1.
    for (size_t k = 0; k < heroes.size() && party.size() < 3; ++k)
        party.push_back(heroes[(first + k) % heroes.size()].id);
    std::string error = scenes::prepareBattle(world, 0, party);
    // The scene is loaded only once the party has been accepted, so after an error the world still
    // shows what it showed before.
    if (error.empty()) world.loadSceneNow("MAIN");
    return {party, error};
}

// Every hero's spell cards, three heroes a battle (the last party filled up from the first),
// each hero's turn in order.
std::string visitSpellCards(engine::World& world, const Catalogue& catalogue, const Look& look) {
    // Seven heroes take three battles, from positions 0, 3 and 6. Each one loads the scene afresh,
    // so passes made in one battle do not carry into the next.
    for (size_t first = 0; first < catalogue.charList.size(); first += 3) {
        auto [party, error] = enterBattle(world, catalogue, first);
        if (!error.empty()) return error;
        playFor(world, 2.5f);
        look(fmt::format("the battle of the heroes from {} on", first));
        // The cards show the acting hero's spells in the attack mode: each hero in turn.
        RUK_Battle* battle = world.findComponent<RUK_Battle>();
        // The party's own size is the limit, as it can be under three. The look names party[turn],
        // which holds only while the heroes act in party order and one PASS hands the turn to the
        // next hero.
        for (size_t turn = 0; battle && turn < party.size(); ++turn) {
            if (turn > 0) {
                battle->PASS();
                playFor(world, 0.5f);
            }
            // The attack mode is chosen again for each hero, after the pass has had its half
            // second to play out.
            battle->setCast();
            playFor(world, 0.1f);
            look(fmt::format("the spell cards of hero {}", party[turn]));
        }
    }
    return "";
}

// The first party's turn in each mode, a potion drunk, a spell cast, the refusals, the pause.
std::string visitBattleModes(engine::World& world, const Catalogue& catalogue, const Look& look) {
    if (std::string error = enterBattle(world, catalogue, 0).second; !error.empty()) return error;
    playFor(world, 2.5f);
    RUK_Battle* battle = world.findComponent<RUK_Battle>();
    if (!battle) return "no battle";
    // Every aid on (they start off): the forecast, the danger zone, the turn order, the log.
    battle->openPause();
    playFor(world, 0.2f);
    // The switches are clicked by object name while the pause window is open, and a click that
    // returns an error ends the walk with that text. Renaming one of these objects therefore means
    // changing this list.
    for (const char* aid : {"aidForecast", "aidDanger", "aidTurnOrder", "aidLog"})
        if (std::string error = world.click(aid); !error.empty()) return error;
    playFor(world, 0.1f);
    look("the aids switched on");
    battle->closePause();
    playFor(world, 0.5f);
    battle->setMove();
    playFor(world, 0.1f);
    look("the move mode");
    battle->MOVE();  // no tile chosen: refused
    playFor(world, 0.1f);
    look("a move refused");
    // The mode comes first, then slot 0 is chosen. The first useItem() spends that choice, which
    // is what lets the second call below show the refusal.
    battle->setItem();
    battle->inventorySlector(0);
    playFor(world, 0.1f);
    look("the item mode with a potion chosen");
    battle->useItem();
    playFor(world, 0.2f);
    look("a potion drunk");
    battle->useItem();  // nothing chosen now: refused
    playFor(world, 0.1f);
    look("a use with nothing chosen");
    battle->PASS();
    playFor(world, 0.5f);
    battle->setCast();
    battle->SPELL(0);  // no target: refused
    playFor(world, 0.1f);
    look("a spell with no target");
    // The first living enemy found becomes the target, and the break keeps later ones from
    // replacing it. The same SPELL(0) that was refused a moment ago can then go through.
    for (auto* body : world.findComponents<RUK_HeroBoard>())
        if (body->type == HeroType::Enemy && body->isAlive) {
            battle->setTarget(body->myPos);
            break;
        }
    battle->SPELL(0);
    playFor(world, 0.3f);
    look("a spell cast");
    // The earlier look catches the spell shortly after the cast; these three seconds let it
    // arrive, so that the texts of the hit can be read too.
    playFor(world, 3.0f);
    look("a spell landed");
    battle->openPause();
    playFor(world, 0.2f);
    look("the pause");
    return "";
}

// The first party's battle won (a video ready, so the reward's offer shows), then one lost.
std::string visitOutcomes(engine::World& world, const Catalogue& catalogue, const Look& look) {
    // Felling the enemies gives the victory and felling the heroes the defeat. The second round
    // enters a new battle, since the first is over by then.
    for (HeroType fallen : {HeroType::Enemy, HeroType::Hero}) {
        if (std::string error = enterBattle(world, catalogue, 0).second; !error.empty())
            return error;
        playFor(world, 0.1f);
        // Set before the battle is decided, so that the offer finds a video ready when the victory
        // window comes up.
        if (auto* ads = world.findComponent<AdsController>()) ads->adIsReady = true;
        // Only health is written. The battle's own frames must notice the deaths and settle the
        // outcome, which is what the seven seconds below are for.
        for (auto* body : world.findComponents<RUK_HeroBoard>())
            if (body->type == fallen) body->health = 0;
        playFor(world, 7.0f);
        look(fallen == HeroType::Enemy ? "the victory and its reward's offer" : "the defeat");
    }
    return "";
}

// The menu's windows: every hero's sheet and spells (the locked heroes' too), the party, every
// item's purchase question and description, the shop's answers, the inventory and artifacts,
// every map section's name, the options, a video watched and a sign-in.
std::string visitMenu(engine::World& world, const Catalogue& catalogue, const Look& look) {
    world.loadSceneNow("MENU");
    playFor(world, 2.5f);
    look("the start");
    RUK_Menu* menu = world.findComponent<RUK_Menu>();
    RUK_GameMaster* gm = RUK_GameMaster::gameMaster;
    // Both pointers are used all through the walk, so it stops here if either is missing.
    if (!menu || !gm) return "no menu";
    menu->closeStartHUD();
    playFor(world, 1.5f);
    menu->fight();  // no party yet: refused
    look("a fight with no party");
    // With no coins, each purchase tried before the 50000 are handed out further down shows its
    // refusal.
    gm->coins = 0;
    for (size_t h = 0; h < gm->charList.size(); ++h) {
        menu->openChar(int(h));
        look(fmt::format("the sheet of hero {}", gm->charList[h].id));
        for (int s = 0; s < 3; ++s) {
            menu->openSpell(s);
            look(fmt::format("the spell {} of hero {}", s, gm->charList[h].id));
        }
        menu->closeSpell();
        // Note the direction of the test: the purchase is tried when isHeroeLocked() returns
        // false, and the party is filled when it returns true.
        if (!menu->isHeroeLocked()) {
            menu->buyChar();  // no coins
            // The party branch runs only while the first party slot is 0. Once a hero stands
            // there, later heroes skip it, so the removal question is looked at once.
            look(fmt::format("hero {} bought with no coins", gm->charList[h].id));
        } else if (gm->heroSelected[0] == 0) {
            menu->addCharToList();
            menu->selectCharToRemove(0);
            look("the party's removal question");
        }
        // A negative index turns into a huge number in the cast and fails the bound, so one
        // comparison covers both ends. The points are zeroed just before the request to make sure
        // it is refused.
        if (size_t(menu->indexCharButtonSelected) < gm->charData.size()) {
            gm->charData[size_t(menu->indexCharButtonSelected)].skills = 0;
            menu->addSkillPoints(0);
            look("a skill point with none left");
        }
    }
    if (!gm->charData.empty()) {
        // Level and experience are written before the sheet is opened, so that it is filled from
        // the new values.
        gm->charData[0].level = int32_t(gm->maxLevel);
        gm->charData[0].exp = 0;
        menu->openChar(0);
        look("a hero at the highest level");
    }
    menu->closeChar();
    menu->openShop();
    for (size_t i = 0; i < gm->itemList.size(); ++i) {
        menu->openShopAuxiliar(int(i));
        look(fmt::format("the purchase of item {}", gm->itemList[i].id));
    }
    // No item is picked here: the purchase applies to the last one the loop above opened.
    menu->shopAuxiliarYesBuy();
    look("a purchase with no coins");
    gm->coins = 50000;
    // The loop runs once more than there are slots. With 10 slots it asks 11 times, so even an
    // inventory that began empty has no room left at the last request.
    for (size_t k = 0; k <= gm->inventory.size(); ++k) menu->shopAuxiliarYesBuy();
    look("purchases until the inventory is full");
    menu->closeShopAuxiliar();
    menu->closeShop();
    const size_t slots = gm->inventory.size();
    // The catalogue is shown in batches as large as the inventory. With 10 slots and 25 items the
    // batches start at 0, 10 and 20, and the last five slots hold 0. The test on slots matters
    // because a step of zero would never end the loop.
    for (size_t first = 0; first < catalogue.itemList.size() && slots > 0; first += slots) {
        for (size_t k = 0; k < slots; ++k)
            gm->inventory[k] =
                first + k < catalogue.itemList.size() ? catalogue.itemList[first + k].id : 0;
        // Opened anew for each batch, after the slots have been rewritten, so that the window is
        // filled from the new items.
        menu->openInventory();
        for (size_t k = 0; k < slots; ++k) {
            menu->selectItemInventory(int(k));
            look(fmt::format("inventory slot {} holding item {}", k, gm->inventory[k]));
            // There is one look after both calls, so what it sees is the answer to the second.
            menu->equipArtifact();
            menu->equipArtifact();
            look("an item equipped twice");
        }
    }
    menu->selectItemInventory(0);
    menu->removeItemFromInventory();
    look("an item thrown away");
    menu->openArtifact();
    menu->removeArtifact(0);
    look("the artifacts, one taken off");
    menu->closeArtifact();
    menu->closeInventory();
    for (size_t section = 0; section < gm->levelInfo.size(); ++section) {
        menu->levelPosition(int(section));
        look(fmt::format("map section {}", section));
    }
    menu->openInfo();
    look("the info window");
    menu->closeInfo();
    menu->openADS();
    look("the video window");
    // The steps follow a video's course: loaded, shown, rewarded, closed, with frames between them
    // for the menu to react. Without the scripted client nothing could give the reward, so the
    // block is left out.
    if (ScriptedAdsClient* ads = scriptedAds(world)) {
        ads->loadRewarded();
        playFor(world, 0.1f);
        menu->ShowRewardedAd();
        playFor(world, 0.1f);
        ads->reward();
        ads->close();
        playFor(world, 0.3f);
        look("a video watched");
    }
    menu->openAccount();
    look("the account window");
    if (ScriptedGamesClient* games = scriptedGames(world)) {
        // The answer and the score are laid down before signSystem() asks for them. The second
        // call, made while signed in, gives the sign-out.
        games->signinAnswer = "ok";
        games->scoreValue = 4321;
        if (auto* account = world.findComponent<RUK_GoogleAccount>()) {
            account->signSystem();
            playFor(world, 0.3f);
            look("a sign-in");
            account->signSystem();
            playFor(world, 0.3f);
            look("a sign-out");
        }
    }
    return "";
}

// The first start's language window, and the menu entered again after a won battle: the
// item won, the rate prompt, the start window's battle line and the sign-in's welcome.
std::string visitMenuArrivals(engine::World& world, const Catalogue& catalogue, const Look& look) {
    RUK_GameMaster* gm = RUK_GameMaster::gameMaster;
    if (!gm) return "no game master";
    // Cleared before the scene loads, because startWalk has marked the language as saved and the
    // window would otherwise stay away.
    gm->languageSaved = false;
    world.loadSceneNow("MENU");
    playFor(world, 1.0f);
    look("the first start's language window");
    // The language already in use is chosen again, so the looks that follow stay in the language
    // the walk was started with.
    if (RUK_Menu* menu = world.findComponent<RUK_Menu>())
        menu->setLanguageButton(int(gm->language));
    playFor(world, 0.2f);
    look("a language chosen");
    // These fields stand in for a battle just won and must be in place before MENU loads again.
    // The game master outlives the scene change, so they carry over to the new menu.
    gm->startOpened = true;
    gm->appTrys = 3;
    for (const RUK_Item& item : catalogue.itemList)
        if (item.itemType == ItemType::Artifact) {
            gm->itemWon = item.id;
            break;
        }
    if (ScriptedGamesClient* games = scriptedGames(world)) {
        games->signinAnswer = "ok";
        games->scoreValue = 4321;
    }
    world.loadSceneNow("MENU");
    // Two waits on one arrival: the first look comes early, and the item won is looked at four
    // seconds later.
    playFor(world, 0.8f);
    look("the return from a battle");
    playFor(world, 4.0f);
    look("the item won after a battle");
    return "";
}

// The shipped services' own screens over the menu: the achievement list, the leaderboard, each
// achievement's unlock notice, and the house adverts (a video counting down, then rewarded,
// and an interstitial).
std::string visitServices(engine::World& world, const Catalogue&, const Look& look) {
    world.loadSceneNow("MENU");
    playFor(world, 2.5f);
    auto* screens = world.findComponent<ServiceScreens>();
    auto* account = world.findComponent<RUK_GoogleAccount>();
    auto* admob = world.findComponent<RUK_Admob>();
    // All three must be there before the first screen opens; otherwise the walk reports why and
    // shows nothing.
    if (!screens || !account || !admob) return "no games service or advertising controller";
    screens->openAchievements();
    playFor(world, 0.3f);
    look("the achievement list");
    screens->openLeaderboard();
    playFor(world, 0.3f);
    look("the leaderboard");
    // All unlocks are reported at once, then the loop plays one notice's length at a time, with a
    // tenth of a second over so that each wait outlasts a notice.
    for (const std::string& id : account->achievementIds) account->reportAchievement(id);
    for (size_t n = 0; n < account->achievementIds.size(); ++n) {
        playFor(world, ServiceScreens::kNoticeSeconds + 0.1f);
        look(fmt::format("unlock notice {}", n + 1));
    }
    admob->ShowRewardedVideo();
    playFor(world, 0.5f);
    look("a house video counting down");
    // Long enough for the countdown to run out: 1800 frames with no input.
    playFor(world, 30.0f);
    look("a house video rewarded");
    admob->ClickInterstitial();
    playFor(world, 0.5f);
    look("a house interstitial");
    return "";
}

}  // namespace

// Built at the first call and kept for the rest of the program, so the reference stays valid. Rows
// that name no services take "scripted"; visitServices asks for "local" because it shows the
// screens of the shipped services.
const std::vector<ScreenWalk>& screenWalks() {
    static const std::vector<ScreenWalk> walks = {
        {"MAIN", visitSpellCards}, {"MAIN", visitBattleModes},  {"MAIN", visitOutcomes},
        {"MENU", visitMenu},       {"MENU", visitMenuArrivals}, {"MENU", visitServices, "local"},
    };
    return walks;
}

void startWalk(engine::World& world, const Catalogue& catalogue, const ScreenWalk& walk,
               Language language, int w, int h, const std::string& folder) {
    world.log.setEcho(false);
    world.screenWidth = w;
    world.screenHeight = h;
    // The folder is made and the screen size set before the game master starts, so they already
    // hold while it does. A folder that exists is fine; one that cannot be made throws.
    std::filesystem::create_directories(folder);
    world.platform.dataFolder = folder;
    world.platform.playerName = "Player";
    RUK_GameMaster& gm =
        startGameMaster(world, catalogue, 1.0f / 60, Files::Untouched, walk.services);
    // As a player who chose the language at the first start.
    gm.language = language;
    gm.languageSelection = int(language);
    // Keeps the language window from opening over the menu; visitMenuArrivals takes this back to
    // show it.
    gm.languageSaved = true;
}

}  // namespace tools
