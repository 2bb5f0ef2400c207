// The back button in the menu [menu]:
// - every window of the menu, opened as a player opens it, is closed by one press, as its own
//   close button closes it
// - windows opened over one another close one per press, newest first, even while the one above
//   still plays its closing motion; the dump's `back` lists them in order
// - a window drawn over one opened after it (the rate prompt over the item won) closes first
// - on the bare menu (the start window up or not) a press asks to quit: another press or "no"
//   closes the question, "yes" ends the game
// - the language window of a first start and the loading panel take the press and stay
#include <gtest/gtest.h>

#include <functional>

#include "fixtures/menu/MenuWorld.h"

using menu_tests::MenuWorld;

namespace {

Catalogue withServiceWords() {
    Catalogue c = menu_tests::menuCatalogue();
    for (auto& item : c.itemList) item.showShop = true;
    for (const char* k :
         {"ACH_UNLOCKED", "ACH_LOCKED", "ACH_DATE", "LB_EMPTY", "QUIT_ASK", "QUIT_YES"})
        c.wordsList.push_back({k, std::string("en ") + k, std::string("es ") + k});
    return c;
}

void back(MenuWorld& t) {
    engine::Input in;
    in.keysPressed = {"escape"};
    t.world.step(in, 1.0f / 60);
}

bool open(MenuWorld& t, const std::string& name) {
    engine::Object* o = t.world.findAny(name);
    if (!o || !o->activeInHierarchy()) return false;
    for (const engine::Object* p = o; p; p = p->parent())
        if (auto* c = p->get<engine::Canvas>(); c && !c->enabled) return false;
    return true;
}

// The local games service, signed in, so its achievement list and leaderboard open; a full
// party, so the level window opens; a return from a battle, with an item won or the rate
// prompt due when asked.
struct BackMenu : MenuWorld {
    explicit BackMenu(const std::string& returnWindow = "")
        : BackMenu(std::vector<std::string>{returnWindow}) {}
    explicit BackMenu(const std::vector<std::string>& returnWindows)
        : MenuWorld(withServiceWords()) {
        world.platform.services = "local";
        world.platform.playerName = "Ana";
        enter(
            [&](RUK_GameMaster& gm) {
                menu_tests::returning(gm);
                for (const std::string& w : returnWindows) {
                    if (w == "frameItemWon") gm.itemWon = 1;
                    if (w == "frameRateApp") gm.appTrys = 3;
                }
            },
            [](RUK_GameMaster& gm) {
                gm.heroSelected = {1, 2, 3};
            });
        seconds(3.5f);  // the start window slides away by itself, the item-won window opens
    }
};

}  // namespace

TEST(MenuBack, EveryWindowClosesWithOnePress) {
    struct Case {
        std::vector<std::string> clicks;  // what opens it
        const char* window;
        const char* under = "";  // the window it opens over
    } cases[] = {
        {{}, "frameItemWon"},
        {{}, "frameRateApp"},
        {{"openChar_0"}, "canvasStats"},
        {{"openChar_0", "openSpell_1"}, "canvasSpell", "canvasStats"},
        {{"openShop"}, "canvasShop"},
        {{"openShop", "Frame_Shop_Item_0"}, "frameShopAuxiliar", "canvasShop"},
        {{"openInventory"}, "canvasInventory"},
        {{"openArtifact"}, "artifactFrame"},
        {{"fight"}, "levelFrame"},
        {{"openInfo"}, "infoFrame"},
        {{"openADS"}, "frameAds"},
        {{"openAccount"}, "accountFrame"},
        {{"showAchieves"}, "achievementsFrame"},
        {{"showLadderboard"}, "leaderboardFrame"},
        {{"selectCharToRemove_0"}, "frameHudRemove"},
        {{"openSettings"}, "settingsFrame"},
    };
    for (const Case& c : cases) {
        BackMenu t(c.window);
        for (const auto& k : c.clicks) t.click(k);
        t.seconds(0.3f);
        ASSERT_TRUE(open(t, c.window)) << c.window << " did not open";
        const auto dump = t.script("dump\n").dumps();
        ASSERT_EQ(dump.size(), 1u);
        EXPECT_EQ(dump[0]["back"].back(), c.window);
        back(t);
        t.seconds(0.3f);
        EXPECT_FALSE(open(t, c.window)) << c.window << " stays open";
        EXPECT_FALSE(open(t, "frameQuit")) << c.window << ": the press closed only the window";
        if (*c.under) {
            EXPECT_TRUE(open(t, c.under)) << c.window << ": " << c.under << " under it stays";
        }
    }
}

