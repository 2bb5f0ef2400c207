#include "front/sdl/SdlFront.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>

#include <fmt/core.h>

#include "engine/Platform.h"
#include "front/render/Renderer.h"
#include "front/sdl/SdlSound.h"

namespace front {

namespace {

// The first free screenshot-N.png in the data folder.
std::string nextScreenshotPath(const engine::World& world) {
    std::string dir = world.platform.dataFolder.empty() ? "." : world.platform.dataFolder;
    engine::makeFolders(dir);
    for (int i = 1;; ++i) {
        std::string p = fmt::format("{}/screenshot-{}.png", dir, i);
        if (!engine::fileExists(p)) return p;
    }
}

// Pointer state gathered from the events of one frame. Touch and mouse are one pointer;
// the mouse events SDL makes up from touches are ignored so a tap counts once.
struct Pointer {
    bool down = false, held = false, up = false;
    SDL_FingerID finger = 0;
    bool fingerActive = false;
    engine::Vec2 pos{0, 0};
};

}  // namespace

int runSdl(engine::World& world, const SdlOptions& opt) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "sdl: cannot start video: %s\n", SDL_GetError());
        return 1;
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");  // pixel art stays crisp
    SDL_Window* window =
        SDL_CreateWindow("Triad Tactics", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         opt.windowW, opt.windowH, SDL_WINDOW_RESIZABLE);
    if (!window) {
        std::fprintf(stderr, "sdl: cannot open a %dx%d window: %s\n", opt.windowW, opt.windowH,
                     SDL_GetError());
        SDL_Quit();
        return 1;
    }
    SDL_Renderer* sdlRenderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (!sdlRenderer) sdlRenderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!sdlRenderer) {
        std::fprintf(stderr, "sdl: cannot make a renderer: %s\n", SDL_GetError());
        SDL_DestroyWindow(window);
        SDL_Quit();
        return 1;
    }
    // The game lays out for the first window size; a resized window letterboxes it and
    // pointer positions come back in these logical pixels.
    SDL_RenderSetLogicalSize(sdlRenderer, opt.windowW, opt.windowH);
    world.screenWidth = opt.windowW;
    world.screenHeight = opt.windowH;
    world.platform.openURL = [](const std::string& url) { return SDL_OpenURL(url.c_str()) == 0; };

    {
        Renderer renderer(sdlRenderer, opt.contentDir);
        SdlSound sound(opt.contentDir);
        Pointer ptr;
        bool textInput = false;
        SDL_StopTextInput();
        const double freq = double(SDL_GetPerformanceFrequency());
        uint64_t last = SDL_GetPerformanceCounter();
        bool running = true;

        while (running && !world.platform.quitRequested) {
            uint64_t frameStart = SDL_GetPerformanceCounter();
            engine::Input in;
            bool screenshot = false;
            ptr.down = ptr.up = false;
            SDL_Event ev;
            while (SDL_PollEvent(&ev)) {
                switch (ev.type) {
                    case SDL_QUIT:
                        running = false;
                        break;
                    case SDL_MOUSEBUTTONDOWN:
                        if (ev.button.which == SDL_TOUCH_MOUSEID ||
                            ev.button.button != SDL_BUTTON_LEFT)
                            break;
                        ptr.pos = {float(ev.button.x), float(ev.button.y)};
                        ptr.down = ptr.held = true;
                        break;
                    case SDL_MOUSEBUTTONUP:
                        if (ev.button.which == SDL_TOUCH_MOUSEID ||
                            ev.button.button != SDL_BUTTON_LEFT)
                            break;
                        ptr.pos = {float(ev.button.x), float(ev.button.y)};
                        if (ptr.held) ptr.up = true;
                        ptr.held = false;
                        break;
                    case SDL_MOUSEMOTION:
                        if (ev.motion.which == SDL_TOUCH_MOUSEID) break;
                        ptr.pos = {float(ev.motion.x), float(ev.motion.y)};
                        break;
                    // Finger positions come normalised to the logical area.
                    case SDL_FINGERDOWN:
                        if (ptr.fingerActive) break;
                        ptr.fingerActive = true;
                        ptr.finger = ev.tfinger.fingerId;
                        ptr.pos = {ev.tfinger.x * float(opt.windowW),
                                   ev.tfinger.y * float(opt.windowH)};
                        ptr.down = ptr.held = true;
                        break;
                    case SDL_FINGERMOTION:
                        if (ptr.fingerActive && ev.tfinger.fingerId == ptr.finger)
                            ptr.pos = {ev.tfinger.x * float(opt.windowW),
                                       ev.tfinger.y * float(opt.windowH)};
                        break;
                    case SDL_FINGERUP:
                        if (!ptr.fingerActive || ev.tfinger.fingerId != ptr.finger) break;
                        ptr.fingerActive = false;
                        ptr.pos = {ev.tfinger.x * float(opt.windowW),
                                   ev.tfinger.y * float(opt.windowH)};
                        ptr.up = true;
                        ptr.held = false;
                        break;
                    case SDL_KEYDOWN:
                        switch (ev.key.keysym.sym) {
                            case SDLK_ESCAPE:
                            case SDLK_AC_BACK:
                                in.keysPressed.push_back("escape");
                                break;
                            case SDLK_F12:
                                if (!ev.key.repeat) {
                                    in.keysPressed.push_back("f12");
                                    screenshot = true;
                                }
                                break;
                            case SDLK_BACKSPACE:
                                in.keysPressed.push_back("backspace");
                                break;
                            case SDLK_RETURN:
                            case SDLK_KP_ENTER:
                                in.keysPressed.push_back("return");
                                break;
                            default:
                                break;
                        }
                        break;
                    case SDL_TEXTINPUT:
                        in.textTyped += ev.text.text;
                        break;
                    default:
                        break;
                }
            }
            if (!running) break;
            in.pointerDown = ptr.down;
            in.pointerUp = ptr.up;
            // A press and release inside one frame still counts as held for that frame.
            in.pointerHeld = ptr.held || ptr.down;
            in.pointer = ptr.pos;

            uint64_t now = SDL_GetPerformanceCounter();
            float dt = std::clamp(float(double(now - last) / freq), 0.0f, 0.1f);
            last = now;
            world.step(in, dt);
            sound.play(world, world.takeSounds());

            bool wantText = world.focusedInput != nullptr;
            if (wantText != textInput) {
                textInput = wantText;
                if (textInput)
                    SDL_StartTextInput();
                else
                    SDL_StopTextInput();
            }

            renderer.draw(world);
            if (screenshot) {
                // Read the whole output, letterbox bars included, before it is presented.
                SDL_RenderSetLogicalSize(sdlRenderer, 0, 0);
                std::string path = nextScreenshotPath(world);
                std::string why = renderer.savePng(path);
                SDL_RenderSetLogicalSize(sdlRenderer, opt.windowW, opt.windowH);
                world.log.write(why.empty() ? "screenshot: " + path : "screenshot: " + why);
            }
            SDL_RenderPresent(sdlRenderer);

            int fps = world.time.targetFrameRate > 0
                          ? std::clamp(world.time.targetFrameRate, 30, 300)
                          : 60;
            double spent = double(SDL_GetPerformanceCounter() - frameStart) / freq;
            double left = 1.0 / fps - spent;
            if (left > 0.001) SDL_Delay(uint32_t(left * 1000));
        }
        if (textInput) SDL_StopTextInput();
    }
    SDL_DestroyRenderer(sdlRenderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}

}  // namespace front
