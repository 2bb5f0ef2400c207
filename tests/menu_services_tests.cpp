// The account behind the menu [menu]: the scripted clients that sign no one in and load no
// advert until told, and a signed-in player (the welcome and the score shown apart, the blue
// score on a light plate, both following a language change while up). The adverts are in
// menu_ads_tests.cpp.
#include <gtest/gtest.h>

#include "fixtures/menu/MenuWorld.h"

using menu_tests::MenuWorld;

namespace {

// A games service that signs in "Ana", with a score of 250.
class SignedIn : public ScriptedGamesClient {
public:
    bool in = false;
    void authenticate(std::function<void(bool)> done) override {
        calls.push_back("authenticate");
        in = true;
        done(true);
    }
    bool authenticated() const override { return in; }
    std::string userName() const override { return "Ana"; }
    std::string avatar() const override { return in ? "avatar_ana" : ""; }
    void loadScores(const std::string& id, std::function<void(int64_t)> done) override {
        calls.push_back("loadScores " + id);
        done(250);
    }
    void signOut() override {
        calls.push_back("signOut");
        in = false;
    }
};

}  // namespace

TEST(MenuServices, ShippedClientsAnswerNotSignedInAndNoAdvert) {
    MenuWorld t;
    t.enter();
    t.click("showLadderboard");  // signed out: the account window instead
    EXPECT_TRUE(t.ui().accountFrame->activeSelf());
    EXPECT_EQ(t.ui().textButtonAccount->text, "en K4");
    EXPECT_EQ(t.ui().googleInfo->text, "en K3");
    t.click("signSystem");
    EXPECT_EQ(t.lastFloating(), "en K7");
    EXPECT_FALSE(t.games().authenticated());
    EXPECT_EQ(std::count(t.recorded().calls.begin(), t.recorded().calls.end(),
                         std::string("showLeaderboard LB")),
              0);
    nlohmann::json j;
    t.admob().dumpFields(j);
    EXPECT_FALSE(j["adIsReady"].get<bool>());
    EXPECT_EQ(j["client"]["client"], "scripted");
}

TEST(MenuServices, SignedInPlayerSeesTheWelcomeScoreAndCanSignOut) {
    MenuWorld t;
    t.world.loadSceneNow("MENU");
    t.gm().object().get<GamesServiceLink>()->setClient(std::make_unique<SignedIn>());
    t.enter(menu_tests::returning);
    auto* account = t.world.findComponent<RUK_GoogleAccount>();
    // The start-up signs in at once on a return: welcome, then the score.
    std::vector<std::string> texts;
    for (auto* f : t.floating()) texts.push_back(f->text);
    EXPECT_EQ(texts, (std::vector<std::string>{"en K6 Ana", "en TXT_SCORE 250"}));
    // Shown a frame apart, one stands below the other; the blue score has a light plate.
    auto shown = t.floating();
    EXPECT_GE(shown[0]->object().localPosition().y - shown[1]->object().localPosition().y,
              0.8f * 1.45f * 50);
    t.frames(1);
    const engine::Color plate = shown[1]->object().get<engine::Image>()->color;
    EXPECT_GT(plate.r + plate.g + plate.b, 2.5f);
    EXPECT_LT(shown[0]->object().get<engine::Image>()->color.r, 0.2f) << "green keeps the dark";
    EXPECT_EQ(account->userName, "Ana");
    EXPECT_EQ(account->score, 250);
    EXPECT_EQ(t.ui().textButtonAccount->text, "en K5");
    EXPECT_EQ(t.ui().buttonAccount->sprite, account->logOutButton);
    EXPECT_EQ(t.ui().imageAccount->sprite, "avatar_ana");
    t.click("showLadderboard");
    EXPECT_EQ(t.recorded().calls.back(), "showLeaderboard LB");
    EXPECT_FALSE(t.ui().accountFrame->activeSelf());
    t.click("openAccount");
    t.click("signSystem");
    EXPECT_EQ(t.lastFloating(), "en K8 Ana");
    EXPECT_EQ(t.ui().textButtonAccount->text, "en K4");
    EXPECT_EQ(t.ui().imageAccount->sprite, account->empty);
}

TEST(MenuServices, ALanguageChosenWhileTheWelcomeIsUpRecomposesItWithTheName) {
    MenuWorld t;
    t.world.loadSceneNow("MENU");
    t.gm().object().get<GamesServiceLink>()->setClient(std::make_unique<SignedIn>());
    t.enter(menu_tests::returning);
    auto shown = [&t] {
        std::vector<std::string> texts;
        for (auto* f : t.floating()) texts.push_back(f->meshText->text);
        return texts;
    };
    ASSERT_EQ(shown(), (std::vector<std::string>{"en K6 Ana", "en TXT_SCORE 250"}));
    t.click("openSettings");
    t.click("settingsLanguage_1");
    EXPECT_EQ(shown(), (std::vector<std::string>{"es K6 Ana", "es TXT_SCORE 250"}));
}
