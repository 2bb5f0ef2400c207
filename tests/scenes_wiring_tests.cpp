// [scenes] A scene's wiring is checked once, when it is built:
// - the check names the holder and every missing element: a reference, a list short of its
//   entries, empty or with a hole, an empty name, a template no prefab answers, a short palette
// - the battle and the menu pass it with the tests' catalogue (the battle with the shipped one
//   too); a catalogue whose settings leave the battle a short cursor list, or the menu no role
//   pictures, stops the build, naming the holder and the field
#include <gtest/gtest.h>

#include "fixtures/battle/BattleWorld.h"
#include "fixtures/menu/MenuWorld.h"
#include "scenes/Wiring.h"

namespace {

struct Holder {
    engine::Object* frame = nullptr;
    std::vector<engine::Label*> labels;
    std::vector<engine::Object*> slots;  // as many as the builder makes
    std::vector<std::string> pictures;
    std::string sprite;
    std::string prefab;
    std::vector<engine::Color> palette;
    template <class Check>
    void wiring(Check& c) const {
        c("frame", frame);
        c("labels", labels, 3);
        c("slots", slots);
        c("pictures", pictures);
        c("sprite", sprite);
        c.prefab("prefab", prefab);
        c("palette", palette, 2);
    }
};

std::string wiringError(const Holder& h, const engine::World& w) {
    try {
        scenes::checkWiring("Holder", h, &w);
    } catch (const scenes::WiringError& e) {
        return e.what();
    }
    return "(wired)";
}

}  // namespace

TEST(SceneWiring, NamesEveryMissingElement) {
    engine::World w;
    engine::Object& o = w.create("frame");
    auto& l = o.add<engine::Label>();
    w.registerPrefab("Thing", [](engine::World& x) -> engine::Object& { return x.create("t"); });
    Holder h;
    h.labels = {&l, nullptr};
    h.pictures = {"a", ""};
    h.prefab = "Nothing";
    h.palette = {engine::kWhite};
    EXPECT_EQ(wiringError(h, w),
              "Holder: not wired: frame, labels (2 of 3), labels[1], slots (none), pictures[1], "
              "sprite, prefab (template \"Nothing\"), palette (1 of 2 colours)");
    h.slots = {&o, nullptr};
    EXPECT_NE(wiringError(h, w).find("slots[1], pictures[1]"), std::string::npos);
    h.frame = &o;
    h.labels = {&l, &l, &l};
    h.slots = {&o};
    h.pictures = {"a"};
    h.sprite = "panel";
    h.prefab = "Thing";
    h.palette.push_back(engine::kBlack);
    EXPECT_EQ(wiringError(h, w), "(wired)");
}

TEST(SceneWiring, BattleSceneIsCheckedWhenBuilt) {
    {
        battle_tests::BattleWorld t;
        t.enter();
        EXPECT_NE(t.world.findAny("canvasHUD"), nullptr);
    }
    {
        battle_tests::BattleWorld t(loadCatalogue(TRIAD_SOURCE_CONTENT));
        t.enter();
        EXPECT_NE(t.world.findAny("canvasHUD"), nullptr);
    }
    Catalogue c = battle_tests::battleCatalogue();
    c.settings.battle.cursor.pop_back();
    battle_tests::BattleWorld t(c);
    ASSERT_EQ(scenes::prepareBattle(t.world, 0, {1, 2, 3}), "");
    try {
        t.world.loadSceneNow("MAIN");
        ADD_FAILURE() << "the scene was built";
    } catch (const scenes::WiringError& e) {
        EXPECT_STREQ(e.what(), "RUK_Battle: not wired: cursor (3 of 4)");
    }
}

TEST(SceneWiring, MenuSceneIsCheckedWhenBuilt) {
    {
        menu_tests::MenuWorld t;
        t.enter();
        EXPECT_NE(t.world.findAny("canvasHUD"), nullptr);
    }
    Catalogue c = menu_tests::menuCatalogue();
    c.settings.menu.rollImages.clear();
    menu_tests::MenuWorld t(c);
    try {
        t.world.loadSceneNow("MENU");
        ADD_FAILURE() << "the scene was built";
    } catch (const scenes::WiringError& e) {
        EXPECT_STREQ(e.what(), "RUK_UIMenu: not wired: rollImages (none)");
    }
}
