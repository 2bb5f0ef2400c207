// A battle in progress drawn through the headless front end with the shipped content [battle]:
// the party, the enemies and the HUD render to a PNG. With TRIAD_SHOT_DIR set, the pictures
// are kept there for a person to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "front/headless/Headless.h"
#include "scenes/BattleScene.h"
#include "scenes/Scenes.h"
#include "support/TestWorld.h"

TEST(BattleScreenshot, BattleInProgress) {
    Catalogue c = loadCatalogue(TRIAD_SOURCE_CONTENT);
    testing_support::TestWorld t;
    scenes::registerScenes(t.world, c);
    t.world.loadSceneNow("MENU");
    t.frames(10);
    ASSERT_EQ(scenes::prepareBattle(t.world, 3, {1, 2, 3}), "");
    t.world.loadSceneNow("MAIN");

    const char* keep = std::getenv("TRIAD_SHOT_DIR");
    std::string dir = keep ? keep : t.data.path();
    std::istringstream script("frames 2\n"
                              "screenshot " + dir + "/battle-move.png\n"
                              "tile 2 1\n"
                              "screenshot " + dir + "/battle-touch.png\n"
                              "click setCast\n"
                              "tile 5 3\n"
                              "screenshot " + dir + "/battle-cast.png\n"
                              "click PASS\nwait 0.1\nclick PASS\nwait 0.1\nclick PASS\nwait 0.3\n"
                              "screenshot " + dir + "/battle-enemy.png\n");
    std::ostringstream out, err;
    front::HeadlessOptions opt;
    opt.contentDir = TRIAD_SOURCE_CONTENT;
    opt.scriptPath = "-";
    opt.in = &script;
    opt.out = &out;
    opt.err = &err;
    ASSERT_EQ(front::runHeadless(t.world, opt), 0) << err.str();
    for (const char* f : {"battle-move.png", "battle-touch.png", "battle-cast.png", "battle-enemy.png"})
        EXPECT_GT(std::filesystem::file_size(dir + "/" + f), 10000u) << f;
}
