#include "front/web/WebFront.h"

#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <fmt/core.h>
#include <nlohmann/json.hpp>

#include "engine/Camera.h"
#include "front/headless/Script.h"
#include "front/render/Renderer.h"
#include "front/sdl/SdlInput.h"
#include "front/sdl/SdlSound.h"

// web/library.js
extern "C" void triad_page_event(const char* what, const char* text);
extern "C" bool triad_open_url(const char* url);
extern "C" bool triad_canvas_keeps();

namespace front {

namespace {

// How long the frames of one scene took: world step and drawing, not the wait for the next
// animation frame.
struct SceneTimes {
    long frames = 0;
    double totalMs = 0, maxMs = 0;
    double stepMs = 0, drawMs = 0;  // the two parts of totalMs
    std::vector<double> samples;    // the last frames, for the median and the percentiles
};

struct Script {
    std::vector<std::string> lines;
    size_t next = 0;
    int speed = 1;      // frames per animation frame
    bool hold = false;  // the world waits for the next script when this one ends
    std::unique_ptr<ScriptRunner> runner;
    std::ostringstream out;
};

// The canvas's pixels and the game's screen inside them.
struct Screen {
    int pixelW = 0, pixelH = 0;  // the canvas's backing store
    int gameW = 0, gameH = 0;    // what the game lays out for, centred in it
    int textPixels = 11;         // the least text size, in pixels
    bool operator==(const Screen&) const = default;
};

struct Web {
    engine::World* world = nullptr;
    WebOptions opt;
    Screen screen;
    SDL_Window* window = nullptr;
    SDL_Renderer* sdlRenderer = nullptr;
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<SdlSound> sound;
    std::unique_ptr<Script> script;
    Pointer pointer;
    bool textInput = false;
    double last = 0;
    std::string shownScene, shownLanguage;
    float shownTextScale = 0;
    std::map<std::string, SceneTimes> times;
    std::map<std::string, SceneTimes> kindTimes;  // by the kind of frame, when told
    bool ended = false;
    bool held = false;  // between scripts of a page that drives the game step by step
    bool paused = false;       // the page is hidden: no time passes, nothing is drawn
    bool mustPresent = true;   // the canvas was cleared (resized): the next frame is sent whole
    std::vector<std::string> toPreload;  // pictures still to load during the splash
};

// The content's pictures, to be loaded a few a frame while the splash shows, so the menu's
// first frame does not wait for them.
std::vector<std::string> contentPictures(const std::string& contentDir) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(contentDir + "/sprites", ec))
        if (e.path().extension() == ".png") names.push_back(e.path().stem().string());
    std::sort(names.rbegin(), names.rend());  // taken from the back: in name order
    return names;
}

Web* g_web = nullptr;

void tellPage(const char* what, const std::string& text) {
    triad_page_event(what, text.c_str());
}

// A phone's canvas at three device pixels per CSS pixel is 1170x2532 pixels; a large monitor's
// window could be four times that, and every layer the renderer keeps is as big again.
constexpr double kMaxPixels = 2560.0 * 1600.0;
// The canvas's pixels for its size on the page at the device's pixel ratio (capped by
// kMaxPixels). The game lays out for any shape (a landscape page gets a portrait column in
// its middle, the world drawn at its sides), so its screen is the whole canvas.
Screen measureScreen() {
    double cssW = 0, cssH = 0;
    emscripten_get_element_css_size("#canvas", &cssW, &cssH);
    cssW = std::max(1.0, cssW);
    cssH = std::max(1.0, cssH);
    double ratio = std::max(1.0, emscripten_get_device_pixel_ratio());
    double w = cssW * ratio, h = cssH * ratio;
    if (w * h > kMaxPixels) {
        double k = std::sqrt(kMaxPixels / (w * h));
        w *= k;
        h *= k;
    }
    Screen s;
    s.pixelW = s.gameW = std::max(1, int(std::lround(w)));
    s.pixelH = s.gameH = std::max(1, int(std::lround(h)));
    // Text no smaller than 11 CSS pixels.
    s.textPixels = std::max(11, int(std::lround(11 * h / cssH)));
    return s;
}

