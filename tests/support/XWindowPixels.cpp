/*
 * Asks the X server for the image of an SDL window and converts it to tightly defined 8-bit red,
 * green and blue. When a step before the conversion fails, the later ones are passed over and the
 * result is nullptr.
 */
#include "support/XWindowPixels.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <cstdint>
#include <cstring>

// After SDL's headers: Xlib's macros would clash with names of the game's.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace testing_support {

// libX11 is opened as SDL opens it, so the tests need not link it.
SDL_Surface* xWindowPixels(SDL_Window* window) {
    SDL_SysWMinfo wm;
    // SDL reads this version to know which layout of the structure the caller has, so it must be
    // set before the query.
    SDL_VERSION(&wm.version);
    if (!SDL_GetWindowWMInfo(window, &wm) || wm.subsystem != SDL_SYSWM_X11) return nullptr;
    void* x11 = SDL_LoadObject("libX11.so.6");
    using GetImage =
        XImage* (*)(Display*, Drawable, int, int, unsigned, unsigned, unsigned long, int);
    auto getImage = x11 ? reinterpret_cast<GetImage>(SDL_LoadFunction(x11, "XGetImage")) : nullptr;
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    XImage* img = getImage ? getImage(wm.info.x11.display, wm.info.x11.window, 0, 0, unsigned(w),
                                      unsigned(h), ~0ul, ZPixmap)
                           : nullptr;
    SDL_Surface* s = nullptr;
    // The copy below reads four bytes per pixel, so other depths give nullptr.
    if (img && img->bits_per_pixel == 32) {
        s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_RGB24);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                uint32_t px;
                std::memcpy(&px, img->data + y * img->bytes_per_line + x * 4, 4);
                auto* to = static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 3;
                // The shifts expect red in bits 16 to 23 and green in 8 to 15: 0x00FF8040 becomes
                // 255, 128, 64.
                to[0] = uint8_t((px & img->red_mask) >> 16);
                to[1] = uint8_t((px & img->green_mask) >> 8);
                to[2] = uint8_t(px & img->blue_mask);
            }
    }
    // The image's own destroy function lives in libX11, so this comes before the unload.
    if (img) img->f.destroy_image(img);
    if (x11) SDL_UnloadObject(x11);
    return s;
}

}  // namespace testing_support
