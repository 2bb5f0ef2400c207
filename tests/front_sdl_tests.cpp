// The window front end, on SDL's dummy video driver:
// - a mouse press and release over a button clicks it once, in logical pixels; the wheel
//   turned towards the player is a negative notch where the mouse last moved
// - F12 saves a screenshot of what the window shows into the data folder
// - the loop ends when the game asks to quit
// - a hidden window draws nothing and presents again when shown; an unchanged frame is not
//   presented
// - a resized window is laid out for its new size, pointer positions in its pixels; a replayed
//   run keeps the size it was recorded at
// - while a new scene is drawn behind the last picture, a press, keys, text and the wheel do not
//   reach it; a press made then stays dropped until released
// - the frame rate: the game's rate at most, lowered by the player's cap and the display;
//   vsync paces alone only when nothing lower is wanted
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>

#include "engine/Ui.h"
#include "engine/World.h"
#include "front/sdl/FramePacer.h"
#include "front/sdl/SdlFront.h"
#include "front/sdl/SdlInput.h"
#include "support/TestWorld.h"

namespace {

// Feeds the window the events a player would make, one step per frame, then quits.
class Player : public engine::Component {
public:
    void frame() override {
        ++frames;
        if (world().input().wheel != 0) {
            wheel += world().input().wheel;
            wheelAt = world().input().pointer;
        }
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
        } else if (frames == 5) {
            e.type = SDL_MOUSEMOTION;
            e.motion.x = 60;
            e.motion.y = 90;
            SDL_PushEvent(&e);
            e = {};
            e.type = SDL_MOUSEWHEEL;
            e.wheel.y = -1;
            e.wheel.preciseY = -1;
            e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
            SDL_PushEvent(&e);
        } else if (frames == 8) {
            world().platform.quitRequested = true;
        }
    }
    int frames = 0;
    float wheel = 0;
    engine::Vec2 wheelAt{0, 0};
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
    EXPECT_FLOAT_EQ(player.wheel, -1);
    EXPECT_FLOAT_EQ(player.wheelAt.x, 60);
    EXPECT_FLOAT_EQ(player.wheelAt.y, 90);
    EXPECT_EQ(t.world.screenWidth, 200);
    ASSERT_TRUE(std::filesystem::exists(t.data.file("screenshot-1.png")));
    // What the window showed: the white button over the whole canvas.
    SDL_Surface* shot = IMG_Load(t.data.file("screenshot-1.png").c_str());
    ASSERT_NE(shot, nullptr);
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(shot, SDL_PIXELFORMAT_ARGB8888, 0);
    EXPECT_EQ(argb->w, 200);
    EXPECT_EQ(static_cast<uint32_t*>(argb->pixels)[150 * argb->pitch / 4 + 100] & 0xFFFFFFu,
              0xFFFFFFu);
    SDL_FreeSurface(argb);
    SDL_FreeSurface(shot);
}

namespace {

// Hides the window for a few frames, then shows it and quits.
class Hider : public engine::Component {
public:
    void frame() override {
        ++frames;
        SDL_Window* w = SDL_GetWindowFromID(1);
        if (frames == 3 && w) {
            presentedBeforeHiding = stats->presented;
            SDL_HideWindow(w);
        }
        if (frames == 7 && w) {
            presentedWhileHidden = stats->presented - presentedBeforeHiding;
            SDL_ShowWindow(w);
        }
        if (frames == 12) world().platform.quitRequested = true;
    }
    front::SdlStats* stats = nullptr;
    int frames = 0;
    long presentedBeforeHiding = -1, presentedWhileHidden = -1;
};

}  // namespace

TEST(FrontSdl, HiddenWindowDrawsNothingAndUnchangedFramesAreNotPresented) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    testing_support::TestWorld t;
    engine::Object& ui = t.world.create("Canvas");
    ui.add<engine::Canvas>().referenceResolution = {200, 300};
    t.world.create("still", &ui).add<engine::Image>();
    auto& hider = t.world.create("hider").add<Hider>();
    front::SdlOptions opt;
    opt.contentDir = TRIAD_SOURCE_CONTENT;
    opt.windowW = 200;
    opt.windowH = 300;
    front::SdlStats stats;
    hider.stats = &stats;
    ASSERT_EQ(front::runSdl(t.world, opt, &stats), 0);
    EXPECT_EQ(stats.present, "window surface");  // kept: only what changes is drawn and sent
    EXPECT_EQ(stats.frames, 12);
    // Frames 3 to 6 are hidden (the hide takes effect before frame 3 draws).
    EXPECT_EQ(stats.drawn, 8);
    EXPECT_GE(hider.presentedBeforeHiding, 1);
    EXPECT_EQ(hider.presentedWhileHidden, 0);
    EXPECT_GT(stats.presented, hider.presentedBeforeHiding);  // shown again, drawn again
    // The picture never changes: after the window's own events, nothing is presented.
    EXPECT_LE(stats.presented, hider.presentedBeforeHiding + 2);
}