// Sizes the canvas's backing store and the game's screen to `s`. SDL sizes the canvas to the
// window (the page's style sizes it on the page), and the renderer's logical size, the game's
// screen, draws it at one pixel per pixel and hands pointer positions in its pixels.
void applyScreen(Web& w, const Screen& s) {
    if (s == w.screen) return;
    if (s.pixelW != w.screen.pixelW || s.pixelH != w.screen.pixelH)
        SDL_SetWindowSize(w.window, s.pixelW, s.pixelH);
    SDL_RenderSetLogicalSize(w.sdlRenderer, s.gameW, s.gameH);
    w.world->screenWidth = s.gameW;
    w.world->screenHeight = s.gameH;
    w.screen = s;
    w.mustPresent = true;
    if (w.renderer) {
        w.renderer->forgetPixels();  // a canvas resized is cleared
        w.renderer->minTextPixels = s.textPixels;
    }
    tellPage("screen", fmt::format("{}x{} {}x{}", s.gameW, s.gameH, s.pixelW, s.pixelH));
}

// Pointer and keys of one animation frame. SDL hands both in the game's own coordinates,
// letterbox taken off.
engine::Input readInput(Web& w) {
    engine::Input in;
    SDL_Event ev;
    while (SDL_PollEvent(&ev))
        readEvent(ev, w.pointer, in, float(w.screen.gameW), float(w.screen.gameH));
    endFrameInput(w.pointer, in);
    return in;
}

void sendDumps(Script& s) {
    std::string text = s.out.str();
    if (text.empty()) return;
    s.out.str("");
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) tellPage("dump", line);
}

void endScript(Web& w, const std::string& error) {
    sendDumps(*w.script);
    w.held = w.script->hold;
    w.script.reset();
    tellPage("scriptEnded", error);
}

// Plays up to `speed` frames of the script, reading its lines as the frames before them end.
void scriptFrames(Web& w) {
    Script& s = *w.script;
    int left = s.speed;
    try {
        for (;;) {
            if (s.runner->framesQueued()) {
                if (left == 0) return;
                s.runner->runQueuedFrame();
                if (w.sound) w.sound->play(*w.world, w.world->takeSounds());
                --left;
                continue;
            }
            if (s.runner->quit() || s.next >= s.lines.size()) {
                endScript(w, "");
                return;
            }
            ++s.next;
            try {
                s.runner->run(s.lines[s.next - 1]);
            } catch (const ScriptError& e) {
                endScript(w, fmt::format("script:{}: {}", s.next, e.what()));
                return;
            }
            sendDumps(s);
        }
    } catch (const std::exception& e) {
        // The game itself failed while playing this line: the script ends, then the game.
        endScript(w, fmt::format("script:{}: while running \"{}\": {}", s.next, s.lines[s.next - 1],
                                 e.what()));
        throw;
    }
}

void record(std::map<std::string, SceneTimes>& times, const std::string& key, double step,
            double draw) {
    SceneTimes& t = times[key];
    double ms = step + draw;
    t.stepMs += step;
    t.drawMs += draw;
    ++t.frames;
    t.totalMs += ms;
    t.maxMs = std::max(t.maxMs, ms);
    if (t.samples.size() >= 4096) t.samples.erase(t.samples.begin(), t.samples.begin() + 2048);
    t.samples.push_back(ms);
}

// Frames, mean, median, p95, p99 and max in ms, and the means of the world's step and of the
// drawing, of each entry; with `all`, one more entry of every frame together.
nlohmann::json timesJson(const std::map<std::string, SceneTimes>& times, bool all) {
    nlohmann::json j = nlohmann::json::object();
    auto entry = [](const SceneTimes& t) {
        std::vector<double> v = t.samples;
        std::sort(v.begin(), v.end());
        auto at = [&](double q) { return v.empty() ? 0.0 : v[size_t(q * (v.size() - 1))]; };
        return nlohmann::json{{"frames", t.frames},
                              {"meanMs", t.frames ? t.totalMs / double(t.frames) : 0.0},
                              {"stepMeanMs", t.frames ? t.stepMs / double(t.frames) : 0.0},
                              {"drawMeanMs", t.frames ? t.drawMs / double(t.frames) : 0.0},
                              {"medianMs", at(0.5)},
                              {"p95Ms", at(0.95)},
                              {"p99Ms", at(0.99)},
                              {"maxMs", t.maxMs}};
    };
    SceneTimes sum;
    for (const auto& [key, t] : times) {
        j[key] = entry(t);
        sum.frames += t.frames;
        sum.totalMs += t.totalMs;
        sum.stepMs += t.stepMs;
        sum.drawMs += t.drawMs;
        sum.maxMs = std::max(sum.maxMs, t.maxMs);
        sum.samples.insert(sum.samples.end(), t.samples.begin(), t.samples.end());
    }
    if (all) j["all"] = entry(sum);
    return j;
}

