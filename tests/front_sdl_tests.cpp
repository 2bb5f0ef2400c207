// The window front end, on SDL's dummy video driver:
// - a mouse press and release over a button clicks it once, in logical pixels
// - F12 saves a screenshot into the data folder
// - the loop ends when the game asks to quit
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>

#include "engine/Ui.h"
#include "engine/World.h"
#include "front/sdl/SdlFront.h"
#include "support/TestWorld.h"

namespace {

// Feeds the window the events a player would make, one step per frame, then quits.
class Player : public engine::Component {
public:
    void frame() override {
        ++frames;
        SDL_Event e{};
        if (frames == 2 || frames == 3) {
            e.type = frames == 2 ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.which = 0;
            e.button.x = 20;
            e.button.y = 30;
            SDL_PushEvent(&e);
        } else if (frames == 4) {
            e.type = SDL_KEYDOWN;
            e.key.keysym.sym = SDLK_F12;
            SDL_PushEvent(&e);
        } else if (frames == 8) {
            world().platform.quitRequested = true;
        }
    }
    int frames = 0;
};

}  // namespace

TEST(FrontSdl, WindowTakesClicksAndScreenshotsAndQuits) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    testing_support::TestWorld t;
    engine::Object& ui = t.world.create("Canvas");
    ui.add<engine::Canvas>().referenceResolution = {200, 300};
    engine::Object& b = t.world.create("press", &ui);
    b.rect.anchorMin = {0, 0};
    b.rect.anchorMax = {1, 1};
    b.rect.sizeDelta = {0, 0};
    b.add<engine::Image>();
    int clicks = 0;
    b.add<engine::Button>().addListener([&] { ++clicks; });
    auto& player = t.world.create("player").add<Player>();

    front::SdlOptions opt;
    opt.contentDir = TRIAD_SOURCE_CONTENT;
    opt.windowW = 200;
    opt.windowH = 300;
    ASSERT_EQ(front::runSdl(t.world, opt), 0);
    EXPECT_EQ(player.frames, 8);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(t.world.screenWidth, 200);
    EXPECT_TRUE(std::filesystem::exists(t.data.file("screenshot-1.png")));
}
