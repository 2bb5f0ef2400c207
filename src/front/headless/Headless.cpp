/*
 * Turns script lines into world steps and reports the outcome as an exit code. runHeadless
 * prepares the world and the input stream, then alternates between ScriptRunner::run, which
 * carries out one line and queues the frames it needs, and runQueuedFrame, which steps the world
 * until the queue is empty. That order matters, since a line's lookups read the world as it
 * stands. The pointer position is kept between lines, so a later frame reuses the last place a
 * tap, drag or wheel put it. Failures travel as exceptions: a ScriptError means a bad line,
 * another exception a failure while running it.
 */
#include "front/headless/Headless.h"
#include "front/headless/Script.h"

#include <SDL.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <vector>

#include <fmt/core.h>

#include "engine/Camera.h"
#include "engine/Platform.h"
#include "engine/Ui.h"
#include "front/render/Png.h"
#include "front/render/Renderer.h"

namespace front {

namespace {

std::string trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r\n");
    if (a == std::string::npos) return "";
    size_t b = s.find_last_not_of(" \t\r\n");
    return s.substr(a, b - a + 1);
}

}  // namespace

// fps must be above zero, as the step is its inverse: 60 gives about 0.0167 seconds a frame.
// runHeadless checks it before making a runner.
ScriptRunner::ScriptRunner(engine::World& world, std::string contentDir, int fps, std::ostream& out)
    : m_world(world),
      m_contentDir(std::move(contentDir)),
      m_fps(fps),
      m_out(out),
      m_dt(1.0f / float(fps)) {}

// Defined here because the header only forward-declares Offscreen and Renderer, and unique_ptr
// needs the complete types to delete them.
ScriptRunner::~ScriptRunner() = default;

void ScriptRunner::run(const std::string& line) {
    using K = ScriptCommand::Kind;
    // Parsing comes first, so a malformed line throws before anything in the world is touched.
    const ScriptCommand c = parseScriptLine(line, m_fps);
    switch (c.kind) {
        case K::None:
            return;
        case K::Wait:
        case K::Frames:
            // A count of 0 queues nothing, so wait 0 is accepted and takes no frame.
            frame({}, c.frames);
            return;
        case K::Click: {
            // An empty string means the click was accepted; otherwise it is the reason, and the
            // throw comes before a frame is queued.
            std::string why = m_world.click(c.name);
            if (!why.empty()) throw ScriptError(fmt::format("click {}: {}", c.name, why));
            frame({});  // the click is pressed at the start of this frame
            return;
        }
        case K::Tap:
            tap(onScreen("tap", c.x, c.y, c.xText, c.yText), 1);
            return;
        case K::Hold:
            tap(onScreen("hold", c.x, c.y, c.xText, c.yText), c.frames);
            return;
        case K::Drag: {
            engine::Vec2 from = onScreen("drag", c.x, c.y, c.xText, c.yText);
            engine::Vec2 to = onScreen("drag", c.x2, c.y2, c.x2Text, c.y2Text);
            drag(from, to, c.frames);
            return;
        }
        case K::Wheel: {
            // The pointer stays here for later frames; the wheel turn itself lasts one frame.
            m_pointer = onScreen("wheel", c.x, c.y, c.xText, c.yText);
            engine::Input in;
            in.wheel = c.wheel;
            frame(in);
            return;
        }
        case K::Tile:
            tile(c);
            return;
        case K::Type: {
            engine::Object* o = m_world.find(c.name);
            engine::InputField* f = o ? o->get<engine::InputField>() : nullptr;
            if (!f)
                throw ScriptError(
                    fmt::format("type {}: no active input field is named {}", c.name, c.name));
            // The text is set at once, and no frame is queued for it.
            f->setText(c.text);
            return;
        }
        case K::Key:
            key(c.name);
            return;
        case K::Seed:
            m_world.random.reseed(c.seed);
            return;
        case K::Dump: {
            // Names and texts may hold any bytes (a typed text, a foreign save's name): what is
            // not UTF-8 is written as U+FFFD rather than stopping the run.
            std::string text =
                dumpWorld(m_world).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
            if (c.name.empty()) {
                m_out << text << '\n';
                m_out.flush();
            } else {
                std::ofstream f(c.name, std::ios::binary | std::ios::trunc);
                if (f) f << text << '\n';
                if (!f) throw ScriptError(fmt::format("dump: cannot write {}", c.name));
            }
            return;
        }
        case K::Screenshot: {
            std::string why = screenshot(c.name);
            if (!why.empty()) throw ScriptError("screenshot: " + why);
            return;
        }
        case K::Service: {
            // The hook is looked up at each use and answers with an empty string when it accepts
            // the command. No frame is queued here, unlike for ads.
            auto hook = m_world.scriptHooks.find("service");
            std::string why = hook == m_world.scriptHooks.end()
                                  ? "this run has no games service that a script drives"
                                  : hook->second(c.args);
            // args[0] exists because the parser refuses a service line with no word after the
            // command.
            if (!why.empty()) throw ScriptError(fmt::format("service {}: {}", c.args[0], why));
            return;
        }
        case K::Ads: {
            auto hook = m_world.scriptHooks.find("ads");
            std::string why = hook == m_world.scriptHooks.end()
                                  ? "ads: this run has no advertising client that a script drives"
                                  : hook->second(c.args);
            if (!why.empty()) throw ScriptError(why);
            // What the command raises reaches the game the way a client's events do, in the
            // next frame, so the next line sees its result.
            frame({});
            return;
        }
    }
}

