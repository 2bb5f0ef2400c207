// The menu loop without chores [menu]: the last party kept in the player settings and put back
// only by its button (heroes already placed, not bought or gone skipped); the level window's
// sections with the levels they hold and a locked level's reason; the questions before
// recruiting and throwing away (asked only where a step can be regretted, yes away from the
// asking button, no and Escape leave everything, Escape before the window under it) and the new
// hero's greeting.
#include <gtest/gtest.h>

#include <fstream>

#include "battle/RUK_Battle.h"
#include "fixtures/menu/MenuWorld.h"
#include "menu/LastParty.h"
#include "menu/LevelSections.h"
#include "menu/MenuQuestion.h"
#include "state/PlayerSettings.h"

using menu_tests::MenuWorld;

namespace {

Catalogue loopCatalogue() {
    Catalogue c = menu_tests::withBodies(menu_tests::menuCatalogue());
    for (auto& w : c.wordsList) {
        if (w.name == "LEVEL_LOCKED") w = {w.name, "Win {} first", "Primero gana {}"};
        if (w.name == "QUESTION_RECRUIT") w = {w.name, "Recruit {hero} for {price}?", "es"};
        if (w.name == "QUESTION_COINS_LEFT") w = {w.name, "{left} left", "es"};
        if (w.name == "QUESTION_DISCARD_EQUIPPED") w = {w.name, "{item} equipped", "es"};
        if (w.name == "QUESTION_DISCARD_LAST") w = {w.name, "{item} last", "es"};
        if (w.name == "RECRUIT_WELCOME") w = {w.name, "Hello {hero}", "es"};
    }
    c.itemList[1].itemEpicity = ItemEpicity::Epic;  // item 2, a mana potion
    PrefabLook look;
    look.sprite = "hero";
    look.kind = PrefabLook::Kind::menuModel;
    c.prefabs["model"] = look;
    for (auto& h : c.charList) h.hero = "model";
    return c;
}

bool shown(const MenuWorld& t, const std::string& name) {
    engine::Object* o = t.world.find(name);
    return o && o->activeInHierarchy();
}

// A finger down and up at the middle of `r`, a frame each.
void tap(MenuWorld& t, const engine::ScreenRect& r) {
    engine::Input in;
    in.pointer = {r.x + r.w / 2, r.y + r.h / 2};
    in.pointerDown = in.pointerHeld = true;
    t.world.step(in, 1.0f / 60);
    in.pointerDown = in.pointerHeld = false;
    in.pointerUp = true;
    t.world.step(in, 1.0f / 60);
}

void escape(MenuWorld& t) {
    engine::Input in;
    in.keysPressed = {"escape"};
    t.world.step(in, 1.0f / 60);
}

bool apart(const engine::ScreenRect& a, const engine::ScreenRect& b) {
    return a.y + a.h < b.y || b.y + b.h < a.y || a.x + a.w < b.x || b.x + b.w < a.x;
}

engine::Object* model(const MenuWorld& t, int slot) {
    return t.menu().transformSpawn[size_t(slot)]->child(0);
}

}  // namespace

TEST(MenuLoop, LastPartyIsKeptInTheSettingsAndComesBackOnlyWhenPressed) {
    MenuWorld t(loopCatalogue());
    t.enter();
    EXPECT_FALSE(shown(t, "fillLastParty")) << "a new game has no last party";
    t.gm().heroSelected = {3, 1, 2};
    t.click("fight");
    t.click("playGameLevel_0");
    t.seconds(1.2f);
    ASSERT_EQ(t.world.activeScene(), "MAIN");
    EXPECT_EQ(loadPlayerSettings(t.data.path(), nullptr).lastParty,
              (std::vector<int32_t>{3, 1, 2}));

    // Left as a player leaves (the battle's exit), the menu's party is empty until the button
    // is pressed. Hero 3 placed by hand keeps its place; 1 goes to the first free place, 2 to
    // its own.
    t.world.findComponent<RUK_Battle>()->exit();
    t.frames(2);
    ASSERT_EQ(t.world.activeScene(), "MENU");
    t.seconds(0.7f);
    t.answer();
    EXPECT_EQ(t.gm().heroSelected, (std::vector<int32_t>{0, 0, 0}));
    ASSERT_TRUE(shown(t, "fillLastParty"));
    t.gm().heroSelected = {0, 3, 0};
    t.frames(1);
    t.sounds();
    t.click("fillLastParty");
    EXPECT_EQ(t.gm().heroSelected, (std::vector<int32_t>{1, 3, 2}));
    EXPECT_EQ(t.sounds(), (std::vector<std::string>{"char_select", "char_select"}));
    t.seconds(0.6f);
    EXPECT_TRUE(model(t, 0) && model(t, 2));
    EXPECT_FALSE(model(t, 1)) << "placed by hand in this test, with no model";
    EXPECT_EQ(t.menu().indexCharSelected, -1);
    EXPECT_FALSE(t.world.find("fillLastParty")->get<engine::Button>()->interactable);
}

