// The local games service's screens in the menu [services]: an unlock announces itself once at
// the top, one notice after another; the achievement list shows each as locked or unlocked with
// its date, and the leaderboard the player's scores best first; signed out, the account window
// opens instead, and the avatar is an empty figure.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <array>
#include <cstdlib>
#include <memory>
#include <sstream>

#include <fmt/format.h>

#include "fixtures/menu/MenuWorld.h"
#include "front/headless/Headless.h"
#include "scenes/menu/ServiceScreens.h"
#include "services/LocalGamesClient.h"

using menu_tests::MenuWorld;

namespace {

Catalogue withServiceWords() {
    Catalogue c = menu_tests::menuCatalogue();
    std::vector<std::string> keys{"ACH_UNLOCKED", "ACH_LOCKED", "ACH_DATE", "LB_EMPTY"};
    for (int n = 1; n <= 11; ++n) {
        keys.push_back("ACH_" + std::to_string(n));
        keys.push_back("ACH_" + std::to_string(n) + "_INFO");
    }
    for (const auto& k : keys) c.wordsList.push_back({k, "en " + k, "es " + k});
    return c;
}

struct LocalMenu : MenuWorld {
    LocalMenu() : MenuWorld(withServiceWords()) {
        world.platform.services = "local";
        world.platform.playerName = "Ana";
        enter([](RUK_GameMaster& gm) { gm.startOpened = true; },
              [](RUK_GameMaster& gm) { gm.languageSaved = true; });
    }
    RUK_GoogleAccount& account() const { return *world.findComponent<RUK_GoogleAccount>(); }
    scenes::menu::ServiceScreens& screens() const {
        return *world.findComponent<scenes::menu::ServiceScreens>();
    }
    engine::Label& label(const std::string& name) const {
        return *world.findAny(name)->get<engine::Label>();
    }
};

}  // namespace

TEST(ServicesScreens, UnlocksAreAnnouncedOnceEachAtTheTop) {
    LocalMenu t;
    engine::Object& notice = *t.world.findAny("achievementNotice");
    EXPECT_FALSE(notice.activeSelf());
    t.account().reportAchievement("A3");
    t.account().reportAchievement("A5");
    t.account().reportAchievement("A3");
    t.frames(1);
    EXPECT_TRUE(notice.activeSelf());
    EXPECT_EQ(t.label("achievementNotice_title").text, "en ACH_UNLOCKED");
    EXPECT_EQ(t.label("achievementNotice_name").text, "en ACH_3");
    t.seconds(scenes::menu::ServiceScreens::kNoticeSeconds + 0.1f);
    EXPECT_EQ(t.label("achievementNotice_name").text, "en ACH_5");
    t.seconds(scenes::menu::ServiceScreens::kNoticeSeconds + 0.1f);
    EXPECT_FALSE(notice.activeSelf()) << "A3 again is no new unlock";
}

TEST(ServicesScreens, ListsShowTheProfileAndNeedASignIn) {
    LocalMenu t;
    t.account().reportAchievement("A2");
    for (int s : {12, 40, 7}) t.account().setNewScore(s);
    t.click("showAchieves");
    EXPECT_TRUE(t.screens().achievementsFrame->activeSelf());
    const auto& rows = t.screens().rows;
    EXPECT_EQ(rows[1].name->text, "en ACH_2");
    EXPECT_EQ(rows[1].condition->text, "en ACH_2_INFO");
    EXPECT_EQ(rows[1].state->text.rfind("en ACH_DATE 20", 0), 0u) << rows[1].state->text;
    EXPECT_EQ(rows[1].mark->sprite, "gem");
    EXPECT_EQ(rows[0].state->text, "en ACH_LOCKED");
    EXPECT_EQ(rows[0].mark->sprite, "lock");
    t.click("closeAchievements");
    t.seconds(0.3f);
    EXPECT_FALSE(t.screens().achievementsFrame->activeSelf());

    t.click("showLadderboard");
    EXPECT_TRUE(t.screens().leaderboardFrame->activeSelf());
    EXPECT_EQ(t.label("leaderboard_1").text, "1.  Ana  40");
    EXPECT_EQ(t.label("leaderboard_3").text, "3.  Ana  7");
    EXPECT_EQ(t.label("leaderboard_4").text, "");
    EXPECT_EQ(t.screens().leaderboardEmpty->text, "");
    t.click("closeLeaderboard");
    t.seconds(0.3f);

    t.click("openAccount");
    t.click("signSystem");  // signs out
    t.seconds(0.3f);
    t.click("showLadderboard");
    EXPECT_FALSE(t.screens().leaderboardFrame->activeSelf());
    EXPECT_TRUE(t.ui().accountFrame->activeSelf()) << "signed out: the account window instead";
}

