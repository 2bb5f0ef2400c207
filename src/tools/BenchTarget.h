#pragma once
// Where a benchmark's frames go: the game's target and, beside it, a bare one of the same size
// on the same kind of renderer, for the bare frames (a clear and a present) each frame is set
// against. The bare target is a second one because a clear there would wipe what a kept
// target holds.
#include <SDL.h>

#include <memory>
#include <string>

#include "front/render/Presenter.h"
#include "front/render/Renderer.h"

namespace tools {

class BenchTarget {
public:
    // `front`: "headless", the offscreen software surface the screenshots use; "software" or
    // "opengl", windows as the window front end opens them. `video`, for the windows: SDL's
    // video driver, "" for SDL's own choice, "x11" (needs an X display) or "offscreen" (EGL
    // pixel buffers behind hidden windows).
    BenchTarget(const std::string& front, int w, int h, const std::string& video = "");
    ~BenchTarget();
    BenchTarget(const BenchTarget&) = delete;
    BenchTarget& operator=(const BenchTarget&) = delete;

    bool ok() const { return m_why.empty(); }
    // What stopped the target being made.
    const std::string& why() const { return m_why; }
    SDL_Renderer* renderer() const { return m_renderer; }
    front::Output output() const { return m_off ? front::Output::Kept : m_presenter->output(); }
    // How frames reach the target ("surface", or the window presenter's word).
    const char* how() const { return m_off ? "surface" : m_presenter->how(); }

    // The game's frame, as the window presents it; the OpenGL frames end in glFinish so the
    // queued work is counted.
    void present(front::Renderer& r, bool whole = false);
    // A clear and a present on the bare target.
    void bareFrame();
    // Keeps the windows answering; false once one is closed.
    bool pump();

private:
    std::unique_ptr<front::Offscreen> m_off, m_bareOff;
    SDL_Window* m_window = nullptr;
    SDL_Window* m_bareWindow = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    SDL_Renderer* m_bare = nullptr;
    std::unique_ptr<front::Presenter> m_presenter;
    void (*m_finish)() = nullptr;
    bool m_video = false;
    std::string m_why;
};

}  // namespace tools
