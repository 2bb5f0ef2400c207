// A window whose back buffer keeps its pixels is drawn only where the frame changed [present]:
// - on SDL's software renderer (the dummy video driver here) the window's surface is kept: a
//   battle played for a while, the window widened (the frame between bars, still drawn on the
//   window), scaled and back, looks as drawn from nothing each frame, and an unchanged frame
//   sends nothing
// - under X (run by scripts/test inside Xvfb, skipped elsewhere), with SDL's software renderer
//   and with OpenGL on Mesa's software rasterizer, only the changed rectangles are sent to the
//   window, and what the window shows is the whole frame, a victory's shade over the board
//   included (what is under it read back from the window); so does an OpenGL window through
//   the menu's first start, what the start window hides under the language question drawn
//   ahead
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "battle/RUK_HeroBoard.h"
#include "engine/Camera.h"
#include "front/render/Presenter.h"
#include "front/render/Renderer.h"
#include "scenes/BattleScene.h"
#include "scenes/Scenes.h"
#include "support/TestWorld.h"
#include "support/XWindowPixels.h"

namespace {

constexpr int W = 540, H = 960;

// Pixels of two RGB24 surfaces that differ by more than a rounding step in some channel.
int64_t differing(SDL_Surface* x, SDL_Surface* y) {
    EXPECT_TRUE(x && y && x->w == y->w && x->h == y->h);
    if (!x || !y || x->w != y->w || x->h != y->h) return -1;
    int64_t n = 0;
    for (int r = 0; r < x->h; ++r) {
        auto* p = static_cast<const uint8_t*>(x->pixels) + r * x->pitch;
        auto* q = static_cast<const uint8_t*>(y->pixels) + r * y->pitch;
        for (int i = 0; i < x->w * 3; i += 3) {
            int m = 0;
            for (int k = 0; k < 3; ++k) m = std::max(m, std::abs(int(p[i + k]) - int(q[i + k])));
            n += m > 2;
        }
    }
    return n;
}

// Level 3's battle with a window drawn the way the window front end draws it, and a
// reference drawn from nothing on an offscreen surface.
struct WindowBattle {
    Catalogue c = loadCatalogue(TRIAD_SOURCE_CONTENT);
    testing_support::TestWorld t;
    SDL_Window* window = nullptr;
    SDL_Renderer* sdl = nullptr;
    std::unique_ptr<front::Presenter> presenter;
    std::unique_ptr<front::Renderer> renderer;
    front::Offscreen wholeOff{W, H};
    front::Renderer whole{wholeOff.renderer(), TRIAD_SOURCE_CONTENT};
    std::string why;

    // `battle` false: the menu's first start (the language question over the start window).
    WindowBattle(Uint32 windowFlags, const char* renderDriver, bool battle = true) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            why = SDL_GetError();
            return;
        }
        window = SDL_CreateWindow("test", 0, 0, W, H, windowFlags);
        if (window) {
            SDL_SetHint(SDL_HINT_RENDER_DRIVER, renderDriver);
            sdl = SDL_CreateRenderer(window, -1, 0);
        }
        if (!sdl) {
            why = SDL_GetError();
            return;
        }
        SDL_RenderSetLogicalSize(sdl, W, H);
        presenter = std::make_unique<front::Presenter>(sdl);
        renderer =
            std::make_unique<front::Renderer>(sdl, TRIAD_SOURCE_CONTENT, presenter->output());
        whole.setCaching(false);
        t.world.screenWidth = W;
        t.world.screenHeight = H;
        scenes::registerScenes(t.world, c);
        t.world.loadSceneNow("MENU");
        if (!battle) return;
        t.frames(10);
        EXPECT_EQ(scenes::prepareBattle(t.world, 3, {1, 2, 3}), "");
        t.world.loadSceneNow("MAIN");
    }
    ~WindowBattle() {
        renderer.reset();
        presenter.reset();
        if (sdl) SDL_DestroyRenderer(sdl);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    // One frame as the window front end makes it; true when it was presented.
    bool frame(bool all = false) {
        t.world.step({}, 1.0f / 60.0f);
        bool changed = renderer->prepare(t.world);
        if (!changed && !all) return false;
        renderer->compose();
        presenter->present(*renderer, all);
        return true;
    }
    SDL_Surface* reference() {
        whole.draw(t.world);
        return whole.readPixels();
    }
};