TEST(FrontSdl, FrameRateBounds) {
    struct Case {
        int game, cap, refresh, fps;
        bool vsync, vsyncPaces;
    } cases[] = {
        {300, 0, 60, 60, true, true},    // the battle's 300 is held to the display
        {300, 0, 144, 144, true, true},  //
        {300, 30, 60, 30, true, false},  // the player's cap: vsync alone would give 60
        {60, 60, 120, 60, true, false},  //
        {300, 0, 0, 60, true, false},    // no refresh reported: 60, paced by sleeping
        {0, 0, 75, 60, false, false},    // a game that asks for nothing gets 60
        {24, 60, 60, 24, true, false},   // the game's own lower rate stands
    };
    for (const Case& c : cases) {
        int fps = front::paceFps(c.game, c.cap, c.refresh);
        EXPECT_EQ(fps, c.fps) << c.game << " " << c.cap << " " << c.refresh;
        EXPECT_EQ(front::vsyncPaces(c.vsync, fps, c.refresh), c.vsyncPaces)
            << c.game << " " << c.cap << " " << c.refresh;
    }
}

namespace {

// Resizes the window, then moves the mouse to its new bottom right corner and quits.
class Resizer : public engine::Component {
public:
    void frame() override {
        ++frames;
        SDL_Window* w = SDL_GetWindowFromID(1);
        if (frames == 2 && w) SDL_SetWindowSize(w, 400, 240);
        if (frames == 4) {
            SDL_Event e{};
            e.type = SDL_MOUSEMOTION;
            e.motion.x = 390;
            e.motion.y = 230;
            SDL_PushEvent(&e);
        }
        if (frames == 6) {
            pointer = world().input().pointer;
            world().platform.quitRequested = true;
        }
    }
    int frames = 0;
    engine::Vec2 pointer{0, 0};
};

}  // namespace

TEST(FrontSdl, AResizedWindowIsLaidOutForItsNewSizeUnlessAReplayPlays) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    for (bool replay : {false, true}) {
        SCOPED_TRACE(replay ? "a replay" : "a player's run");
        testing_support::TestWorld t;
        auto& resizer = t.world.create("resizer").add<Resizer>();
        front::SdlOptions opt;
        opt.contentDir = TRIAD_SOURCE_CONTENT;
        opt.windowW = 200;
        opt.windowH = 300;
        int fed = 0;
        if (replay)
            opt.feed = [&](engine::Input& in, float& dt) {
                in = {};
                dt = 1.0f / 60;
                return ++fed < 6;
            };
        ASSERT_EQ(front::runSdl(t.world, opt), 0);
        if (replay) {
            EXPECT_EQ(t.world.screenWidth, 200);
            EXPECT_EQ(t.world.screenHeight, 300);
        } else {
            EXPECT_EQ(t.world.screenWidth, 400);
            EXPECT_EQ(t.world.screenHeight, 240);
            EXPECT_FLOAT_EQ(resizer.pointer.x, 390);
            EXPECT_FLOAT_EQ(resizer.pointer.y, 230);
        }
    }
}

TEST(FrontSdl, WindowFitsAShortDesktopWhole) {
    struct Case {
        int usableW, usableH;
        front::WindowFit want;
    } cases[] = {
        {1920, 1040, {540, 960}},  // fits: the layout's own size
        {1366, 728, {409, 728}},   // a short laptop screen: scaled whole to its height
        {400, 1040, {400, 711}},   // a narrow one: to its width
        {0, 0, {540, 960}},        // nothing known about the display
    };
    for (const Case& c : cases) {
        front::WindowFit f = front::fitWindow(540, 960, c.usableW, c.usableH);
        EXPECT_EQ(f.w, c.want.w) << c.usableW << "x" << c.usableH;
        EXPECT_EQ(f.h, c.want.h) << c.usableW << "x" << c.usableH;
    }
}

TEST(FrontSdl, APressMadeWhileTheNewSceneIsUnseenIsDroppedUntilReleased) {
    // Frame by frame: is the scene unseen, the pointer's down/held/up as read, and what the
    // game gets.
    struct Step {
        bool unseen, down, held, up;
        bool gotDown, gotHeld, gotUp;
    };
    const Step steps[] = {
        {true, true, true, false, false, false, false},    // pressed on the old picture
        {false, false, true, false, false, false, false},  // scene shown, still held: dragging nothing
        {false, false, false, true, false, false, false},  // released: no click
        {false, true, true, false, true, true, false},     // the next press is the game's
        {true, false, true, false, false, true, false},    // a press begun on the scene goes on
        {true, false, false, true, false, false, true},
        {true, true, true, true, false, false, false},     // a tap within one unseen frame
        {false, true, true, true, true, true, true},
    };
    bool swallowing = false;
    int i = 0;
    for (const Step& s : steps) {
        engine::Input in;
        in.pointerDown = s.down;
        in.pointerHeld = s.held;
        in.pointerUp = s.up;
        in.keysPressed = {"escape", "f12"};
        in.textTyped = "a";
        in.wheel = 1;
        front::dropUnseenInput(in, s.unseen, swallowing);
        SCOPED_TRACE("step " + std::to_string(i++));
        EXPECT_EQ(in.pointerDown, s.gotDown);
        EXPECT_EQ(in.pointerHeld, s.gotHeld);
        EXPECT_EQ(in.pointerUp, s.gotUp);
        EXPECT_EQ(in.keyPressed("escape"), !s.unseen);
        EXPECT_TRUE(in.keyPressed("f12"));
        EXPECT_EQ(in.textTyped.empty(), s.unseen);
        EXPECT_EQ(in.wheel, s.unseen ? 0.0f : 1.0f);
    }
}
