// The layer under a window beneath a shade: what an opaque window over the whole screen hides
// while a see-through shade lies over both (the start window under the language question).
#include <SDL.h>

#include <algorithm>

#include "front/render/Renderer.h"

namespace front {

void Renderer::keepDeepLayer(size_t cover, int w, int h, SDL_Color fill, bool quiet) {
    const size_t deep = findCover(m_frame, cover, 255);
    if (deep == cover || deep == 0) {
        dropDeepLayer();
        return;
    }
    const DrawCmd& d = m_frame.cmds()[deep];
    if (d.owner != m_deepOwner || d.part != m_deepPart) {
        m_deepDamage.forget();
        m_deepPending.clear();
        m_deepOwner = d.owner;
        m_deepPart = d.part;
    }
    // Where the layer is not yet what the commands under the window draw now.
    m_deepDamage.diff(m_frame, 0, deep, m_deepPending);
    m_deepPending.insert(m_deepPending.end(), m_boardDirty.begin(), m_boardDirty.end());
    mergeRects(m_deepPending, w, h);
    if (!quiet || m_deepPending.empty()) return;
    if (!m_deepTex) {
        // Made in a frame of its own: a layer of the screen's size costs a few milliseconds.
        m_deepTex = SDL_CreateTexture(m_target, m_layerFormat, SDL_TEXTUREACCESS_TARGET, w, h);
        if (m_deepTex) SDL_SetTextureBlendMode(m_deepTex, SDL_BLENDMODE_NONE);
        return;
    }
    // An eighth of the screen a frame: a band of the first rectangle left.
    SDL_Rect& r = m_deepPending.front();
    const int rows = std::max(1, std::min(r.h, int(int64_t(w) * h / 8 / std::max(1, r.w))));
    const SDL_Rect band{r.x, r.y, r.w, rows};
    redraw(m_deepTex, m_frame, 0, deep, {band}, m_boardBase, fill);
    r.y += rows;
    r.h -= rows;
    if (r.h <= 0) m_deepPending.erase(m_deepPending.begin());
    m_stats.deepPixels = int64_t(band.w) * band.h;
}

bool Renderer::takeDeepLayer(const DrawCmd& shade) {
    if (!m_deepTex || !m_deepDamage.valid() || !m_deepPending.empty() ||
        shade.owner != m_deepOwner || shade.part != m_deepPart)
        return false;
    std::swap(m_underTex, m_deepTex);
    m_underDamage = m_deepDamage;
    m_deepDamage.forget();
    m_deepOwner = nullptr;
    return true;
}

void Renderer::dropDeepLayer() {
    if (m_deepTex) SDL_DestroyTexture(m_deepTex);
    m_deepTex = nullptr;
    m_deepDamage.forget();
    m_deepPending.clear();
    m_deepOwner = nullptr;
}

}  // namespace front
