// Every button and trigger a player can touch, on every screen of the shipped game at 540x960
// (a 390x844 phone's shape): a thumb's square, 61 pixels a side about its middle, reaches it
// everywhere, not a neighbour and not the board behind.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <string>
#include <vector>

#include "battle/RUK_HeroBoard.h"
#include "engine/Ui.h"
#include "scenes/Scenes.h"
#include "services/RUK_Admob.h"
#include "services/ServiceScreens.h"
#include "state/RUK_GameMaster.h"
#include "state/catalogue/Catalogue.h"
#include "support/TestWorld.h"

namespace {

constexpr float kLeast = 61;

bool canvasShown(const engine::Object& o) {
    for (const engine::Object* p = &o; p; p = p->parent())
        if (auto* cv = p->get<engine::Canvas>(); cv && !cv->enabled) return false;
    return true;
}

// What a touch at `p` presses: the first button, trigger or field on the way up from the
// topmost element there.
const engine::Object* reached(const engine::World& w, engine::Vec2 p) {
    const auto hits = w.uiUnderPoint(p);
    for (const engine::Object* o = hits.empty() ? nullptr : hits.front(); o; o = o->parent())
        if (o->get<engine::Button>() || o->get<engine::PointerTrigger>() ||
            o->get<engine::InputField>())
            return o;
    return nullptr;
}

// The touchable elements on screen now (those a touch at their middle reaches: the others are
// under a window) whose thumb's square is not theirs: "NAME: WxH" when the area is smaller,
// "NAME: (X, Y) reaches OTHER" when a neighbour or nothing takes part of it.
std::vector<std::string> smallTouches(const engine::World& w) {
    std::vector<std::string> faults;
    const float sw = float(w.screenWidth), sh = float(w.screenHeight);
    for (const auto& obj : w.objects()) {
        const engine::Object& o = *obj;
        if (o.destroyed() || !o.activeInHierarchy() || !canvasShown(o)) continue;
        if (!o.get<engine::Button>() && !o.get<engine::PointerTrigger>() &&
            !o.get<engine::InputField>())
            continue;
        const engine::ScreenRect a = w.touchArea(o);
        const engine::Vec2 mid{a.x + a.w / 2, a.y + a.h / 2};
        if (mid.x < 0 || mid.y < 0 || mid.x >= sw || mid.y >= sh || reached(w, mid) != &o) continue;
        if (a.w < kLeast - 0.01f || a.h < kLeast - 0.01f) {
            faults.push_back(fmt::format("{}: {:.0f}x{:.0f}", o.name, a.w, a.h));
            continue;
        }
        // The square about its middle, moved inside the screen at an edge.
        const float half = kLeast / 2 - 0.5f;
        const float cx = std::clamp(mid.x, half, sw - half),
                    cy = std::clamp(mid.y, half, sh - half);
        for (float dx : {-half, 0.0f, half})
            for (float dy : {-half, 0.0f, half}) {
                const engine::Object* r = reached(w, {cx + dx, cy + dy});
                if (r == &o) continue;
                faults.push_back(fmt::format("{}: ({:.0f}, {:.0f}) reaches {}", o.name, cx + dx,
                                             cy + dy, r ? r->name : "nothing"));
                dx = dy = half + 1;  // one fault an element is enough
            }
    }
    return faults;
}

struct Walk {
    Catalogue catalogue = loadCatalogue(TRIAD_SOURCE_CONTENT);
    testing_support::TestWorld t;
    std::vector<std::string> faults;

    explicit Walk(const char* services = "scripted") {
        t.world.platform.services = services;
        t.world.platform.playerName = "Player";
        t.world.screenWidth = 540;
        t.world.screenHeight = 960;
        scenes::registerScenes(t.world, catalogue);
    }
    ~Walk() {
        std::string all;
        for (const std::string& f : faults) all += "\n  " + f;
        EXPECT_TRUE(faults.empty()) << "touch areas a thumb does not reach whole:" << all;
    }
    void look(const std::string& screen) {
        for (const std::string& f : smallTouches(t.world)) faults.push_back(screen + ": " + f);
    }
    void press(const std::string& name, float seconds = 0.4f) {
        std::string error = t.world.click(name);
        ASSERT_EQ(error, "") << name;
        t.seconds(seconds);
    }
    void menu() {
        t.world.loadSceneNow("MENU");
        t.seconds(4.5f);
        look("language");
        press("setLanguageButton_0");
        look("start");
        press("closeStartHUD", 1.2f);
        look("menu");
    }
};

}  // namespace

