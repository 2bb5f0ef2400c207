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

// A '#' at the start of a word begins a comment, so '#' inside a name or a colour stays.
std::string stripComment(const std::string& line) {
    for (size_t i = 0; i < line.size(); ++i)
        if (line[i] == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t'))
            return line.substr(0, i);
    return line;
}

std::vector<std::string> words(const std::string& s) {
    std::istringstream in(s);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

long long wholeNumber(const std::string& cmd, const std::string& what, const std::string& text) {
    errno = 0;
    char* end = nullptr;
    long long v = std::strtoll(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || errno == ERANGE)
        throw ScriptError(
            fmt::format("{}: {} must be a whole number, not \"{}\"", cmd, what, text));
    return v;
}

float number(const std::string& cmd, const std::string& what, const std::string& text) {
    errno = 0;
    char* end = nullptr;
    float v = std::strtof(text.c_str(), &end);
    if (text.empty() || *end != '\0' || errno == ERANGE || !std::isfinite(v))
        throw ScriptError(fmt::format("{}: {} must be a number, not \"{}\"", cmd, what, text));
    return v;
}

void expectArgs(const std::string& cmd, const std::vector<std::string>& w, size_t n,
                const char* usage) {
    if (w.size() - 1 != n)
        throw ScriptError(fmt::format("{} takes {} argument{} ({}), got {}", cmd, n,
                                      n == 1 ? "" : "s", usage, w.size() - 1));
}

}  // namespace

ScriptRunner::ScriptRunner(engine::World& world, std::string contentDir, int fps, std::ostream& out)
    : m_world(world),
      m_contentDir(std::move(contentDir)),
      m_fps(fps),
      m_out(out),
      m_dt(1.0f / float(fps)) {}

ScriptRunner::~ScriptRunner() = default;

void ScriptRunner::run(const std::string& rawLine) {
    std::string line = trim(rawLine);
    if (line.empty() || line[0] == '#') return;
    std::string cmd = line.substr(0, line.find_first_of(" \t"));
    // `type` keeps the rest of its line as typed, '#' included.
    std::string body = cmd == "type" ? line : trim(stripComment(line));
    std::vector<std::string> w = words(body);
    std::string rest = trim(body.substr(cmd.size()));

    if (cmd == "wait") {
        expectArgs(cmd, w, 1, "seconds");
        float s = number(cmd, "S", w[1]);
        if (s < 0) throw ScriptError(fmt::format("wait: S must not be negative, not {}", w[1]));
        frame({}, long(std::ceil(double(s) * m_fps - 1e-6)));
    } else if (cmd == "frames") {
        expectArgs(cmd, w, 1, "N");
        long long n = wholeNumber(cmd, "N", w[1]);
        if (n < 0) throw ScriptError(fmt::format("frames: N must not be negative, not {}", n));
        frame({}, long(n));
    } else if (cmd == "click") {
        if (rest.empty()) throw ScriptError("click takes the name of an object");
        std::string why = m_world.click(rest);
        if (!why.empty()) throw ScriptError(fmt::format("click {}: {}", rest, why));
        frame({});  // the click is pressed at the start of this frame
    } else if (cmd == "tap") {
        expectArgs(cmd, w, 2, "X Y");
        tap(onScreen(cmd, w[1], w[2]), 1);
    } else if (cmd == "hold") {
        expectArgs(cmd, w, 3, "X Y N");
        engine::Vec2 p = onScreen(cmd, w[1], w[2]);
        long long n = wholeNumber(cmd, "N", w[3]);
        if (n < 1) throw ScriptError(fmt::format("hold: N must be at least 1, not {}", n));
        tap(p, long(n));
    } else if (cmd == "drag") {
        expectArgs(cmd, w, 5, "X1 Y1 X2 Y2 N");
        engine::Vec2 from = onScreen(cmd, w[1], w[2]), to = onScreen(cmd, w[3], w[4]);
        long long n = wholeNumber(cmd, "N", w[5]);
        if (n < 1) throw ScriptError(fmt::format("drag: N must be at least 1, not {}", n));
        if (n > 100000) throw ScriptError(fmt::format("drag: N must be at most 100000, not {}", n));
        drag(from, to, long(n));
    } else if (cmd == "wheel") {
        expectArgs(cmd, w, 3, "X Y N");
        m_pointer = onScreen(cmd, w[1], w[2]);
        engine::Input in;
        in.wheel = number(cmd, "N", w[3]);
        frame(in);
    } else if (cmd == "tile") {
        expectArgs(cmd, w, 2, "C R");
        tile(w[1], w[2]);
    } else if (cmd == "type") {
        if (w.size() < 2) throw ScriptError("type takes the name of an input field and the text");
        std::string name = w[1];
        std::string text = line.substr(line.find(name, cmd.size()) + name.size());
        if (!text.empty() && (text[0] == ' ' || text[0] == '\t')) text.erase(0, 1);
        engine::Object* o = m_world.find(name);
        engine::InputField* f = o ? o->get<engine::InputField>() : nullptr;
        if (!f)
            throw ScriptError(
                fmt::format("type {}: no active input field is named {}", name, name));
        f->setText(text);
    } else if (cmd == "key") {
        expectArgs(cmd, w, 1, "NAME");
        key(w[1]);
    } else if (cmd == "seed") {
        expectArgs(cmd, w, 1, "N");
        long long n = wholeNumber(cmd, "N", w[1]);
        m_world.random.reseed(uint64_t(n));
    } else if (cmd == "dump") {
        std::string text = dumpWorld(m_world).dump();
        if (rest.empty()) {
            m_out << text << '\n';
            m_out.flush();
        } else {
            std::ofstream f(rest, std::ios::binary | std::ios::trunc);
            if (f) f << text << '\n';
            if (!f) throw ScriptError(fmt::format("dump: cannot write {}", rest));
        }
    } else if (cmd == "screenshot") {
        if (rest.empty()) throw ScriptError("screenshot takes the name of a PNG file");
        std::string why = screenshot(rest);
        if (!why.empty()) throw ScriptError("screenshot: " + why);
    } else {
        throw ScriptError(fmt::format("unknown command \"{}\"", cmd));
    }
}

void ScriptRunner::frame(engine::Input in, long count) {
    if (count <= 0) return;
    in.pointer = m_pointer;
    m_queue.push_back({std::move(in), count});
}

bool ScriptRunner::runQueuedFrame() {
    if (m_queue.empty() || quit()) return false;
    Queued& q = m_queue.front();
    m_world.step(q.input, m_dt);
    if (--q.count == 0) m_queue.pop_front();
    return true;
}

void ScriptRunner::drain() {
    while (runQueuedFrame()) {
    }
}

engine::Vec2 ScriptRunner::onScreen(const std::string& cmd, const std::string& xs,
                                    const std::string& ys) {
    float x = number(cmd, "X", xs), y = number(cmd, "Y", ys);
    if (x < 0 || y < 0 || x >= float(m_world.screenWidth) || y >= float(m_world.screenHeight))
        throw ScriptError(fmt::format("{}: ({}, {}) is off the {}x{} screen", cmd, xs, ys,
                                      m_world.screenWidth, m_world.screenHeight));
    return {x, y};
}

// Pointer down in the first frame, held for n frames, up in the frame after.
void ScriptRunner::tap(engine::Vec2 p, long n) {
    m_pointer = p;
    for (long i = 0; i < n; ++i) {
        engine::Input in;
        in.pointerDown = i == 0;
        in.pointerHeld = true;
        frame(in);
    }
    engine::Input up;
    up.pointerUp = true;
    frame(up);
}

// Pointer down at `from`, held while it moves to `to` in n even steps, up there in the frame
// after.
void ScriptRunner::drag(engine::Vec2 from, engine::Vec2 to, long n) {
    m_pointer = from;
    engine::Input down;
    down.pointerDown = down.pointerHeld = true;
    frame(down);
    for (long i = 1; i <= n; ++i) {
        m_pointer = from + (to - from) * (float(i) / float(n));
        engine::Input held;
        held.pointerHeld = true;
        frame(held);
    }
    engine::Input up;
    up.pointerUp = true;
    frame(up);
}

void ScriptRunner::tile(const std::string& cs, const std::string& rs) {
    std::string c = engine::shortFloat(number("tile", "C", cs));
    std::string r = engine::shortFloat(number("tile", "R", rs));
    std::string name = "Tile_" + c + r;
    engine::Object* o = m_world.find(name);
    if (!o) throw ScriptError(fmt::format("tile {} {}: no active tile is named {}", cs, rs, name));
    engine::Camera* cam = m_world.mainCamera();
    if (!cam) throw ScriptError(fmt::format("tile {} {}: there is no main camera", cs, rs));
    engine::Vec3 s = cam->worldToScreenPoint(o->position());
    if (s.z <= 0 || s.x < 0 || s.y < 0 || s.x >= float(m_world.screenWidth) ||
        s.y >= float(m_world.screenHeight))
        throw ScriptError(fmt::format("tile {} {}: {} is not on screen", cs, rs, name));
    tap({s.x, s.y}, 1);
}

void ScriptRunner::key(const std::string& name) {
    static const char* known[] = {"escape", "f12", "backspace", "return"};
    bool ok = false;
    for (auto* k : known) ok = ok || name == k;
    if (!ok)
        throw ScriptError(
            fmt::format("key: unknown key \"{}\" (escape, f12, backspace, return)", name));
    engine::Input in;
    in.keysPressed.push_back(name);
    frame(in);
    if (name == "f12") {
        drain();  // the picture is of the frame the key was pressed in
        // As in the window: the frame goes into the data folder under the next free number.
        std::string dir = m_world.platform.dataFolder.empty() ? "." : m_world.platform.dataFolder;
        engine::makeFolders(dir);
        std::string path;
        for (int i = 1;; ++i) {
            path = fmt::format("{}/screenshot-{}.png", dir, i);
            if (!engine::fileExists(path)) break;
        }
        std::string why = screenshot(path);
        m_world.log.write(why.empty() ? "screenshot: " + path : "screenshot: " + why);
    }
}

std::string ScriptRunner::screenshot(const std::string& path) {
    if (!m_offscreen) {
        m_offscreen = std::make_unique<Offscreen>(m_world.screenWidth, m_world.screenHeight);
        if (!m_offscreen->renderer()) {
            m_offscreen.reset();
            return fmt::format("cannot make an offscreen renderer: {}", SDL_GetError());
        }
        m_renderer =
            std::make_unique<Renderer>(m_offscreen->renderer(), m_contentDir, Output::Kept);
    }
    m_renderer->draw(m_world);
    // The offscreen surface holds the frame itself; no read back is needed.
    return writePng(path, m_offscreen->surface());
}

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
    int lineNo = 0;
    for (std::string line; !runner.quit() && std::getline(*in, line);) {
        ++lineNo;
        try {
            runner.run(line);
            // Silent: the dump keeps its own record of the sounds.
            while (runner.runQueuedFrame()) world.takeSounds();
        } catch (const ScriptError& e) {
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
