// The victory's doubling offer played by the game binary with the shipped house adverts
// [battle][ads]: the battle of whole_battle.txt won, the offer (shown once a video has loaded)
// accepted, the rewarded panel counting down and watched to its end, then twice the coins and
// experience paid, the menu's own 10 coins for the video, the battle replayed the same from its
// recording, and the payment read back by a second run from the save.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>

#include <nlohmann/json.hpp>

#include "state/save/SaveFile.h"
#include "support/Script.h"
#include "support/TestWorld.h"

#ifdef TRIAD_BIN
namespace {

std::vector<nlohmann::json> run(const std::string& args, const std::string& script,
                                const testing_support::TempDir& dir) {
    const std::string file = dir.file("script.txt");
    std::ofstream(file) << script;
    const std::string flags = "--headless --services local " + args + " --script '" + file +
                              "' --data-dir '" + dir.path() + "'";
    const testing_support::ScriptRun r = testing_support::runGame(flags);
    EXPECT_EQ(r.rc, 0) << flags;
    return r.dumps();
}

// whole_battle.txt up to the victory window, its crystals counted.
std::string battleToVictory() {
    std::ifstream in(TRIAD_TEST_DIR "/fixtures/battle/whole_battle.txt");
    std::string script, line;
    while (std::getline(in, line)) {
        if (line == "dump") break;
        script += line + "\n";
    }
    return script;
}

}  // namespace

TEST(BattleRewardVideo, AcceptedOfferWatchedToTheEndPaysTwiceAndIsSaved) {
    testing_support::TempDir dir;
    const std::vector<nlohmann::json> d =
        run("--battle 0 --party 1,2,3 --record '" + dir.file("replays") + "'",
            battleToVictory() +
                "dump\nclick yesAddReward\nwait 1\nkey escape\ndump\nwait 14.5\ndump\nkey escape\n"
                "frames 2\nclick exit\nframes 3\ndump\n",
            dir);
    ASSERT_EQ(d.size(), 4u);
    const nlohmann::json &won = d[0], &counting = d[1], &watched = d[2], &menu = d[3];

    ASSERT_TRUE(won["level"]["victory"].get<bool>());
    EXPECT_TRUE(won["admob"]["adIsReady"].get<bool>());
    EXPECT_EQ(won["ui"]["frameReward"]["visible"], true) << "the offer, since a video is ready";
    EXPECT_EQ(won["ui"]["textRewardCoin"]["text"], "80 <size=140>coins</size>");
    EXPECT_TRUE(won["ui"].contains("noAddReward"));
    const int survivors = won["level"]["heroAliveCounter"];
    const int coins = won["gameMaster"]["coins"];

    EXPECT_EQ(counting["level"]["multiplierReward"], 2);
    EXPECT_EQ(counting["admob"]["client"]["rewarded"], "showing");
    EXPECT_EQ(counting["ui"]["advertCountdown"]["text"], "Reward in 14 s");
    EXPECT_EQ(counting["ui"]["advertCloseNote"]["text"], "Close now and there is no reward.");
    EXPECT_FALSE(counting["ui"].contains("frameReward"));
    // The back button neither ends a video before its reward nor reaches the battle behind.
    EXPECT_FALSE(counting["ui"].contains("pauseFrame"));

    EXPECT_EQ(watched["ui"]["advertCountdown"]["text"], "Reward earned!");
    EXPECT_TRUE(watched["admob"]["adClosedReward"].get<bool>());
    std::vector<std::string> lines = watched["log"];
    lines.insert(lines.begin(), counting["log"].begin(), counting["log"].end());
    std::vector<std::string> events;
    for (const auto& l : lines)
        if (l.rfind("HandleRewardBasedVideo", 0) == 0) events.push_back(l);
    EXPECT_EQ(events, (std::vector<std::string>{
                          "HandleRewardBasedVideoOpened event received",
                          "HandleRewardBasedVideoStarted event received",
                          "HandleRewardBasedVideoRewarded event received for 10 coins"}));

    // Twice the level's 40 coins, and the menu's 10 for the video on its first frame.
    ASSERT_EQ(menu["scene"], "MENU");
    EXPECT_EQ(menu["gameMaster"]["coins"], coins + 2 * 40 + 10);
    EXPECT_FALSE(menu["admob"]["adClosedReward"].get<bool>());
    EXPECT_EQ(menu["admob"]["client"]["rewarded"], "requested") << "closed by the back button";
    for (const auto& c : menu["gameMaster"]["charData"])
        if (c["id"] <= 3) {
            EXPECT_EQ(c["exp"], 2 * 20 * survivors) << c["id"];
        }

    // The battle replays with the house client where it stood: the offer, the video, its close.
    std::string cmd = std::string("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '") + TRIAD_BIN +
                      "' replay '" + dir.file("replays/battle-1.replay") +
                      "' --headless --check 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string replayed;
    std::array<char, 4096> buf{};
    for (size_t n; (n = fread(buf.data(), 1, buf.size(), p)) > 0;) replayed.append(buf.data(), n);
    EXPECT_EQ(pclose(p), 0) << replayed;
    EXPECT_NE(replayed.find("the same final state"), std::string::npos) << replayed;

    const std::vector<nlohmann::json> again = run("--scene MENU", "wait 0.8\ndump\n", dir);
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0]["gameMaster"]["coins"], coins + 90);
    for (const auto& c : again[0]["gameMaster"]["charData"])
        if (c["id"] <= 3) {
            EXPECT_EQ(c["exp"], 2 * 20 * survivors) << c["id"];
        }
}
#endif
