// The splash scene:
// - the menu loads in the background after `timer` and becomes the scene once ready
//   (timer 0 starts loading after one frame; the switch follows the loader's four stages)
// - the fade panel shows colorStart first, colorFinish after fadeTime (on real time, even
//   with the game's time stopped), and is gone after it
#include <gtest/gtest.h>

#include "engine/Ui.h"
#include "scenes/Scenes.h"
#include "startup/RUK_Fade.h"
#include "support/TestWorld.h"

using testing_support::smallCatalogue;
using testing_support::TestWorld;

namespace {

struct SplashWorld : TestWorld {
    Catalogue catalogue = smallCatalogue();
    explicit SplashWorld(float timer) {
        catalogue.settings.splash.timer = timer;
        // The component's own default, which the shipped splash shortens.
        catalogue.settings.splash.fadeTime = 3;
        scenes::registerScenes(world, catalogue);
        world.loadSceneNow("SPLASH");
    }
};

}  // namespace

TEST(Splash, MenuBecomesTheSceneAfterTimerAndTheBackgroundLoad) {
    struct Case {
        float timer;
        int framesToMenu;
    } cases[] = {
        // Loading starts one frame after the start frame; the loader then reports 0.3, 0.6
        // and 0.9 over three frames, and the sequence allows the switch on seeing 0.9.
        {0.0f, 5},
        {0.5f, 35},
    };
    for (const auto& c : cases) {
        SplashWorld t(c.timer);
        t.frames(c.framesToMenu - 1);
        EXPECT_EQ(t.world.activeScene(), "SPLASH") << "timer " << c.timer;
        t.frames(1);
        EXPECT_EQ(t.world.activeScene(), "MENU") << "timer " << c.timer;
        EXPECT_NE(t.world.find("Game_Master"), nullptr);
        EXPECT_EQ(t.world.find("Logo"), nullptr);
    }
}

TEST(Splash, FadePanelShowsStartThenFinishAndGoesAway) {
    SplashWorld t(10.0f);
    auto* fade = t.world.findComponent<RUK_Fade>();
    ASSERT_NE(fade, nullptr);
    engine::Color start = fade->colorStart, finish = fade->colorFinish;
    ASSERT_NE(start, finish);
    t.frames(1);
    engine::Object* panel = t.world.find("Fade");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->get<engine::Image>()->color, start);
    t.frames(90);
    EXPECT_NEAR(panel->get<engine::Image>()->color.a, (start.a + finish.a) / 2, 0.02f);
    t.frames(89);
    ASSERT_NE(t.world.find("Fade"), nullptr);
    t.frames(1);  // 3 s after the start frame
    EXPECT_EQ(t.world.find("Fade"), nullptr);
}

TEST(Splash, FadeRunsOnRealTime) {
    SplashWorld t(10.0f);
    t.world.time.timeScale = 0;
    t.frames(181);
    engine::Object* panel = t.world.find("Fade");
    ASSERT_NE(panel, nullptr) << "the panel goes after fadeTime of game time";
    EXPECT_EQ(panel->get<engine::Image>()->color, t.world.findComponent<RUK_Fade>()->colorFinish);
}