// The queued input takes its position from m_pointer, so callers set that first and leave
// in.pointer alone. Counts of zero or less are dropped, which lets tap pass n - 1 without a check.
void ScriptRunner::frame(engine::Input in, long long count) {
    if (count <= 0) return;
    in.pointer = m_pointer;
    m_queue.push_back({std::move(in), count});
}

// The front entry is stepped once per call and leaves the queue when its count runs out: an entry
// of 3 takes three calls. After a quit request the remaining entries stay queued but are not
// played.
bool ScriptRunner::runQueuedFrame() {
    if (m_queue.empty() || quit()) return false;
    // A reference, so the entry must stay in the queue until the step is done with its input and
    // the count is lowered.
    Queued& q = m_queue.front();
    if (observer) observer->beforeFrame(m_world, q.input, m_dt);
    m_world.step(q.input, m_dt);
    if (observer) observer->afterFrame(m_world);
    if (--q.count == 0) m_queue.pop_front();
    return true;
}

void ScriptRunner::drain() {
    while (runQueuedFrame()) {
    }
}

engine::Vec2 ScriptRunner::onScreen(const char* cmd, float x, float y, const std::string& xText,
                                    const std::string& yText) {
    // The limits are half open: a width of 1080 accepts x from 0 up to but not including 1080. The
    // message quotes the words as the script wrote them, not the parsed floats.
    if (x < 0 || y < 0 || x >= float(m_world.screenWidth) || y >= float(m_world.screenHeight))
        throw ScriptError(fmt::format("{}: ({}, {}) is off the {}x{} screen", cmd, xText, yText,
                                      m_world.screenWidth, m_world.screenHeight));
    return {x, y};
}

// Pointer down in the first frame, held for n frames, up in the frame after. The held frames
// are one entry of the queue, however many.
void ScriptRunner::tap(engine::Vec2 p, long long n) {
    m_pointer = p;
    engine::Input down;
    down.pointerDown = true;
    down.pointerHeld = true;
    frame(down);
    engine::Input held;
    held.pointerHeld = true;
    // With n of 1 this queues nothing, leaving down and up; hold with 10 gives one down, nine held
    // and one up, 11 frames.
    frame(held, n - 1);
    engine::Input up;
    up.pointerUp = true;
    frame(up);
}

// Pointer down at `from`, held while it moves to `to` in n even steps, up there in the frame
// after.
void ScriptRunner::drag(engine::Vec2 from, engine::Vec2 to, long long n) {
    m_pointer = from;
    engine::Input down;
    down.pointerDown = down.pointerHeld = true;
    frame(down);
    for (long long i = 1; i <= n; ++i) {
        // Each step has its own position and so its own queue entry, where a hold needs just one.
        // From x 0 to 100 with n of 4 the steps are at 25, 50, 75 and 100; with down and up that
        // makes 6 frames. The up frame reuses the last position.
        m_pointer = from + (to - from) * (float(i) / float(n));
        engine::Input held;
        held.pointerHeld = true;
        frame(held);
    }
    engine::Input up;
    up.pointerUp = true;
    frame(up);
}

// Finds the tile object by a name built from the two numbers, projects its position through the
// main camera and taps there. The lookup uses the world as it is now, while the tap plays later
// from the queue.
void ScriptRunner::tile(const ScriptCommand& c) {
    const std::string &cs = c.xText, &rs = c.yText;
    std::string name = "Tile_" + engine::shortFloat(c.x) + engine::shortFloat(c.y);
    engine::Object* o = m_world.find(name);
    if (!o) throw ScriptError(fmt::format("tile {} {}: no active tile is named {}", cs, rs, name));
    engine::Camera* cam = m_world.mainCamera();
    if (!cam) throw ScriptError(fmt::format("tile {} {}: there is no main camera", cs, rs));
    engine::Vec3 s = cam->worldToScreenPoint(o->position());
    // The same limits as onScreen, plus z, so that a point not in front of the camera is refused
    // even if its x and y fit.
    if (s.z <= 0 || s.x < 0 || s.y < 0 || s.x >= float(m_world.screenWidth) ||
        s.y >= float(m_world.screenHeight))
        throw ScriptError(fmt::format("tile {} {}: {} is not on screen", cs, rs, name));
    tap({s.x, s.y}, 1);
}

