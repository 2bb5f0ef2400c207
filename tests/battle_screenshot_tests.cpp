// A battle drawn through the headless front end with the shipped content [battle]: a battle in
// progress, a thrown spell in flight and its hit number, the victory window with its gauge
// full and the defeat window render to PNGs. With TRIAD_SHOT_DIR set, the pictures are kept
// there for a person to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "battle/RUK_HeroBoard.h"
#include "front/headless/Headless.h"
#include "scenes/BattleScene.h"
#include "scenes/Scenes.h"
#include "support/TestWorld.h"

namespace {

struct ShotRun {
    Catalogue c = loadCatalogue(TRIAD_SOURCE_CONTENT);
    testing_support::TestWorld t;
    std::string dir;
    explicit ShotRun(int level = 0) {
        scenes::registerScenes(t.world, c);
        t.world.loadSceneNow("MENU");
        t.frames(10);
        EXPECT_EQ(scenes::prepareBattle(t.world, level, {1, 2, 3}), "");
        t.world.loadSceneNow("MAIN");
        const char* keep = std::getenv("TRIAD_SHOT_DIR");
        dir = keep ? keep : t.data.path();
    }
    void run(const std::string& text) {
        std::istringstream script(text);
        std::ostringstream out, err;
        front::HeadlessOptions opt;
        opt.contentDir = TRIAD_SOURCE_CONTENT;
        opt.scriptPath = "-";
        opt.in = &script;
        opt.out = &out;
        opt.err = &err;
        ASSERT_EQ(front::runHeadless(t.world, opt), 0) << err.str();
    }
    void fall(HeroType side) {
        for (auto* c : t.world.findComponents<RUK_HeroBoard>())
            if (c->type == side) c->health = 0;
    }
};

}  // namespace

TEST(BattleScreenshot, BattleInProgress) {
    ShotRun r(3);
    const std::string& dir = r.dir;
    r.run(
        "frames 2\n"
        "screenshot " +
        dir +
        "/battle-move.png\n"
        "tile 2 1\n"
        "screenshot " +
        dir +
        "/battle-touch.png\n"
        "click setCast\n"
        "tile 5 3\n"
        "screenshot " +
        dir +
        "/battle-cast.png\n"
        "click PASS\nwait 0.1\nclick PASS\nwait 0.1\nclick PASS\nwait 0.3\n"
        "screenshot " +
        dir + "/battle-enemy.png\n");
    for (const char* f :
         {"battle-move.png", "battle-touch.png", "battle-cast.png", "battle-enemy.png"})
        EXPECT_GT(std::filesystem::file_size(dir + "/" + f), 10000u) << f;
}

TEST(BattleScreenshot, CastVictoryAndDefeat) {
    auto kept = [](const std::string& dir, std::vector<const char*> files) {
        for (auto* f : files) EXPECT_GT(std::filesystem::file_size(dir + "/" + f), 10000u) << f;
    };
    {
        ShotRun a;  // one game master at a time: a second one would remove itself
        const std::string& dir = a.dir;
        // Bram passes; Lyra throws at the enemy at (4, 2).
        a.run(
            "frames 2\nclick PASS\nwait 0.1\nclick setCast\ntile 4 2\nclick SPELL_0\nwait 0.45\n"
            "screenshot " +
            dir +
            "/battle-cast-flight.png\n"
            "wait 0.85\nscreenshot " +
            dir + "/battle-cast-hit.png\n");
        a.fall(HeroType::Enemy);
        a.run("wait 6.6\nscreenshot " + dir + "/battle-victory.png\n");
        kept(dir, {"battle-cast-flight.png", "battle-cast-hit.png", "battle-victory.png"});
    }
    {
        ShotRun b;
        b.run("frames 2\n");
        b.fall(HeroType::Hero);
        b.run("wait 1\nscreenshot " + b.dir + "/battle-defeat.png\n");
        kept(b.dir, {"battle-defeat.png"});
    }
}
