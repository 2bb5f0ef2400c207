/*
 * Decides once, in the constructor, how finished frames reach the window, then shows each frame
 * whole or only by its changed rectangles. The constructor tests the renderer, the GL context and
 * the window system, and any failed test leaves m_how at its initial value. present either hands
 * the frame to SDL_RenderPresent or converts the rectangles to output pixels and copies those
 * alone. The GL copy relies on the display, window and function pointer stored by the constructor.
 */
#include "front/render/Presenter.h"

#include <SDL_syswm.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace front {

namespace {

// The few GL, EGL and GLX names used, so no GL headers are needed.
constexpr int kEglDraw = 0x3059;
constexpr int kEglLargestPbuffer = 0x3058;

#if defined(SDL_VIDEO_DRIVER_X11)
constexpr unsigned kGlRenderer = 0x1F01;
constexpr int kGlxScreen = 0x800C;

// Looks for the names of renderers that draw on the CPU anywhere in the text, as the full string
// usually carries version details too. A null name counts as no match.
bool softwareRasterizer(const char* name) {
    if (!name) return false;
    for (const char* s : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast"})
        if (std::strstr(name, s)) return true;
    return false;
}
#endif

// SDL's x11 driver makes its contexts through GLX unless the hint asks for EGL. Any other driver,
// or none, takes the EGL path in the constructor.
bool usesGlx(const char* driver) {
    return driver && std::strcmp(driver, "x11") == 0 &&
           !SDL_GetHintBoolean("SDL_VIDEO_X11_FORCE_EGL", SDL_FALSE);
}

// F must match the real function's signature, since the cast checks nothing. The result may be
// null and is tested before use.
template <class F>
F glProc(const char* name) {
    return reinterpret_cast<F>(SDL_GL_GetProcAddress(name));
}

}  // namespace

Presenter::Presenter(SDL_Renderer* renderer, bool allowKept) : m_renderer(renderer) {
    m_window = SDL_RenderGetWindow(renderer);
    if (!allowKept || !m_window) return;
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name) return;
    if (std::strcmp(info.name, "software") == 0) {
        m_how = How::WindowSurface;
        return;
    }
    // Comparing six letters also accepts SDL's "opengles" and "opengles2" renderers.
    if (std::strncmp(info.name, "opengl", 6) != 0) return;
    // The renderer's context is current just after it is made; anything else is not ours
    // to ask.
    m_context = SDL_GL_GetCurrentContext();
    if (!m_context || SDL_GL_GetCurrentWindow() != m_window) return;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!usesGlx(driver)) {
        using Display = void* (*)();
        using Surface = void* (*)(int);
        using Query = unsigned (*)(void*, void*, int, int*);
        auto display = glProc<Display>("eglGetCurrentDisplay");
        auto surface = glProc<Surface>("eglGetCurrentSurface");
        auto query = glProc<Query>("eglQuerySurface");
        if (!display || !surface || !query) return;
        // Only a pbuffer answers this; a window's surface leaves the value as it was.
        int largest = -1;
        if (query(display(), surface(kEglDraw), kEglLargestPbuffer, &largest) && largest != -1)
            m_how = How::PixelBuffer;
        return;
    }
#if defined(SDL_VIDEO_DRIVER_X11)
    // Under GLX, copying parts of the frame is chosen only when the GL renderer draws on the CPU.
    auto glString = glProc<const unsigned char* (*)(unsigned)>("glGetString");
    if (!glString || !softwareRasterizer(reinterpret_cast<const char*>(glString(kGlRenderer))))
        return;
    SDL_SysWMinfo wm;
    // SDL reads this version to know the layout of the struct, so it must be filled in before the
    // call.
    SDL_VERSION(&wm.version);
    if (!SDL_GetWindowWMInfo(m_window, &wm) || wm.subsystem != SDL_SYSWM_X11) return;
    auto extensions = glProc<const char* (*)(void*, int)>("glXQueryExtensionsString");
    auto copy = glProc<void (*)(void*, unsigned long, int, int, int, int)>("glXCopySubBufferMESA");
    auto context = glProc<void* (*)()>("glXGetCurrentContext");
    auto queryContext = glProc<int (*)(void*, void*, int, int*)>("glXQueryContext");
    if (!extensions || !copy) return;
    // The extensions of the X screen the context was made on.
    int screen = 0;
    if (context && queryContext && context())
        queryContext(wm.info.x11.display, context(), kGlxScreen, &screen);
    // A function pointer alone does not prove support under GLX, so the extension must be listed
    // as well.
    const char* list = extensions(wm.info.x11.display, screen);
    if (!list || !std::strstr(list, "GLX_MESA_copy_sub_buffer")) return;
    // m_how is set last, after everything copySubBuffer uses, so How::CopySubBuffer implies that
    // these fields are filled.
    m_display = wm.info.x11.display;
    m_drawable = wm.info.x11.window;
    m_copySubBuffer = copy;
    m_how = How::CopySubBuffer;