void ScriptRunner::key(const std::string& name) {
    engine::Input in;
    in.keysPressed.push_back(name);
    frame(in);
    if (name == "f12") {
        drain();  // the picture is of the frame the key was pressed in
        // As in the window: the frame goes into the data folder under the next free number.
        std::string dir = m_world.platform.dataFolder.empty() ? "." : m_world.platform.dataFolder;
        engine::makeFolders(dir);
        std::string path;
        // Takes the lowest free number: with 1 and 2 present the picture becomes screenshot-3.png.
        for (int i = 1;; ++i) {
            path = fmt::format("{}/screenshot-{}.png", dir, i);
            if (!engine::fileExists(path)) break;
        }
        // A failure here goes to the log and the script carries on, whereas the screenshot command
        // throws.
        std::string why = screenshot(path);
        m_world.log.write(why.empty() ? "screenshot: " + path : "screenshot: " + why);
    }
}

// Draws the world as it stands and writes it to path; returns an empty string on success, else the
// reason. The offscreen surface and renderer are made on first use and kept, so their size is the
// screen size at that moment.
std::string ScriptRunner::screenshot(const std::string& path) {
    if (!m_offscreen) {
        m_offscreen = std::make_unique<Offscreen>(m_world.screenWidth, m_world.screenHeight);
        if (!m_offscreen->renderer()) {
            // Dropped again so that a later screenshot tries afresh instead of finding an
            // offscreen without a renderer.
            m_offscreen.reset();
            return fmt::format("cannot make an offscreen renderer: {}", SDL_GetError());
        }
        // Built on the SDL renderer that m_offscreen hands out. m_renderer is declared after
        // m_offscreen in the class, so it is destroyed before it.
        m_renderer =
            std::make_unique<Renderer>(m_offscreen->renderer(), m_contentDir, Output::Kept);
    }
    m_renderer->draw(m_world);
    // The offscreen surface holds the frame itself; no read back is needed.
    return writePng(path, m_offscreen->surface());
}

// Besides 0 and 2, returns 1 when an exception other than ScriptError comes out of a line or its
// frames. Bad options and a script file that cannot be opened also give 2, before a line is read.
int runHeadless(engine::World& world, const HeadlessOptions& opt) {
    std::ostream& out = opt.out ? *opt.out : std::cout;
    std::ostream& err = opt.err ? *opt.err : std::cerr;
    if (opt.fps <= 0) {
        err << "headless: fps must be positive, not " << opt.fps << '\n';
        return 2;
    }
    if (opt.screenW <= 0 || opt.screenH <= 0) {
        err << "headless: the screen must have a size, not " << opt.screenW << 'x' << opt.screenH
            << '\n';
        return 2;
    }
    world.screenWidth = opt.screenW;
    world.screenHeight = opt.screenH;
    // A test run opens no browser: the address asked for goes to the log, for the dump.
    if (!world.platform.openURL)
        world.platform.openURL = [&world](const std::string& address) {
            world.log.write("open address: " + address);
            return true;
        };

    std::ifstream file;
    std::istream* in = opt.in ? opt.in : &std::cin;
    if (opt.scriptPath != "-") {
        file.open(opt.scriptPath);
        if (!file) {
            err << "script: cannot open " << opt.scriptPath << '\n';
            return 2;
        }
        in = &file;
    }

    ScriptRunner runner(world, opt.contentDir, opt.fps, out);
    runner.observer = opt.observer;
    int lineNo = 0;
    // Quit is tested before reading, so lines after the one that ended the game are left unread.
    for (std::string line; !runner.quit() && std::getline(*in, line);) {
        ++lineNo;
        try {
            runner.run(line);
            // Silent: the dump keeps its own record of the sounds.
            while (runner.runQueuedFrame()) world.takeSounds();
        } catch (const ScriptError& e) {
            // Dumps are flushed first, so that they come before the error where both streams share
            // a terminal.
            out.flush();
            err << "script:" << lineNo << ": " << e.what() << '\n';
            err.flush();
            return 2;
        } catch (const std::exception& e) {
            // The game itself failed while running this line.
            out.flush();
            err << "script:" << lineNo << ": while running \"" << trim(line) << "\": " << e.what()
                << '\n';
            err.flush();
            return 1;
        }
    }
    out.flush();
    return 0;
}

}  // namespace front
