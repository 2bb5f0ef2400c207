// The frame benchmark [tools]:
// - `triad --bench` plays the guided battle's recording (the splash, the menu and its windows,
//   the battle with its turns, spells and floating texts, the victory, the menu again) drawn on
//   the headless surface, and reports every kind of frame with its figures against the bare
//   frame, as a table and as JSON; no turn change of the replay draws the whole screen again;
//   its list of frames shows labels made ahead of the windows that show them;
// - the lost battle's recording plays to its defeat and the menu;
// - a script it cannot open, or --bench given with a script of its own, is refused.
// Figures are not checked: speed is for the benchmark's own runs.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "support/Script.h"
#include "support/TestWorld.h"
#include "tools/FrameKinds.h"

#ifdef TRIAD_BIN
TEST(FrameBench, TheGuidedBattleReplayedReportsEveryKindOfFrame) {
    testing_support::TempDir dir;
    const std::string json = dir.file("bench.json");
    const testing_support::ScriptRun r =
        testing_support::runGame("--bench '" TRIAD_TEST_DIR
                                 "/fixtures/battle/guided_battle.txt' --screen 216x384 "
                                 "--bench-json '" +
                                 json + "' --bench-frames '" + dir.file("frames.tsv") + "'");
    ASSERT_EQ(r.rc, 0) << r.out;
    nlohmann::json j;
    std::ifstream(json) >> j;
    EXPECT_EQ(j["front"], "headless");
    EXPECT_GT(j["bare"]["medianMs"].get<double>(), 0);
    long frames = 0;
    for (int k = 0; k < tools::kFrameKinds; ++k) {
        const auto kind = tools::FrameKind(k);
        const nlohmann::json& f = j["kinds"][tools::frameKindKey(kind)];
        SCOPED_TRACE(tools::frameKindName(kind));
        EXPECT_GT(f["frames"].get<int>(), 0);
        EXPECT_LE(f["medianMs"].get<double>(), f["p99Ms"].get<double>());
        EXPECT_LE(f["p99Ms"].get<double>(), f["worstMs"].get<double>());
        EXPECT_GT(f["worstLine"].get<int>(), 0);
        EXPECT_NE(r.out.find(tools::frameKindName(kind)), std::string::npos) << r.out;
        frames += f["frames"].get<long>();
    }
    EXPECT_EQ(frames, j["frames"].get<long>());
    // The turn passing draws the tabs, banners and marks again, never the whole screen.
    EXPECT_LT(j["kinds"]["turnChange"]["mostRedrawnPercent"].get<double>(), 90);
    // One line per frame, after the heading; the labels of windows not open yet are made
    // ahead in some of them (the tenth column).
    std::ifstream tsv(dir.file("frames.tsv"));
    long lines = 0, ahead = 0;
    for (std::string l; std::getline(tsv, l); ++lines) {
        std::istringstream cols(l);
        std::string col;
        for (int c = 0; c < 10 && std::getline(cols, col, '\t'); ++c) {
        }
        if (lines == 0) {
            EXPECT_EQ(col, "labelsAhead");
        } else {
            ahead += std::stol(col);
        }
    }
    EXPECT_EQ(lines, frames + 1);
    EXPECT_GT(ahead, 0);
}

TEST(FrameBench, TheLostBattleReplayedReachesItsDefeat) {
    testing_support::TempDir dir;
    const std::string json = dir.file("bench.json");
    const testing_support::ScriptRun r =
        testing_support::runGame("--bench '" TRIAD_TEST_DIR
                                 "/fixtures/battle/lost_battle.txt' --battle 17 --party 1,2,3 "
                                 "--screen 216x384 --bench-json '" +
                                 json + "'");
    ASSERT_EQ(r.rc, 0) << r.out;
    nlohmann::json j;
    std::ifstream(json) >> j;
    // The defeat's shade and window, then the menu it leaves for.
    EXPECT_GT(j["kinds"]["outcome"]["frames"].get<int>(), 60);
    EXPECT_GT(j["kinds"]["menu"]["frames"].get<int>(), 0);
}

TEST(FrameBench, RefusesWhatItCannotPlay) {
    testing_support::TempDir dir;
    EXPECT_EQ(testing_support::runGame("--bench '" + dir.file("none.txt") + "'").rc, 2);
    std::ofstream(dir.file("s.txt")) << "frames 2\n";
    EXPECT_EQ(testing_support::runGame("--bench '" + dir.file("s.txt") + "' --headless").rc, 2);
    EXPECT_EQ(
        testing_support::runGame("--bench '" + dir.file("s.txt") + "' --bench-front vulkan").rc, 2);
    std::ofstream(dir.file("bad.txt")) << "frames 2\njump\n";
    EXPECT_EQ(testing_support::runGame("--bench '" + dir.file("bad.txt") + "'").rc, 2);
}
#endif
