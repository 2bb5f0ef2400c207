// Nine-slice pictures composed ahead, for windows not shown yet.
#include <SDL.h>

#include <cmath>

#include "engine/Ui.h"
#include "front/render/Renderer.h"

namespace front {

namespace {
// Composed slices of what is hidden kept at most: about two screens at 1080x1920.
constexpr int64_t kHiddenSlicePixels = 4'000'000;
// One larger than this (a window's whole frame) is left to its first frame: made in a quiet
// frame, its texture alone took 6-9 ms at 1080x1920.
constexpr int64_t kAheadSlicePixels = 600'000;
}  // namespace

void Renderer::prepareSlices(engine::World& world, double budgetMs) {
    // A window's frames, bars and buttons are composed at their size the first time they are
    // drawn whole, in the frame that first shows them (each a texture made, its pages faulted:
    // 11 ms for the level window at 1080x1920); those of what is not shown are made here, in
    // frames that draw little, as the drawing would make them.
    const uint64_t start = SDL_GetPerformanceCounter();
    const auto budget = uint64_t(budgetMs * double(SDL_GetPerformanceFrequency()) / 1000);
    int64_t kept = 0;
    for (engine::Image* img : world.findComponents<engine::Image>()) {
        if (img->sprite.empty() || img->preserveAspect || img->object().activeInHierarchy() ||
            (img->fillMethod != engine::FillMethod::None && img->fillAmount < 1))
            continue;
        const Sprite* spr = sprite(world, img->sprite, true);
        if (!spr || spr->border <= 0) continue;
        const engine::Canvas* root = nullptr;
        const float px = drawnScale(img->object(), &root);
        if (!root || px <= 0) continue;
        const engine::ScreenRect d = world.coverage(img->object().screenRect());
        const int w = int(std::lround(d.w)), h = int(std::lround(d.h));
        if (w <= 0 || h <= 0 || int64_t(w) * h > kAheadSlicePixels) continue;
        const int b = int(std::lround(float(spr->border) * 1.5f * px));
        if (kept + int64_t(w) * h > kHiddenSlicePixels) break;
        kept += int64_t(w) * h;
        if (auto it = m_slices9.find(SliceKey{spr, w, h, b}); it != m_slices9.end()) {
            it->second.lastDrawn = m_drawCount;
            continue;
        }
        if (SDL_GetPerformanceCounter() - start >= budget) break;
        slices(*spr, w, h, b);
        ++m_stats.slicesAhead;
    }
}

}  // namespace front
