#include "front/render/Presenter.h"

#include <SDL_syswm.h>

#include <cstring>

namespace front {

namespace {

// The few GL, EGL and GLX names used, so no GL headers are needed.
constexpr int kEglDraw = 0x3059;
constexpr int kEglLargestPbuffer = 0x3058;

#if defined(SDL_VIDEO_DRIVER_X11)
constexpr unsigned kGlRenderer = 0x1F01;

bool softwareRasterizer(const char* name) {
    if (!name) return false;
    for (const char* s : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast"})
        if (std::strstr(name, s)) return true;
    return false;
}
#endif

bool usesGlx(const char* driver) {
    return driver && std::strcmp(driver, "x11") == 0 &&
           !SDL_GetHintBoolean("SDL_VIDEO_X11_FORCE_EGL", SDL_FALSE);
}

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
    auto glString = glProc<const unsigned char* (*)(unsigned)>("glGetString");
    if (!glString || !softwareRasterizer(reinterpret_cast<const char*>(glString(kGlRenderer))))
        return;
    SDL_SysWMinfo wm;
    SDL_VERSION(&wm.version);
    if (!SDL_GetWindowWMInfo(m_window, &wm) || wm.subsystem != SDL_SYSWM_X11) return;
    auto extensions = glProc<const char* (*)(void*, int)>("glXQueryExtensionsString");
    auto copy = glProc<void (*)(void*, unsigned long, int, int, int, int)>("glXCopySubBufferMESA");
    if (!extensions || !copy) return;
    const char* list = extensions(wm.info.x11.display, 0);
    if (!list || !std::strstr(list, "GLX_MESA_copy_sub_buffer")) return;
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

void Presenter::present(const std::vector<SDL_Rect>& rects, bool kept, bool whole) {
    switch (m_how) {
        case How::Swap:
        case How::PixelBuffer:
            SDL_RenderPresent(m_renderer);
            return;
        case How::WindowSurface:
            if (whole || !kept) {
                SDL_RenderPresent(m_renderer);
            } else if (!rects.empty()) {
                SDL_RenderFlush(m_renderer);
                SDL_UpdateWindowSurfaceRects(m_window, rects.data(), int(rects.size()));
            }
            return;
        case How::CopySubBuffer: {
            SDL_RenderFlush(m_renderer);
            if (SDL_GL_GetCurrentWindow() != m_window || SDL_GL_GetCurrentContext() != m_context)
                SDL_GL_MakeCurrent(m_window, m_context);
            int w = 0, h = 0;
            SDL_GL_GetDrawableSize(m_window, &w, &h);
            if (whole || !kept) {
                copySubBuffer({0, 0, w, h}, h);
            } else {
                for (const SDL_Rect& r : rects) copySubBuffer(r, h);
            }
            return;
        }
    }
}

void Presenter::copySubBuffer(const SDL_Rect& r, int drawableH) {
    // GL counts rows from the bottom.
    m_copySubBuffer(m_display, m_drawable, r.x, drawableH - (r.y + r.h), r.w, r.h);
}

}  // namespace front