// The same world drawn by the same rasterizer in an OpenGL window of its own, composed whole
// each frame as a window that keeps nothing is.
struct GlReference {
    SDL_Window* window =
        SDL_CreateWindow("reference", 0, 0, W, H, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    SDL_Renderer* sdl = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
    std::unique_ptr<front::Renderer> renderer;
    GlReference() {
        if (!sdl) return;
        SDL_RenderSetLogicalSize(sdl, W, H);
        renderer = std::make_unique<front::Renderer>(sdl, TRIAD_SOURCE_CONTENT);
    }
    ~GlReference() {
        renderer.reset();
        if (sdl) SDL_DestroyRenderer(sdl);
        if (window) SDL_DestroyWindow(window);
    }
};

}  // namespace

TEST(FrontPresent, kept_window_surface_draws_what_changed_and_looks_whole) {
    WindowBattle b(0, "software");
    ASSERT_NE(b.sdl, nullptr) << b.why;
    EXPECT_STREQ(b.presenter->how(), "window surface");
    ASSERT_EQ(b.presenter->output(), front::Output::Kept);
    int checks = 0, kept = 0;
    auto check = [&](const char* when) {
        SDL_Surface* shown = b.renderer->readPixels();
        SDL_Surface* want = b.reference();
        EXPECT_LE(differing(shown, want), W * H / 2000)
            << when << " at frame " << b.t.world.time.frameCount;
        SDL_FreeSurface(shown);
        SDL_FreeSurface(want);
        ++checks;
    };
    for (int i = 0; i < 150; ++i) {
        b.frame();
        kept += b.renderer->lastFrame().kept;
        if (i % 10 == 9) check("a battle");
    }
    EXPECT_GT(kept, 140);
    // After the fade, a frame changes only where models breathe.
    EXPECT_LT(b.renderer->lastFrame().dirtyPixels, int64_t(W) * H / 10);
    ASSERT_EQ(b.t.world.click("PASS"), "");
    for (int i = 0; i < 60; ++i) b.frame();
    check("the turn passed");

    // Widened, the frame lies between bars at one pixel a pixel: still drawn on the window
    // itself, whole once with its bars, then only where it changes.
    SDL_SetWindowSize(b.window, W * 2, H);
    b.renderer->forgetPixels();
    b.frame(true);
    EXPECT_TRUE(b.renderer->lastFrame().kept);
    for (int i = 0; i < 20; ++i) b.frame();
    EXPECT_TRUE(b.renderer->lastFrame().kept);
    EXPECT_LT(b.renderer->lastFrame().dirtyPixels, int64_t(W) * H / 10);
    {
        // The frame is the viewport between the bars; a bar has the background.
        SDL_Surface* shown = SDL_CreateRGBSurfaceWithFormat(0, W, H, 24, SDL_PIXELFORMAT_RGB24);
        ASSERT_EQ(SDL_RenderReadPixels(b.sdl, nullptr, SDL_PIXELFORMAT_RGB24, shown->pixels,
                                       shown->pitch),
                  0);
        SDL_Surface* want = b.reference();
        EXPECT_LE(differing(shown, want), W * H / 2000) << "widened";
        SDL_Surface* bars = SDL_GetWindowSurface(b.window);
        ASSERT_NE(bars, nullptr);
        Uint8 r = 1, g = 1, bl = 1;
        SDL_GetRGB(static_cast<const Uint32*>(bars->pixels)[H / 2 * bars->pitch / 4 + 2],
                   bars->format, &r, &g, &bl);
        const engine::Color bg = b.t.world.mainCamera()->background;
        EXPECT_NEAR(r, int(bg.r * 255), 2);
        EXPECT_NEAR(bl, int(bg.b * 255), 2);
        SDL_FreeSurface(shown);
        SDL_FreeSurface(want);
    }
    // Scaled, it cannot be kept: it is composed whole, then kept again at its size.
    SDL_SetWindowSize(b.window, W * 2, H * 2);
    b.renderer->forgetPixels();
    b.frame(true);
    EXPECT_FALSE(b.renderer->lastFrame().kept);
    SDL_SetWindowSize(b.window, W, H);
    b.renderer->forgetPixels();
    b.frame(true);
    EXPECT_TRUE(b.renderer->lastFrame().kept);
    EXPECT_EQ(b.renderer->lastFrame().dirtyPixels, int64_t(W) * H);
    for (int i = 0; i < 20; ++i) b.frame();
    check("resized and back");
    EXPECT_EQ(checks, 17);
}