TEST(MenuBack, OnePressPerWindowNewestFirstThenTheQuitQuestion) {
    BackMenu t;
    t.click("openShop");
    t.click("Frame_Shop_Item_0");
    t.frames(2);
    auto dump = t.script("dump\n").dumps();
    EXPECT_EQ(dump[0]["back"], (std::vector<std::string>{"canvasShop", "frameShopAuxiliar"}));
    // Two presses in a row: the second goes to the shop while the question still closes.
    back(t);
    back(t);
    t.seconds(0.3f);
    EXPECT_FALSE(open(t, "frameShopAuxiliar"));
    EXPECT_FALSE(open(t, "canvasShop"));
    EXPECT_FALSE(open(t, "frameQuit")) << "no press was left over for the bare menu";

    back(t);
    t.frames(1);
    ASSERT_TRUE(open(t, "frameQuit"));
    EXPECT_EQ(t.world.findAny("frameQuit_text")->get<engine::Label>()->text, "en QUIT_ASK");
    back(t);
    t.frames(1);
    EXPECT_FALSE(open(t, "frameQuit")) << "a second press closes the question";
    back(t);
    t.frames(1);
    t.click("quitNo");
    EXPECT_FALSE(open(t, "frameQuit"));
    EXPECT_FALSE(t.world.platform.quitRequested);
    back(t);
    t.frames(1);
    t.click("quitYes");
    EXPECT_TRUE(t.world.platform.quitRequested);
}

TEST(MenuBack, TheWindowDrawnOnTopClosesFirst) {
    // The rate prompt opens half a second into the menu, the item won when the start window
    // has gone; the prompt is drawn over it all the same.
    BackMenu t(std::vector<std::string>{"frameRateApp", "frameItemWon"});
    ASSERT_TRUE(open(t, "frameRateApp"));
    ASSERT_TRUE(open(t, "frameItemWon"));
    const engine::ScreenRect r = t.world.findAny("textYesRateApp")->screenRect();
    const auto hits = t.world.uiUnderPoint({r.x + r.w / 2, r.y + r.h / 2});
    ASSERT_FALSE(hits.empty());
    bool onPrompt = false;
    for (const engine::Object* o = hits.front(); o; o = o->parent())
        onPrompt = onPrompt || o->name == "frameRateApp";
    ASSERT_TRUE(onPrompt) << hits.front()->name << ": the prompt is on top";
    auto dump = t.script("dump\n").dumps();
    EXPECT_EQ(dump[0]["back"], (std::vector<std::string>{"frameItemWon", "frameRateApp"}))
        << "the last is the one the next press closes";
    back(t);
    t.seconds(0.3f);
    EXPECT_FALSE(open(t, "frameRateApp"));
    EXPECT_TRUE(open(t, "frameItemWon")) << "the window under the prompt stays";
    back(t);
    t.seconds(0.3f);
    EXPECT_FALSE(open(t, "frameItemWon"));
    EXPECT_FALSE(open(t, "frameQuit"));
}

TEST(MenuBack, FirstStartLanguageIsAnsweredAndTheStartWindowAsksToQuit) {
    MenuWorld t(withServiceWords());
    t.enter({}, {}, menu_tests::StartWindows::Shown);
    ASSERT_TRUE(open(t, "frameLanguage"));
    back(t);
    t.frames(2);
    EXPECT_TRUE(open(t, "frameLanguage")) << "the language must be chosen";
    EXPECT_FALSE(open(t, "frameQuit"));
    t.click("setLanguageButton_0");
    ASSERT_TRUE(open(t, "closeStartHUD"));
    back(t);
    t.frames(1);
    EXPECT_TRUE(open(t, "frameQuit")) << "the start window is the bare menu";
    EXPECT_EQ(t.world.click("quitNo"), "") << "the question is over the start window";
}
