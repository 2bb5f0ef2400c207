#pragma once
// How a window's frame reaches the screen. Where the platform promises that the window's back
// buffer keeps its pixels after a present, the renderer draws only what changed straight on it
// (Output::Kept) and only those rectangles are sent to the screen; elsewhere the frame is
// composed in a texture and presented whole, as SDL's present always allows.
//
// Promised, and so kept:
// - SDL's software renderer on a window: it draws into the window's surface, which is ours
//   until the window is resized, and SDL_UpdateWindowSurfaceRects sends parts of it.
// - An EGL pixel buffer (SDL's offscreen video driver): a swap does nothing to a pbuffer.
// - A software rasterizer (Mesa's llvmpipe) under GLX with GLX_MESA_copy_sub_buffer, which
//   copies rectangles of the back buffer to the window and leaves the back buffer as it was.
//   Only for a software rasterizer, where the copy of a whole frame is what costs: a GPU's
//   swap is cheap and keeps its vertical sync.
#include <SDL.h>

#include <string>
#include <vector>

#include "front/render/Renderer.h"

namespace front {

class Presenter {
public:
    // Asks the renderer's platform what it promises; made just after the renderer, while its
    // context is current. `allowKept` false presents whole always.
    explicit Presenter(SDL_Renderer* renderer, bool allowKept = true);

    Output output() const { return m_how == How::Swap ? Output::Presented : Output::Kept; }
    // What was found, for logs and benchmarks: "swap", "window surface", "pbuffer",
    // "copy-sub-buffer".
    const char* how() const;
    // Whether a present may wait for the display's vertical blank (when vsync is on): only a
    // window's own swap does; copied rectangles and a pbuffer's swap wait for nothing.
    bool waitsForDisplay() const { return m_how == How::Swap; }

    // Sends the renderer's last frame to the screen: only its changed rectangles when only
    // they changed on a kept target and nothing asks for the whole (`whole`: a window
    // uncovered, or a screenshot); the whole frame otherwise. The back buffer keeps its pixels
    // either way when output() is Kept; a renderer whose target lost them in the present is
    // told to draw the next frame whole.
    void present(Renderer& r, bool whole = false) {
        present(r.changedRects(), r.lastFrame().kept, whole);
        if (m_lost) r.forgetPixels();
        m_lost = false;
    }
    // The window changed size. Mesa takes a window's new size from a swap, so the next
    // present swaps, which leaves the back buffer undefined (the renderer is told).
    void resized() { m_resized = true; }

private:
    void present(const std::vector<SDL_Rect>& rects, bool kept, bool whole);
    enum class How { Swap, WindowSurface, PixelBuffer, CopySubBuffer };
    void copySubBuffer(const SDL_Rect& r, int drawableH);

    SDL_Renderer* m_renderer;
    SDL_Window* m_window = nullptr;
    How m_how = How::Swap;
    SDL_GLContext m_context = nullptr;
    bool m_resized = false, m_lost = false;
    std::vector<SDL_Rect> m_out;  // the rectangles sent, in the output's pixels
    // GLX_MESA_copy_sub_buffer and what it needs, looked up once.
    void* m_display = nullptr;
    unsigned long m_drawable = 0;
    void (*m_copySubBuffer)(void*, unsigned long, int, int, int, int) = nullptr;
};

}  // namespace front