namespace {

// scripts/test runs these inside Xvfb, where they must not be skipped.
bool x11Required() {
    return std::getenv("TRIAD_X11_REQUIRED") != nullptr;
}
bool onX11() {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    return std::getenv("DISPLAY") && (!driver || std::strcmp(driver, "x11") == 0);
}

}  // namespace

TEST(FrontPresentX11, software_window_sends_the_changed_rectangles) {
    const bool required = x11Required();
    if (!onX11()) {
        ASSERT_FALSE(required) << "no X display";
        GTEST_SKIP() << "needs an X display (scripts/test runs it inside Xvfb)";
    }
    // As the window front end asks: X's own shared-memory images, sent a rectangle at a time.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    WindowBattle b(0, "software");
    ASSERT_NE(b.sdl, nullptr) << b.why;
    ASSERT_STREQ(b.presenter->how(), "window surface");
    for (int i = 0; i < 90; ++i) {
        b.frame();
        if (i % 30 != 29) continue;
        SDL_Surface* shown = testing_support::xWindowPixels(b.window);
        SDL_Surface* back = b.renderer->readPixels();
        EXPECT_EQ(differing(shown, back), 0) << "at frame " << i;
        SDL_FreeSurface(shown);
        SDL_FreeSurface(back);
    }
    EXPECT_TRUE(b.renderer->lastFrame().kept);
    SDL_ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
}