// The screens drawn with the shipped content at both sizes and in both languages; the marks
// are probed: a gem (blue) where unlocked, a lock (gold) where not, a gem on the notice. With
// TRIAD_SHOT_DIR set the pictures are kept there.
TEST(ServicesScreens, DrawnAtBothSizesInBothLanguages) {
    for (auto [w, h] : {std::pair{1080, 1920}, std::pair{540, 960}})
        for (int language : {0, 1}) {
            MenuWorld t(loadCatalogue(TRIAD_SOURCE_CONTENT));
            t.world.screenWidth = w;
            t.world.screenHeight = h;
            t.world.platform.services = "local";
            t.world.platform.playerName = "Ana";
            t.enter([](RUK_GameMaster& gm) { gm.startOpened = true; });
            t.click("setLanguageButton_" + std::to_string(language));
            t.seconds(4);
            const char* keep = std::getenv("TRIAD_SHOT_DIR");
            const std::string dir = keep ? keep : t.data.path();
            const std::string tag = fmt::format("{}x{}-{}", w, h, language ? "es" : "en");
            auto shot = [&](const std::string& name) {
                std::string path = fmt::format("{}/services-{}-{}.png", dir, name, tag);
                std::istringstream script("screenshot " + path + "\n");
                std::ostringstream out, err;
                front::HeadlessOptions opt;
                opt.contentDir = TRIAD_SOURCE_CONTENT;
                opt.scriptPath = "-";
                opt.in = &script;
                opt.out = &out;
                opt.err = &err;
                opt.screenW = w;
                opt.screenH = h;
                EXPECT_EQ(front::runHeadless(t.world, opt), 0) << err.str();
                SDL_Surface* raw = IMG_Load(path.c_str());
                SDL_Surface* s =
                    raw ? SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGB24, 0) : nullptr;
                SDL_FreeSurface(raw);
                return std::shared_ptr<SDL_Surface>(s, SDL_FreeSurface);
            };
            // The pixel at (fx, fy) of the object's rectangle.
            auto at = [&](const std::shared_ptr<SDL_Surface>& s, const std::string& name,
                          float fx = 0.5f, float fy = 0.5f) {
                engine::ScreenRect r = t.world.findAny(name)->screenRect();
                auto* p = static_cast<uint8_t*>(s->pixels) + int(r.y + r.h * fy) * s->pitch +
                          int(r.x + r.w * fx) * 3;
                return std::array<int, 3>{p[0], p[1], p[2]};
            };
            auto* account = t.world.findComponent<RUK_GoogleAccount>();
            account->reportAchievement(account->achievementId(2));
            for (int s : {147, 95}) account->setNewScore(s);
            t.frames(2);
            auto notice = shot("notice");
            ASSERT_TRUE(notice) << IMG_GetError();
            auto gem = at(notice, "achievementNotice_mark");
            EXPECT_GT(gem[2], gem[0] + 60) << tag << ": the notice wears a gem";
            t.seconds(3.5f);
            t.click("showAchieves");
            t.seconds(0.3f);
            auto list = shot("achievements");
            auto unlocked = at(list, "achievement_2_mark"),
                 locked = at(list, "achievement_1_mark", 0.3f, 0.75f);
            EXPECT_GT(unlocked[2], unlocked[0] + 60) << tag << ": a gem where unlocked";
            EXPECT_GT(locked[0], locked[2] + 60) << tag << ": a lock where locked";
            t.click("closeAchievements");
            t.seconds(0.3f);
            t.click("showLadderboard");
            t.seconds(0.3f);
            shot("leaderboard");
            t.click("closeLeaderboard");
            t.seconds(0.3f);
            t.click("openAccount");
            t.seconds(0.3f);
            shot("account-in");
            t.click("signSystem");
            t.seconds(0.3f);
            t.click("openAccount");
            t.seconds(0.3f);
            auto out = shot("account-out");
            // Signed out, the avatar is a figure, so the button reads as the account's.
            auto nobody = at(out, "imageAccount", 0.5f, 0.7f),
                 around = at(out, "imageAccount", 0.15f, 0.3f);
            EXPECT_GT(nobody[0] + nobody[2], around[0] + around[2] + 50)
                << tag << ": a figure on the empty avatar";
        }
}
