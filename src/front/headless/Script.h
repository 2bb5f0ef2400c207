#pragma once
// The automation script's interpreter, one line at a time. A line's checks, dumps and
// screenshots happen when it is read; the frames it asks for are queued, so the headless run
// plays them at once and the web page one animation frame at a time.
#include <cstdint>
#include <deque>
#include <iosfwd>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/FrameObserver.h"
#include "engine/Input.h"
#include "engine/Math.h"
#include "engine/World.h"
#include "front/headless/ScriptLine.h"

namespace front {

class Offscreen;
class Renderer;

class ScriptRunner {
public:
    // Dumps to standard output go to `out`; each frame lasts 1/fps seconds.
    ScriptRunner(engine::World& world, std::string contentDir, int fps, std::ostream& out);
    ~ScriptRunner();
    ScriptRunner(const ScriptRunner&) = delete;
    ScriptRunner& operator=(const ScriptRunner&) = delete;

    // Reads one line; throws ScriptError on a bad one. Run the queued frames before the next
    // line, since a line's checks look at the world as the frames before it left it.
    void run(const std::string& line);
    // Steps the world through the next queued frame; false when there is none or the game
    // asked to quit. The frame's sounds stay in the world for the caller to take.
    bool runQueuedFrame();
    bool framesQueued() const { return !m_queue.empty() && !quit(); }
    bool quit() const { return m_world.platform.quitRequested; }
    float frameTime() const { return m_dt; }
    // Sees every frame the script runs (the replay recorder).
    engine::FrameObserver* observer = nullptr;

private:
    struct Queued {
        engine::Input input;
        long long count;
    };
    void frame(engine::Input in, long long count = 1);
    engine::Vec2 onScreen(const char* cmd, float x, float y, const std::string& xText,
                          const std::string& yText);
    void tap(engine::Vec2 p, long long n);
    void drag(engine::Vec2 from, engine::Vec2 to, long long n);
    void tile(const ScriptCommand& c);
    void key(const std::string& name);
    void drain();
    std::string screenshot(const std::string& path);

    engine::World& m_world;
    std::string m_contentDir;
    int m_fps;
    std::ostream& m_out;
    float m_dt;
    engine::Vec2 m_pointer{0, 0};
    std::deque<Queued> m_queue;
    std::unique_ptr<Offscreen> m_offscreen;
    std::unique_ptr<Renderer> m_renderer;
};

}  // namespace front