#endif
}

const char* Presenter::how() const {
    switch (m_how) {
        case How::Swap:
            return "swap";
        case How::WindowSurface:
            return "window surface";
        case How::PixelBuffer:
            return "pbuffer";
        case How::CopySubBuffer:
            return "copy-sub-buffer";
    }
    return "swap";
}

// rects count only when kept is true and whole is false, and only for the two ways that can copy
// parts; otherwise the full frame is shown.
void Presenter::present(const std::vector<SDL_Rect>& rects, bool kept, bool whole) {
    const bool all = whole || !kept;
    // The first frame after a resize is swapped instead of copied. The swap leaves the back
    // buffer's contents undefined, which m_lost records.
    if (m_how == How::CopySubBuffer && m_resized) {
        SDL_RenderPresent(m_renderer);
        m_resized = false;
        m_lost = true;
        return;
    }
    // These cases hand the whole frame to SDL. A window surface comes through here only when all
    // of it is to be shown.
    if (m_how == How::Swap || m_how == How::PixelBuffer || (m_how == How::WindowSurface && all)) {
        SDL_RenderPresent(m_renderer);
        return;
    }
    // Copied by hand, never swapped: a swap would leave the back buffer undefined.
    SDL_RenderFlush(m_renderer);
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(m_renderer, &ow, &oh);
    // The rectangles in the output's own pixels: a scaled window's frame is drawn through
    // SDL's logical size. A pixel more on each side covers the scaling's rounding.
    std::vector<SDL_Rect>& out = m_out;
    out.clear();
    if (all) {
        out.push_back({0, 0, ow, oh});
    } else {
        // With scale 2 and a viewport at x = 10, a rectangle at x = 5 and 20 wide covers 30 to 70
        // in the output, and 29 to 71 with the margin.
        float sx = 1, sy = 1;
        SDL_RenderGetScale(m_renderer, &sx, &sy);
        SDL_Rect vp{0, 0, 0, 0};
        SDL_RenderGetViewport(m_renderer, &vp);
        for (const SDL_Rect& r : rects) {
            int x0 = std::max(0, int(std::floor(float(vp.x + r.x) * sx)) - 1);
            int y0 = std::max(0, int(std::floor(float(vp.y + r.y) * sy)) - 1);
            int x1 = std::min(ow, int(std::ceil(float(vp.x + r.x + r.w) * sx)) + 1);
            int y1 = std::min(oh, int(std::ceil(float(vp.y + r.y + r.h) * sy)) + 1);
            // A rectangle outside the output has no size left after the clamping and is skipped.
            if (x1 > x0 && y1 > y0) out.push_back({x0, y0, x1 - x0, y1 - y0});
        }
    }
    if (m_how == How::WindowSurface) {
        if (!out.empty()) SDL_UpdateWindowSurfaceRects(m_window, out.data(), int(out.size()));
        return;
    }
    // Another context may have been made current since the last frame; the copies below must be
    // issued with this renderer's own.
    if (SDL_GL_GetCurrentWindow() != m_window || SDL_GL_GetCurrentContext() != m_context)
        SDL_GL_MakeCurrent(m_window, m_context);
    for (const SDL_Rect& r : out) copySubBuffer(r, oh);
}

// In a drawable 600 high, a rectangle at y = 10 and 20 high starts at 600 - 30 = 570 from the
// bottom.
void Presenter::copySubBuffer(const SDL_Rect& r, int drawableH) {
    // GL counts rows from the bottom.
    m_copySubBuffer(m_display, m_drawable, r.x, drawableH - (r.y + r.h), r.w, r.h);
}

}  // namespace front
