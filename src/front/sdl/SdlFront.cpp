#include "front/sdl/SdlFront.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>

#include <fmt/core.h>

#include "engine/Platform.h"
#include "front/render/Presenter.h"
#include "front/render/Renderer.h"
#include "front/sdl/FramePacer.h"
#include "front/sdl/SdlInput.h"
#include "front/sdl/SdlSound.h"

namespace front {

namespace {

// The first free screenshot-N.png in the data folder.
std::string nextScreenshotPath(const engine::World& world) {
    // An empty data folder means the working directory. Numbering starts from 1 on each call, so a
    // gap is filled first: with 1 and 3 on disk, the next file is 2.
    std::string dir = world.platform.dataFolder.empty() ? "." : world.platform.dataFolder;
    engine::makeFolders(dir);
    for (int i = 1;; ++i) {
        std::string p = fmt::format("{}/screenshot-{}.png", dir, i);
        if (!engine::fileExists(p)) return p;
    }
}

}  // namespace

// Sizes that are zero or negative come back unchanged, as does a window that already fits, so it
// never enlarges. Otherwise the tighter of the two ratios wins: 540x960 in 1000x720 gives
// min(1.85, 0.75) = 0.75, hence 405x720. Fractions are cut off, and each side stays at least 1.
WindowFit fitWindow(int w, int h, int usableW, int usableH) {
    if (w <= 0 || h <= 0 || usableW <= 0 || usableH <= 0 || (w <= usableW && h <= usableH))
        return {w, h};
    const double k = std::min(double(usableW) / w, double(usableH) / h);
    return {std::max(1, int(w * k)), std::max(1, int(h * k))};
}

int runSdl(engine::World& world, const SdlOptions& opt, SdlStats* stats) {
    SdlStats local;
    SdlStats& st = stats ? *stats : local;
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "sdl: cannot start video: %s\n", SDL_GetError());
        return 1;
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");  // pixel art stays crisp
    // The software renderer's window surface sent by the platform itself, which sends only
    // the rectangles asked for; through a texture the whole surface goes up every frame.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // On a desktop shorter than the window, open it scaled to the usable area, whole and never
    // off the top of the screen.
    constexpr int kTitleBar = 40;
    SDL_Rect usable{0, 0, opt.windowW, opt.windowH + kTitleBar};
    const bool known = SDL_GetDisplayUsableBounds(0, &usable) == 0;
    const WindowFit fit = fitWindow(opt.windowW, opt.windowH, usable.w, usable.h - kTitleBar);
    const bool scaled = known && (fit.w != opt.windowW || fit.h != opt.windowH);
    SDL_Window* window = SDL_CreateWindow(
        "Triad Tactics", scaled ? usable.x + (usable.w - fit.w) / 2 : SDL_WINDOWPOS_CENTERED,
        scaled ? usable.y + kTitleBar : SDL_WINDOWPOS_CENTERED, fit.w, fit.h, SDL_WINDOW_RESIZABLE);
    if (!window) {
        std::fprintf(stderr, "sdl: cannot open a %dx%d window: %s\n", opt.windowW, opt.windowH,
                     SDL_GetError());
        SDL_Quit();
        return 1;
    }
    SDL_Renderer* sdlRenderer =
        SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!sdlRenderer) sdlRenderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (!sdlRenderer) sdlRenderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!sdlRenderer) {
        std::fprintf(stderr, "sdl: cannot make a renderer: %s\n", SDL_GetError());
        SDL_DestroyWindow(window);
        SDL_Quit();
        return 1;
    }
    // The game lays out for the window's size, and again whenever the player resizes it;
    // pointer positions come back in these logical pixels. A replayed or recorded battle keeps
    // its first size, letterboxed in the window, so its pointer positions stay in line with
    // the layout they were taken in.
    const bool fixedLayout = opt.feed || opt.observer;
    int layoutW = opt.windowW, layoutH = opt.windowH;
    SDL_RenderSetLogicalSize(sdlRenderer, layoutW, layoutH);
    world.screenWidth = layoutW;
    world.screenHeight = layoutH;
    auto followWindow = [&] {
        int w = 0, h = 0;
        if (fixedLayout || SDL_GetRendererOutputSize(sdlRenderer, &w, &h) != 0 || w <= 0 ||
            h <= 0 || (w == layoutW && h == layoutH))
            return;
        layoutW = w;
        layoutH = h;
        SDL_RenderSetLogicalSize(sdlRenderer, layoutW, layoutH);
        world.screenWidth = layoutW;
        world.screenHeight = layoutH;
    };
    world.platform.openURL = [](const std::string& url) { return SDL_OpenURL(url.c_str()) == 0; };

    SDL_RendererInfo info{};
    SDL_GetRendererInfo(sdlRenderer, &info);
    st.vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    auto displayRefresh = [window] {
        SDL_DisplayMode mode{};
        int display = SDL_GetWindowDisplayIndex(window);
        return display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 ? mode.refresh_rate
                                                                              : 0;
    };

    {
        // Asked while the renderer's context is the current one (it is the only one).
        Presenter presenter(sdlRenderer);
        // Rectangles copied to the window wait for no vertical blank; the pacer sleeps.
        if (!presenter.waitsForDisplay()) st.vsync = false;
        st.present = presenter.how();
        Renderer renderer(sdlRenderer, opt.contentDir, presenter.output());
        FramePacer pacer;
        int refresh = displayRefresh();
        bool mustPresent = true;  // the window's pixels were lost or never drawn
        SdlSound sound(opt.contentDir);
        Pointer ptr;
        bool unseen = false, swallowing = false;  // see dropUnseenInput
        bool textInput = false;
        SDL_StopTextInput();
        const double freq = double(SDL_GetPerformanceFrequency());
        uint64_t last = SDL_GetPerformanceCounter();
        bool running = true;

        while (running && !world.platform.quitRequested) {
            engine::Input in;
            bool screenshot = false;
            SDL_Event ev;
            while (SDL_PollEvent(&ev)) {
                if (ev.type == SDL_KEYDOWN && ev.key.keysym.sym == SDLK_F12) {
                    if (!ev.key.repeat) {
                        in.keysPressed.push_back("f12");
                        screenshot = true;
                    }
                    continue;
                }
                if (readEvent(ev, ptr, in, float(layoutW), float(layoutH))) continue;
                switch (ev.type) {
                    case SDL_QUIT:
                        running = false;
                        break;
                    case SDL_MOUSEWHEEL: {
                        if (ev.wheel.which == SDL_TOUCH_MOUSEID) break;
                        float notches = ev.wheel.preciseY;
                        if (ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
                        // It scrolls what is under the mouse, where the last motion (in
                        // logical pixels) left the pointer.
                        in.wheel += notches;
                        break;
                    }
                    case SDL_WINDOWEVENT:
                        switch (ev.window.event) {
                            case SDL_WINDOWEVENT_SIZE_CHANGED:
                                followWindow();
                                renderer.forgetPixels();  // a new back buffer
                                presenter.resized();
                                mustPresent = true;
                                break;
                            case SDL_WINDOWEVENT_EXPOSED:
                            case SDL_WINDOWEVENT_SHOWN:
                            case SDL_WINDOWEVENT_RESTORED:
                                mustPresent = true;
                                break;
                            case SDL_WINDOWEVENT_MOVED:
                            case SDL_WINDOWEVENT_DISPLAY_CHANGED:
                                refresh = displayRefresh();
                                break;
                            default:
                                break;
                        }
                        break;
                    default:
                        break;
                }
            }
            if (!running) break;
            endFrameInput(ptr, in);
            dropUnseenInput(in, unseen, swallowing);

            uint64_t now = SDL_GetPerformanceCounter();
            float dt = std::clamp(float(double(now - last) / freq), 0.0f, 0.1f);
            last = now;
            if (opt.feed) {
                engine::Input fed;
                if (!opt.feed(fed, dt)) break;
                in = std::move(fed);
                screenshot = false;
            }
            if (opt.observer) opt.observer->beforeFrame(world, in, dt);
            world.step(in, dt);
            if (opt.observer) opt.observer->afterFrame(world);
            sound.play(world, world.takeSounds());

            bool wantText = world.focusedInput != nullptr;
            if (wantText != textInput) {
                textInput = wantText;
                if (textInput)
                    SDL_StartTextInput();
                else
                    SDL_StopTextInput();
            }

            ++st.frames;
            // A window nobody can see draws nothing; the game goes on.
            const bool visible =
                (SDL_GetWindowFlags(window) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) == 0;
            bool presented = false;
            if (visible) {
                ++st.drawn;
                // A screenshot takes the scene as it stands, drawn whole at once.
                renderer.spreadSceneStart = !screenshot;
                bool changed = renderer.prepare(world);
                unseen = renderer.lastFrame().held;
                if (changed || mustPresent || screenshot) {
                    renderer.compose();
                    if (screenshot) {
                        // Read the whole output, letterbox bars included, before it is
                        // presented.
                        SDL_RenderSetLogicalSize(sdlRenderer, 0, 0);
                        std::string path = nextScreenshotPath(world);
                        std::string why = renderer.savePng(path);
                        SDL_RenderSetLogicalSize(sdlRenderer, layoutW, layoutH);
                        world.log.write(why.empty() ? "screenshot: " + path : "screenshot: " + why);
                    }
                    presenter.present(renderer, mustPresent || screenshot);
                    ++st.presented;
                    presented = true;
                    mustPresent = false;
                }
            } else {
                mustPresent = true;
            }
            const int fps =
                paceFps(world.time.targetFrameRate, world.presentation.frameCap, refresh);
            pacer.wait(fps, presented && vsyncPaces(st.vsync, fps, refresh));
        }
        if (textInput) SDL_StopTextInput();
    }
    SDL_DestroyRenderer(sdlRenderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}

}  // namespace front