TEST(TouchTargets, EveryMenuWindowTakesAThumb) {
    Walk m;
    m.menu();
    const std::pair<const char*, const char*> windows[] = {
        {"openShop", "closeShop"},         {"openInventory", "closeInventory"},
        {"openArtifact", "closeArtifact"}, {"openInfo", "closeInfo"},
        {"openAccount", "closeAccount"},   {"openADS", "closeADS"},
    };
    for (auto [open, close] : windows) {
        m.press(open);
        m.look(open);
        m.press(close);
    }
    m.press("openShop");
    m.press("Frame_Shop_Item_0");
    m.look("purchase question");
    m.press("closeShopAuxiliar");
    m.press("closeShop");
    m.press("openChar_0");
    m.look("hero sheet");
    m.press("openSpell_0");
    m.look("spell");
    m.press("closeSpell");
    m.press("closeChar");
    m.press("openChar_5");
    m.look("locked hero sheet");
    m.press("closeChar");
    for (int p = 0; p < 3; ++p) {
        m.press(fmt::format("openChar_{}", p));
        m.press("addCharToList", 0.6f);
    }
    m.look("full party");
    m.press("selectCharToRemove_0");
    m.look("remove question");
    m.press("noRemoveButton");
    m.press("fight", 0.5f);
    m.look("levels");
    m.press("levelPosition_1");
    m.look("second map section");
}

TEST(TouchTargets, EveryBattleScreenTakesAThumb) {
    for (HeroType fallen : {HeroType::Enemy, HeroType::Hero}) {
        Walk b;
        b.menu();
        for (int p = 0; p < 3; ++p) {
            b.press(fmt::format("openChar_{}", p));
            b.press("addCharToList", 0.6f);
        }
        b.press("fight", 0.5f);
        b.press("playGameLevel_0", 3);
        if (fallen == HeroType::Enemy) {
            b.look("battle, move");
            b.press("setCast");
            b.look("battle, attack");
            b.press("setItem");
            b.look("battle, items");
            b.press("openPause", 0.5f);
            b.look("pause");
            b.press("aidLog");
            b.press("aidTurnOrder");
            b.press("closePause", 0.5f);
            b.look("battle with its log and turn order");
            // A video ready, so the victory also offers to double its reward.
            if (auto* ads = b.t.world.findComponent<AdsController>()) ads->adIsReady = true;
        }
        for (auto* body : b.t.world.findComponents<RUK_HeroBoard>())
            if (body->type == fallen) body->health = 0;
        b.t.seconds(7);
        b.look(fallen == HeroType::Enemy ? "victory" : "defeat");
    }
}

TEST(TouchTargets, TheServicesScreensTakeAThumb) {
    Walk s("local");
    s.menu();
    auto* screens = s.t.world.findComponent<ServiceScreens>();
    auto* admob = s.t.world.findComponent<RUK_Admob>();
    ASSERT_TRUE(screens && admob);
    screens->openAchievements();
    s.t.seconds(0.3f);
    s.look("achievements");
    screens->openLeaderboard();
    s.t.seconds(0.3f);
    s.look("ranking");
    admob->ShowRewardedVideo();
    s.t.seconds(0.5f);
    s.look("rewarded advert");
}

TEST(TouchTargets, TheWindowsOfAReturnFromBattleTakeAThumb) {
    Walk r;
    r.menu();
    // Back from a third won battle with an item: the rate prompt, then the item won.
    RUK_GameMaster& gm = *RUK_GameMaster::gameMaster;
    gm.appTrys = 3;
    gm.itemWon = gm.itemList.front().id;
    r.t.world.loadSceneNow("MENU");
    r.t.seconds(4);  // the start window goes by itself on a return
    r.look("rate prompt and item won");
    r.press("rateNo");
    ASSERT_NE(r.t.world.find("closeItem"), nullptr);
    r.look("item won");
}