TEST(FrontPresentX11, software_gl_window_shows_the_whole_frame) {
    const bool required = x11Required();
    if (!onX11()) {
        ASSERT_FALSE(required) << "no X display";
        GTEST_SKIP() << "needs an X display (scripts/test runs it inside Xvfb)";
    }
    WindowBattle b(SDL_WINDOW_OPENGL, "opengl");
    if (!b.sdl) {
        ASSERT_FALSE(required) << b.why;
        GTEST_SKIP() << "no OpenGL window: " << b.why;
    }
    if (std::strcmp(b.presenter->how(), "copy-sub-buffer") != 0) {
        ASSERT_FALSE(required) << "presented by " << b.presenter->how();
        GTEST_SKIP() << "this X server's OpenGL presents by " << b.presenter->how();
    }
    ASSERT_EQ(b.presenter->output(), front::Output::Kept);
    GlReference ref;
    ASSERT_NE(ref.renderer, nullptr) << SDL_GetError();
    auto check = [&](const char* when, int allowed) {
        // Every changed rectangle reached the window: it shows the whole back buffer.
        SDL_Surface* shown = testing_support::xWindowPixels(b.window);
        SDL_Surface* back = b.renderer->readPixels();
        EXPECT_EQ(differing(shown, back), 0) << when;
        ref.renderer->draw(b.t.world);
        SDL_Surface* want = ref.renderer->readPixels();
        EXPECT_LE(differing(back, want), allowed) << when;
        SDL_FreeSurface(shown);
        SDL_FreeSurface(back);
        SDL_FreeSurface(want);
    };
    int presented = 0;
    for (int i = 0; i < 120; ++i) {
        presented += b.frame();
        // Drawn straight on the window, an edge that falls on half a pixel may round to the
        // next row, which the composed frame, drawn upside down in a texture, rounds the
        // other way.
        if (i % 30 == 29) check("the window at the frame's size", W * H / 200);
    }
    EXPECT_GT(presented, 60);
    EXPECT_TRUE(b.renderer->lastFrame().kept);
    EXPECT_LT(b.renderer->lastFrame().dirtyPixels, int64_t(W) * H / 10);

    // The victory: its shade comes over the board, what is under it is read back from the
    // window and kept, and the window opens over it.
    for (auto* body : b.t.world.findComponents<RUK_HeroBoard>())
        if (body->type == HeroType::Enemy) body->health = 0;
    int covered = 0;
    for (int i = 0; i < 240; ++i) {
        b.frame();
        covered += b.renderer->lastFrame().covered;
        if (i % 40 == 39) check("the victory", W * H / 200);
    }
    EXPECT_GT(covered, 0);

    // Scaled down (a desktop too short for the window): the frame is composed in a texture
    // and only its changed rectangles are copied, scaled, to the window and sent.
    for (SDL_Window* w : {b.window, ref.window}) SDL_SetWindowSize(w, W * 3 / 4, H * 3 / 4);
    SDL_PumpEvents();
    b.renderer->forgetPixels();  // as the window front end does
    b.presenter->resized();
    b.frame(true);
    EXPECT_FALSE(b.renderer->lastFrame().kept);
    int kept = 0;
    for (int i = 0; i < 90; ++i) {
        b.frame();
        kept += b.renderer->lastFrame().kept;
        if (i % 30 == 29) check("the window scaled", 0);
    }
    EXPECT_GT(kept, 60);
}

TEST(FrontPresentX11, gl_window_keeps_what_the_start_window_hides_under_the_language_question) {
    const bool required = x11Required();
    if (!onX11()) {
        ASSERT_FALSE(required) << "no X display";
        GTEST_SKIP() << "needs an X display (scripts/test runs it inside Xvfb)";
    }
    WindowBattle b(SDL_WINDOW_OPENGL, "opengl", false);
    if (!b.sdl) {
        ASSERT_FALSE(required) << b.why;
        GTEST_SKIP() << "no OpenGL window: " << b.why;
    }
    GlReference ref;
    ASSERT_NE(ref.renderer, nullptr) << SDL_GetError();
    auto check = [&](const char* when) {
        SDL_Surface* shown = testing_support::xWindowPixels(b.window);
        SDL_Surface* back = b.renderer->readPixels();
        EXPECT_EQ(differing(shown, back), 0) << when;
        ref.renderer->draw(b.t.world);
        SDL_Surface* want = ref.renderer->readPixels();
        EXPECT_LE(differing(back, want), W * H / 200) << when;
        SDL_FreeSurface(shown);
        SDL_FreeSurface(back);
        SDL_FreeSurface(want);
    };
    for (int i = 0; i < 280; ++i) b.frame();  // the splash, then the question over the menu
    check("the language question");
    ASSERT_EQ(b.t.world.click("setLanguageButton_0"), "");
    b.frame();
    EXPECT_TRUE(b.renderer->lastFrame().covered);
    // Under the start window only the menu's captions, written again in English, are drawn.
    EXPECT_LT(b.renderer->lastFrame().underPixels, int64_t(W) * H / 20)
        << "what the start window hides was drawn";
    check("the language chosen");
    // The start window leaves the screen at once and slides in again: the menu it hid shows.
    ASSERT_EQ(b.t.world.click("closeStartHUD"), "");
    for (int i = 0; i < 40; ++i) {
        b.frame();
        if (i % 10 == 0) check("the start window going");
    }
}