TEST(MenuLoop, LastPartySkipsHeroesNotBoughtOrGoneAndABadFileIsNamed) {
    struct Case {
        const char* file;
        std::vector<int32_t> filled;
        const char* warning;
    } cases[] = {
        {R"({"lastParty": [4, 1, 2]})", {0, 1, 2}, ""},  // 4 is not bought
        {R"({"lastParty": [77, 0, 2]})", {0, 0, 2}, ""},
        {R"({"lastParty": "1,2,3"})",
         {0, 0, 0},
         "lastParty must be three hero ids (0 for an empty slot), not \"1,2,3\"; no last party"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        MenuWorld t(loopCatalogue());
        std::ofstream(t.data.file("settings.json")) << c.file;
        t.enter();
        bool warned = false;
        for (const auto& l : t.log()) warned = warned || l.find(c.warning) != std::string::npos;
        EXPECT_TRUE(warned);
        if (c.filled == std::vector<int32_t>{0, 0, 0}) {
            EXPECT_FALSE(shown(t, "fillLastParty"));
            continue;
        }
        t.click("fillLastParty");
        EXPECT_EQ(t.gm().heroSelected, c.filled);
    }
}

TEST(MenuLoop, SectionsHoldTheirLevelsInOrderAndALockedLevelSaysWhichToWin) {
    // {level, levels, sections} -> section; and the first level of each.
    struct Share {
        size_t level, levels, sections, section;
    } shares[] = {{0, 18, 3, 0}, {5, 18, 3, 0}, {6, 18, 3, 1}, {17, 18, 3, 2},
                  {2, 5, 2, 0},  {3, 5, 2, 1},  {4, 5, 2, 1},  {3, 4, 0, 0}};
    for (const Share& s : shares) {
        EXPECT_EQ(sectionOfLevel(s.level, s.levels, s.sections), s.section) << s.level;
        if (s.sections > 0) {
            EXPECT_LE(firstLevelOf(s.section, s.levels, s.sections), s.level);
            EXPECT_GT(firstLevelOf(s.section + 1, s.levels, s.sections), s.level);
        }
    }
    // Which open level a locked one waits on: the highest open one below it.
    const std::vector<bool> open{true, true, false, false, true, false};
    const int waits[] = {-1, -1, 1, 1, -1, 4, 4};
    for (size_t i = 0; i < 7; ++i) EXPECT_EQ(levelToWinFirst(open, i), waits[i]) << i;

    MenuWorld t(loopCatalogue());
    t.enter({}, [](RUK_GameMaster& gm) { gm.heroSelected = {1, 2, 3}; });
    t.click("fight");
    EXPECT_EQ(t.world.find("levelPosition_levels_0")->get<engine::Label>()->text, "en LEVELS 1-3");
    EXPECT_EQ(t.world.find("levelPosition_levels_1")->get<engine::Label>()->text, "en LEVELS 4-5");
    // The ring takes in levels 1 to 3 of section A, then 4 and 5 of B.
    auto inRing = [&t](int level) {
        engine::ScreenRect r = t.world.find("levelSectionRing")->screenRect();
        engine::ScreenRect b = t.world.find("playGameLevel_" + std::to_string(level))->screenRect();
        return b.x >= r.x && b.y >= r.y && b.x + b.w <= r.x + r.w && b.y + b.h <= r.y + r.h;
    };
    EXPECT_TRUE(inRing(0) && inRing(2));
    EXPECT_FALSE(inRing(3));
    t.click("levelPosition_1");
    EXPECT_TRUE(inRing(3) && inRing(4));
    EXPECT_FALSE(inRing(2));

    t.sounds();
    t.click("playGameLevel_4");
    EXPECT_EQ(t.lastFloating(), "Win en SEC_A 3 first");
    EXPECT_EQ(t.floating().back()->object().parent(), &t.ui().canvasFrames->object());
    EXPECT_EQ(t.sounds(), std::vector<std::string>{"refuse"});
    EXPECT_EQ(t.world.activeScene(), "MENU");
    EXPECT_TRUE(t.ui().levelFrame->activeSelf());
}

TEST(MenuLoop, RecruitingAsksWithThePriceAndTheCoinsLeftThenGreetsTheHero) {
    MenuWorld t(loopCatalogue());
    t.enter({}, [](RUK_GameMaster& gm) { gm.coins = 450; });
    t.click("openChar_3");
    const engine::ScreenRect asked = t.world.find("buyChar")->screenRect();
    t.sounds();
    t.click("buyChar");
    ASSERT_TRUE(shown(t, "questionWindow"));
    EXPECT_EQ(t.world.find("questionText")->get<engine::Label>()->text,
              "Recruit Hero4 for 400?\n50 left");
    EXPECT_EQ(t.world.find("questionPicture")->get<engine::Image>()->sprite, "icon4");
    EXPECT_EQ(t.world.find("questionYes_text")->get<engine::Label>()->text,
              "en QUESTION_RECRUIT_YES");
    // A second tap where the buy button was does not confirm: yes is elsewhere.
    EXPECT_TRUE(apart(t.world.find("questionYes")->screenRect(), asked));
    tap(t, asked);
    EXPECT_FALSE(t.gm().charData[3].buyed);
    EXPECT_EQ(t.gm().coins, 450);

    // No and Escape leave everything; Escape closes the question, not the sheet under it.
    t.click("questionNo");
    t.seconds(0.25f);
    EXPECT_FALSE(shown(t, "questionWindow"));
    t.click("buyChar");
    escape(t);
    t.seconds(0.25f);
    EXPECT_FALSE(shown(t, "questionWindow"));
    EXPECT_TRUE(t.ui().canvasStats->enabled);
    EXPECT_FALSE(t.gm().charData[3].buyed);

    t.click("buyChar");
    t.sounds();
    t.click("questionYes");
    EXPECT_TRUE(t.gm().charData[3].buyed);
    EXPECT_EQ(t.gm().coins, 50);
    EXPECT_EQ(t.sounds(), (std::vector<std::string>{"coins", "item_won"}));
    ASSERT_TRUE(shown(t, "recruitFlourish"));
    EXPECT_EQ(t.world.find("recruitFlourish_title")->get<engine::Label>()->text, "Hello Hero4");
    // The greeting takes no touch: the sheet's add button answers under it.
    t.seconds(0.3f);
    t.click("addCharToList");
    EXPECT_EQ(t.gm().heroSelected[0], 4);
    t.seconds(RecruitFlourish::kSeconds);
    EXPECT_FALSE(shown(t, "recruitFlourish"));

}

TEST(MenuLoop, RecruitingWithTheCoinsShortGoesStraightToTheRefusal) {
    MenuWorld t(loopCatalogue());
    t.enter();
    t.click("openChar_3");
    t.sounds();
    t.click("buyChar");
    EXPECT_FALSE(shown(t, "questionWindow"));
    EXPECT_EQ(t.lastFloating(), "en M8");
    EXPECT_EQ(t.sounds(), std::vector<std::string>{"refuse"});
}

TEST(MenuLoop, ThrowingAwayAsksForAnEquippedArtifactOrTheLastEpicItemOnly) {
    // Inventory 1, 2, 3, 2, 3 with artifact 3 equipped; item 2 is epic.
    struct Case {
        int slot;
        std::vector<int32_t> inventory;
        const char* question;  // "" throws at once
    } cases[] = {
        {0, {1, 2, 3, 0, 0}, ""},                // a common potion
        {1, {1, 2, 3, 2, 0}, ""},                // an epic with another copy
        {1, {1, 2, 3, 0, 0}, "en I2 last"},      // the last epic
        {2, {1, 2, 3, 0, 0}, "en I3 equipped"},  // an equipped artifact
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        MenuWorld t(loopCatalogue());
        t.enter({}, [&c](RUK_GameMaster& gm) {
            std::copy(c.inventory.begin(), c.inventory.end(), gm.inventory.begin());
            gm.artifacts = {3, 0, 0};
        });
        t.click("openInventory");
        t.click("selectItemInventory_" + std::to_string(c.slot));
        const engine::ScreenRect asked = t.world.find("removeItemFromInventory")->screenRect();
        t.click("removeItemFromInventory");
        const int32_t id = c.inventory[size_t(c.slot)];
        if (!*c.question) {
            EXPECT_FALSE(shown(t, "questionWindow"));
            EXPECT_EQ(t.gm().inventory[size_t(c.slot)], 0);
            continue;
        }
        ASSERT_TRUE(shown(t, "questionWindow"));
        EXPECT_EQ(t.world.find("questionText")->get<engine::Label>()->text, c.question);
        EXPECT_TRUE(apart(t.world.find("questionYes")->screenRect(), asked));
        tap(t, asked);
        EXPECT_EQ(t.gm().inventory[size_t(c.slot)], id) << "a second tap does not confirm";
        escape(t);
        t.seconds(0.25f);
        EXPECT_EQ(t.gm().inventory[size_t(c.slot)], id);
        EXPECT_TRUE(t.ui().canvasInventory->enabled) << "the inventory stays open";
        t.click("removeItemFromInventory");
        t.click("questionYes");
        EXPECT_EQ(t.gm().inventory[size_t(c.slot)], 0);
        EXPECT_EQ(t.gm().artifacts[0], id == 3 ? 0 : 3);
        EXPECT_EQ(t.lastFloating(), std::string("en I") + std::to_string(id) + " en N1");
    }
}