void playFrame();

// A failure inside the game (a handler, a sequence) ends it with what failed, as main does.
void frame() {
    try {
        playFrame();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "triad: %s\n", e.what());
        g_web->ended = true;
        emscripten_cancel_main_loop();
        tellPage("failed", e.what());
    }
}

void playFrame() {
    Web& w = *g_web;
    engine::World& world = *w.world;
    if (w.ended) return;
    applyScreen(w, measureScreen());
    engine::Input in = readInput(w);
    double start = emscripten_get_now();
    const uint64_t framesBefore = world.time.frameCount;
    if (w.paused && !w.script) {
        // Hidden: the last picture stays, and the time is taken up again where it stopped.
        w.last = start;
        return;
    }
    if (w.script) {
        // The player's touches wait until the script is done, so it replays exactly.
        scriptFrames(w);
    } else if (w.held) {
        // Like the headless front end between two commands: no time passes.
    } else {
        float dt = std::clamp(float((start - w.last) / 1000.0), 0.0f, 0.1f);
        world.step(in, dt);
        if (w.sound) w.sound->play(world, world.takeSounds());
    }
    w.last = start;

    bool wantText = world.focusedInput != nullptr;
    if (wantText != w.textInput) {
        w.textInput = wantText;
        if (w.textInput)
            SDL_StartTextInput();
        else
            SDL_StopTextInput();
    }
    double drawStart = emscripten_get_now();
    // A canvas that is not drawn on in a frame keeps showing its last picture.
    if (w.renderer->prepare(world) || w.mustPresent) {
        w.renderer->compose();
        SDL_RenderPresent(w.sdlRenderer);
        w.mustPresent = false;
    }
    if (world.activeScene() == "SPLASH") {
        for (int i = 0; i < 4 && !w.toPreload.empty(); ++i) {
            w.renderer->preload(world, w.toPreload.back());
            w.toPreload.pop_back();
        }
    } else {
        w.toPreload.clear();
    }
    // The mixer comes after the first picture, which it would delay, and after the splash and
    // the menu's first frame: a frame of the splash that takes longer than the world's step
    // of 0.1 s at most makes the splash longer. The sounds of the frames before it wait in the
    // world, and the browser keeps audio silent until a touch anyway.
    if (!w.sound && world.activeScene() != "SPLASH" && w.shownScene != "SPLASH")
        w.sound = std::make_unique<SdlSound>(w.opt.contentDir);
    const std::string& scene = world.activeScene();
    const double drawEnd = emscripten_get_now();
    record(w.times, scene, drawStart - start, drawEnd - drawStart);
    // A kind is a frame's: only an animation frame that ran one step of the world has one.
    if (w.opt.frameKind && world.time.frameCount == framesBefore + 1)
        record(w.kindTimes, w.opt.frameKind(world), drawStart - start, drawEnd - drawStart);
    if (scene != w.shownScene) {
        w.shownScene = scene;
        tellPage("scene", scene);
    }
    if (w.opt.language) {
        std::string language = w.opt.language();
        if (language != w.shownLanguage) {
            w.shownLanguage = language;
            tellPage("language", language);
        }
    }
    // The page's own texts (the install offer) follow the player's text size.
    if (world.presentation.textScale != w.shownTextScale) {
        w.shownTextScale = world.presentation.textScale;
        tellPage("textScale", fmt::format("{}", w.shownTextScale));
    }
    if (world.platform.quitRequested) {
        // A page cannot close itself; it says the game is over instead.
        w.ended = true;
        emscripten_cancel_main_loop();
        tellPage("quit", "");
    }
}

}  // namespace

