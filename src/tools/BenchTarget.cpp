/*
 * Opens one or two render targets of the same size and times nothing itself: it gives the caller a
 * frame to present and a bare frame to set it against. The constructor does the work that can fail
 * and leaves the reason in a string, so a caller has to ask ok() before it presents or pumps. In
 * headless mode there is no presenter, no glFinish and no event queue, and the methods below test
 * for each of these.
 */
#include "tools/BenchTarget.h"

#include <cstdlib>
#include <utility>

#include <fmt/core.h>

namespace tools {

// A failure sets m_why and returns instead of throwing, so the object counts as built and the
// destructor still releases whatever had been made by then.
BenchTarget::BenchTarget(const std::string& front, int w, int h, const std::string& video) {
    if (front == "headless") {
        m_off = std::make_unique<front::Offscreen>(w, h);
        m_bareOff = std::make_unique<front::Offscreen>(w, h);
        m_renderer = m_off->renderer();
        m_bare = m_bareOff->renderer();
        if (!m_renderer || !m_bare) m_why = SDL_GetError();
        return;
    }
    if (front != "software" && front != "opengl") {
        m_why = fmt::format("--bench-front takes headless, software or opengl, not \"{}\"", front);
        return;
    }
    if (video == "x11" && !std::getenv("DISPLAY")) {
        m_why = "needs an X display (run it under xvfb-run)";
        return;
    }
    // As the window front end: the software renderer's surface sent by the platform.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    // SDL reads the driver hint while the video subsystem starts, so it has to be set before the
    // call below.
    if (!video.empty()) SDL_SetHint(SDL_HINT_VIDEODRIVER, video.c_str());
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        m_why = fmt::format("no window can open here: {}", SDL_GetError());
        return;
    }
    // Set only after a successful start: the destructor's quit must pair with it, and pump polls
    // events only then.
    m_video = true;
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, front.c_str());
    const Uint32 flags = (front == "opengl" ? SDL_WINDOW_OPENGL : 0) |
                         (video == "offscreen" ? SDL_WINDOW_HIDDEN : 0);
    // The pairs hold the addresses of the members, so each handle is stored as soon as it exists
    // and an early return leaves nothing unowned.
    for (auto [window, renderer] : {std::pair{&m_window, &m_renderer}, {&m_bareWindow, &m_bare}}) {
        *window = SDL_CreateWindow(window == &m_window ? "Triad Tactics (bench)" : "bare", 0, 0, w,
                                   h, flags);
        if (!*window) {
            m_why = fmt::format("cannot open a {}x{} window: {}", w, h, SDL_GetError());
            return;
        }
        *renderer = SDL_CreateRenderer(*window, -1, 0);
        if (!*renderer) {
            m_why = fmt::format("no {} renderer: {}", front, SDL_GetError());
            return;
        }
        SDL_RendererInfo info{};
        SDL_GetRendererInfo(*renderer, &info);
        // SDL may fall back to another driver than the hint asks for. The name is compared by
        // prefix, so "opengl" also accepts "opengles2", while "software" turned into "opengl" is
        // refused.
        if (!info.name || std::string(info.name).rfind(front, 0) != 0) {
            m_why = fmt::format("asked for the {} renderer, SDL made {}", front,
                                info.name ? info.name : "none");
            return;
        }
        SDL_RenderSetLogicalSize(*renderer, w, h);
        // Asked while the renderer's context is the current one.
        if (window == &m_window) m_presenter = std::make_unique<front::Presenter>(*renderer);
    }
    if (front == "opengl")
        m_finish = reinterpret_cast<void (*)()>(SDL_GL_GetProcAddress("glFinish"));
}

BenchTarget::~BenchTarget() {
    // The presenter was built on m_renderer, so it goes before that renderer is destroyed.
    m_presenter.reset();
    for (auto [window, renderer] : {std::pair{m_window, m_renderer}, {m_bareWindow, m_bare}}) {
        if (!window) continue;
        if (renderer) SDL_DestroyRenderer(renderer);
        SDL_DestroyWindow(window);
    }
    if (m_video) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void BenchTarget::present(front::Renderer& r, bool whole) {
    // The surface keeps what was drawn on it: nothing to send.
    if (m_presenter) m_presenter->present(r, whole);
    // Null except for the "opengl" front, where it waits until the queued drawing is done.
    if (m_finish) m_finish();
}

void BenchTarget::bareFrame() {
    SDL_SetRenderDrawColor(m_bare, 0, 0, 0, 255);
    SDL_RenderClear(m_bare);
    SDL_RenderPresent(m_bare);
    if (m_finish) m_finish();
}

bool BenchTarget::pump() {
    if (!m_video) return true;
    SDL_Event ev;
    bool open = true;
    // The queue is emptied even after a quit event, so nothing is left over for the next call.
    while (SDL_PollEvent(&ev))
        if (ev.type == SDL_QUIT) open = false;
    return open;
}

}  // namespace tools