int runWeb(engine::World& world, const WebOptions& opt) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "web: cannot start video: %s\n", SDL_GetError());
        return 1;
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");  // pixel art stays crisp
    // The window is the canvas's backing store, in device pixels, sized by applyScreen; the
    // page's style sizes the canvas on the page.
    const Screen first = measureScreen();
    SDL_Window* window =
        SDL_CreateWindow("Triad Tactics", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                         first.pixelW, first.pixelH, 0);
    if (!window) {
        std::fprintf(stderr, "web: cannot use the canvas: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Renderer* r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (!r) {
        // No WebGL: the software renderer copies each frame to the canvas.
        std::fprintf(stderr, "web: no WebGL (%s); drawing in software\n", SDL_GetError());
        r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!r) {
        std::fprintf(stderr, "web: cannot draw on the canvas: %s\n", SDL_GetError());
        return 1;
    }
    world.platform.openURL = [](const std::string& url) { return triad_open_url(url.c_str()); };

    static Web web;
    web.world = &world;
    web.opt = opt;
    web.window = window;
    web.sdlRenderer = r;
    // A canvas that keeps its pixels takes only what changed in a frame.
    web.renderer = std::make_unique<Renderer>(
        r, opt.contentDir, triad_canvas_keeps() ? Output::Kept : Output::Presented);
    web.toPreload = contentPictures(opt.contentDir);
    web.last = emscripten_get_now();
    web.screen = Screen{first.pixelW, first.pixelH, 0, 0};
    g_web = &web;
    applyScreen(web, first);
    SDL_StopTextInput();
    tellPage("started", fmt::format("{}x{}", web.screen.gameW, web.screen.gameH));
    emscripten_set_main_loop(frame, 0, 0);
    return 0;
}

}  // namespace front

// The page's automation interface (web/page.js wraps these).
extern "C" {

// Starts a script (lines separated by newlines), played `speed` frames per animation frame.
// With `hold` the world waits when it ends, as a headless run does between two commands, until
// the next script or triad_play. Its dumps and its end reach the page as events; returns false
// while another script runs.
EMSCRIPTEN_KEEPALIVE bool triad_script(const char* text, int speed, bool hold) {
    using namespace front;
    if (!g_web || g_web->script || g_web->ended) return false;
    auto s = std::make_unique<Script>();
    std::istringstream in(text ? text : "");
    for (std::string line; std::getline(in, line);) s->lines.push_back(line);
    s->speed = std::clamp(speed, 1, 1000);
    s->hold = hold;
    s->runner = std::make_unique<ScriptRunner>(*g_web->world, g_web->opt.contentDir, 60, s->out);
    g_web->script = std::move(s);
    return true;
}

// The world runs on real time again, taking the player's touches.
EMSCRIPTEN_KEEPALIVE void triad_play() {
    if (front::g_web) front::g_web->held = false;
}

// The page is hidden (true) or shown again (false): while hidden no game time passes and
// nothing is drawn; a script given meanwhile still plays.
EMSCRIPTEN_KEEPALIVE void triad_pause(bool hidden) {
    if (!front::g_web) return;
    front::g_web->paused = hidden;
    front::g_web->mustPresent = true;
}

// Where the active object `name` is on the game's screen, in its pixels, as JSON {x, y, w, h}:
// a UI element's rectangle, or the point where a scene object's centre is drawn; "null" when
// there is no such object or it is off screen.
EMSCRIPTEN_KEEPALIVE const char* triad_locate(const char* name) {
    using namespace front;
    static std::string text;
    text = "null";
    engine::Object* o = g_web && name ? g_web->world->find(name) : nullptr;
    float scale = 0, canvasH = 0;
    if (o && o->canvasFrame(scale, canvasH)) {
        engine::ScreenRect r = o->screenRect();
        text = nlohmann::json{{"x", r.x}, {"y", r.y}, {"w", r.w}, {"h", r.h}}.dump();
    } else if (engine::Camera* cam = o ? g_web->world->mainCamera() : nullptr) {
        engine::Vec3 p = cam->worldToScreenPoint(o->position());
        if (p.z > 0) text = nlohmann::json{{"x", p.x}, {"y", p.y}, {"w", 0}, {"h", 0}}.dump();
    }
    return text.c_str();
}

// The frame times so far, per scene (timesJson). `reset` clears them afterwards.
EMSCRIPTEN_KEEPALIVE const char* triad_frame_times(bool reset) {
    using namespace front;
    static std::string text;
    if (!g_web) return "{}";
    text = timesJson(g_web->times, false).dump();
    if (reset) g_web->times.clear();
    return text.c_str();
}

// The same by the kind of frame (tools/FrameKinds.h: "idleBattle", "turnChange", ...) with
// "all", every frame of one step; `reset` clears them afterwards.
EMSCRIPTEN_KEEPALIVE const char* triad_frame_kinds(bool reset) {
    using namespace front;
    static std::string text;
    if (!g_web) return "{}";
    text = timesJson(g_web->kindTimes, true).dump();
    if (reset) g_web->kindTimes.clear();
    return text.c_str();
}
}
