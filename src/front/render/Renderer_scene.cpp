// A new scene's first frames, drawn behind the picture shown before it a piece a frame, so no
// frame waits for a whole scene's pictures, labels, copies and layers.
#include <SDL.h>

#include <algorithm>
#include <functional>
#include <limits>

#include "engine/World.h"
#include "front/render/Renderer.h"

namespace front {

namespace {
// Work a held frame may do, so that with its world step and present it keeps a 120 Hz
// deadline; a piece begun inside it (a big picture decoded, a stretched copy) ends past it.
constexpr double kBudgetMs = 3;
// A scene still changing all over after this many frames is drawn whole at once.
constexpr uint64_t kMostHeld = 40;
constexpr double kCheapWholeMs = 5;
constexpr int64_t kSmallCopy = 256 * 1024;

uint64_t commandKey(const DrawCmd& c) {
    uint64_t h = reinterpret_cast<uintptr_t>(c.owner) * 0x9E3779B97F4A7C15ull;
    return (h ^ (uint64_t(c.part) << 32 | c.part)) * 31 + c.sig;
}
}  // namespace

bool Renderer::deferring() {
    // One piece a frame whatever the clock says, so a frame whose time went to another thread
    // (a loaded machine) still moves on.
    if (!m_building || m_piecesMade == 0 || SDL_GetPerformanceCounter() < m_deadline) {
        m_piecesMade += m_building;
        return false;
    }
    m_deferred = true;
    ++m_deferrals;
    return true;
}

void Renderer::noticeScene(engine::World& world) {
    const uint64_t scene = world.sceneLoads();
    if (scene != m_scene && spreadSceneStart && m_caching && !m_layersFailed) {
        m_behind = true;
        m_behindFrom = m_drawCount;
        endBehind();
        m_behind = true;
        m_blankShown = false;
        m_stuck = 0;
        m_lastLeft = 0;
        m_drawnPixels = 0;
        m_drawnTicks = 0;
    }
    m_scene = scene;
    m_deferred = false;
    m_piecesMade = 0;
    // Decided before the lists are built: a frame drawn as usual must have them whole.
    if (m_behind && (!spreadSceneStart || !m_caching || m_drawCount - m_behindFrom > kMostHeld))
        endBehind();
    if (!m_behind) return;
    m_budgetTicks = uint64_t(double(SDL_GetPerformanceFrequency()) * kBudgetMs / 1000);
    m_deadline = SDL_GetPerformanceCounter() + m_budgetTicks;
    // OpenGL draws after the calls return, so time spent in them says little: a share of the
    // screen a frame instead.
    m_pixelsLeft = m_softwareTarget ? std::numeric_limits<int64_t>::max()
                                    : int64_t(world.screenWidth) * world.screenHeight / 8;
    if (m_drawCount - m_behindFrom == kMostHeld) {
        // Still changing after so many frames: what is left is drawn now, and the scene shown.
        m_deadline = std::numeric_limits<uint64_t>::max();
        m_pixelsLeft = std::numeric_limits<int64_t>::max();
    }
}

void Renderer::endBehind() {
    m_behind = false;
    m_behindShaded = false;
    m_behindPending.clear();
    m_abovePending.clear();
    m_behindDamage.forget();
    m_behindAbove.forget();
    m_behindWhole.forget();
    m_stable.clear();
}

void Renderer::warmCopies() {
    // The copies the software renderer draws pictures from, made for what stood still since the
    // last frame (a fade asks for a new colour each frame and gets none, as when shown).
    m_copiesDone = true;
    m_stableNext.clear();
    for (const DrawList* list : {&m_board, &m_frame})
        for (const DrawCmd& c : list->cmds()) {
            const uint64_t k = commandKey(c);
            m_stableNext.push_back(k);
            if (!m_fills || !m_copiesDone ||
                !std::binary_search(m_stable.begin(), m_stable.end(), k))
                continue;
            // A big copy (a backdrop stretched, 5 ms at 1080x1920) only in a frame that has
            // done little else.
            // One copy a frame is made whatever the clock says (a loaded machine).
            const uint64_t t = SDL_GetPerformanceCounter();
            const int64_t most = t + m_budgetTicks * 2 / 3 < m_deadline ? INT64_MAX : kSmallCopy;
            if (t >= m_deadline && m_piecesMade > 0) {
                m_copiesDone = false;
                continue;
            }
            if (!m_fills->warm(*list, c, most)) m_copiesDone = false;
            if (SDL_GetPerformanceCounter() - t > m_budgetTicks / 64) ++m_piecesMade;
        }
    std::sort(m_stableNext.begin(), m_stableNext.end());
    m_stable.swap(m_stableNext);
}

void Renderer::drawSome(const DrawList& list, std::vector<SDL_Rect>& pending,
                        const std::function<void(const std::vector<SDL_Rect>&)>& draw) {
    // Top down, a band of rows at a time, while the frame's budget lasts: each band as many
    // rows as the last one's time a row says fit in what is left of it.
    int rows = std::max(16, list.height() / 32);
    std::vector<SDL_Rect> now, rest;
    uint64_t t = SDL_GetPerformanceCounter();
    // The first band of a frame is drawn whatever the clock says (a loaded machine).
    bool first = m_piecesMade == 0;
    while (!pending.empty() && m_pixelsLeft > 0 && (t < m_deadline || first)) {
        first = false;
        ++m_piecesMade;
        int top = pending.front().y;
        for (const SDL_Rect& r : pending) top = std::min(top, r.y);
        // A band ends below a small picture it would cut: SDL draws one in two pieces rounded
        // otherwise than whole (a bigger one is drawn from a copy, or as triangles).
        int bottom = top + rows;
        for (bool moved = true; moved;) {
            moved = false;
            for (const DrawCmd& c : list.cmds())
                if (c.texture && c.vertexCount == 4 && int64_t(c.box.w) * c.box.h < 64 * 64 &&
                    c.box.y < bottom && c.box.y + c.box.h > bottom) {
                    bottom = c.box.y + c.box.h;
                    moved = true;
                }
        }
        const SDL_Rect band{0, top, list.width(), bottom - top};
        now.clear();
        rest.clear();
        for (const SDL_Rect& r : pending) {
            SDL_Rect in;
            if (!SDL_IntersectRect(&r, &band, &in)) {
                rest.push_back(r);
                continue;
            }
            now.push_back(in);
            if (r.y + r.h > band.y + band.h)
                rest.push_back({r.x, band.y + band.h, r.w, r.y + r.h - band.y - band.h});
        }
        draw(now);
        const uint64_t t1 = SDL_GetPerformanceCounter();
        m_drawnTicks += t1 - t;
        m_drawnPixels += area(now);
        m_pixelsLeft -= area(now);
        pending.swap(rest);
        const double perRow = double(t1 - t) / double(std::max(1, bottom - top));
        if (t1 < m_deadline && perRow > 0)
            rows = std::clamp(int(double(m_deadline - t1) * 0.8 / perRow), 8, list.height() / 4);
        t = t1;
    }
}

bool Renderer::giveUp(int w, int h, SDL_Color fill) {
    // Drawn as usual from the next frame: this one's lists may lack what was left for later.
    endBehind();
    return m_deferred && holdFrame(w, h, fill);
}

bool Renderer::drawBehind(int w, int h, SDL_Color fill) {
    // Making a layer touches all its memory (6 ms at 1080x1920 on the software renderer): at
    // the program's start the background shows first, then a layer is made a frame.
    const bool fresh = (!m_boardTex && !m_boardPixels) || m_layerW != w || m_layerH != h;
    if (fresh && !m_blankShown) return holdFrame(w, h, fill);
    if (!ensureLayers(w, h)) return giveUp(w, h, fill);
    if (fresh) {
        // The target itself took the background in the frame before.
        if (m_direct && m_blankAt + 1 == m_drawCount) m_sendWhole = false;
        return holdFrame(w, h, fill);
    }
    const bool hadUnder = m_underTex != nullptr;
    if (!ensureUnder()) return giveUp(w, h, fill);
    if (!hadUnder) return holdFrame(w, h, fill);
    m_stats.cached = true;
    // m_underTex takes the new frame (under its shade, if it has one): what it kept under the
    // last one is drawn again if need be.
    m_covered = false;
    m_underDamage.forget();
    m_aboveDamage.forget();
    dropDeepLayer();

    // Under a shade over the whole screen, as drawFrameLayer keeps it: the commands under it in
    // m_underTex, the frame (that layer, the shade and what is over it) in m_behindTex.
    const size_t n = m_frame.cmds().size();
    const size_t cover = findCover(m_frame);
    const bool shaded = cover < n && cover > 0;
    const DrawCmd* shade = shaded ? &m_frame.cmds()[cover] : nullptr;
    if (shaded != m_behindShaded ||
        (shade && (shade->owner != m_behindShadeOwner || shade->part != m_behindShadePart))) {
        m_behindShaded = shaded;
        m_behindShadeOwner = shade ? shade->owner : nullptr;
        m_behindShadePart = shade ? shade->part : 0;
        m_behindDamage.forget();
        m_behindAbove.forget();
        m_behindPending.clear();
        m_abovePending.clear();
    }
    if (shaded && !m_behindTex) {
        m_behindTex = SDL_CreateTexture(m_target, m_layerFormat, SDL_TEXTUREACCESS_TARGET, w, h);
        if (!m_behindTex) return giveUp(w, h, fill);
        SDL_SetTextureBlendMode(m_behindTex, SDL_BLENDMODE_NONE);
    }

    if (boardFillChanged(fill)) m_boardDamage.forget();
    std::vector<SDL_Rect> under;
    m_boardDamage.diff(m_board, under);
    m_boardPending.insert(m_boardPending.end(), under.begin(), under.end());
    // Where the board changed, the frame over it did too.
    m_behindDamage.diff(m_frame, 0, shaded ? cover : n, under);
    m_behindPending.insert(m_behindPending.end(), under.begin(), under.end());
    if (shaded) {
        m_abovePending.insert(m_abovePending.end(), under.begin(), under.end());
        m_behindAbove.diff(m_frame, cover, n, m_abovePending);
        under.clear();
        m_behindWhole.diff(m_frame, under);
    }
    mergeRects(m_boardPending, w, h);
    mergeRects(m_behindPending, w, h);
    mergeRects(m_abovePending, w, h);

    warmCopies();
    const bool ready = !m_deferred && m_copiesDone;
    // Changing all over each frame (a fade), it never ends here: drawn whole at once if that is
    // cheap, else once the scene stands still (or after kMostHeld frames).
    const double wholeMs = m_drawnPixels > 0 ? double(m_drawnTicks) * 1000 /
                                                   double(SDL_GetPerformanceFrequency()) *
                                                   double(w) * h / double(m_drawnPixels)
                                             : 1e9;
    if (ready && m_stuck >= 3 && wholeMs <= kCheapWholeMs) {
        endBehind();
        return false;
    }
    if (ready) {
        drawSome(m_board, m_boardPending, [&](const std::vector<SDL_Rect>& rects) {
            m_boardDirty = rects;
            drawBoardLayer(fill);
        });
        if (m_boardPending.empty())
            drawSome(m_frame, m_behindPending, [&](const std::vector<SDL_Rect>& rects) {
                redraw(m_underTex, m_frame, 0, shaded ? cover : n, rects, m_boardBase, fill);
            });
        if (m_boardPending.empty() && m_behindPending.empty())
            drawSome(m_frame, m_abovePending, [&](const std::vector<SDL_Rect>& rects) {
                redraw(m_behindTex, m_frame, cover, n, rects, m_underTex, fill);
            });
    }
    const SDL_Rect all{0, 0, w, h};
    const int64_t left = area(m_boardPending) + area(m_behindPending) + area(m_abovePending);
    if (ready) {
        m_stuck = left > 0 && left >= m_lastLeft ? m_stuck + 1 : 0;
        m_lastLeft = left;
    }
    if (ready && left == 0) {
        // Drawn whole: it is shown.
        if (m_direct && m_sendWhole) {
            SDL_SetRenderTarget(m_target, nullptr);
            SDL_SetRenderDrawColor(m_target, fill.r, fill.g, fill.b, 255);
            SDL_RenderClear(m_target);
            m_sendWhole = false;
        }
        SDL_Texture*& shown = shaded ? m_behindTex : m_underTex;
        if (m_direct)
            copyLayer(shown, nullptr);
        else
            std::swap(shown, m_frameTex);
        if (shaded) {
            m_frameDamage = m_behindWhole;
            m_underDamage = m_behindDamage;
            m_aboveDamage = m_behindAbove;
            m_covered = true;
            m_coverOwner = m_behindShadeOwner;
            m_coverPart = m_behindShadePart;
        } else {
            m_frameDamage = m_behindDamage;
        }
        m_dirty.assign(1, all);
        if (m_direct)
            m_changed = m_dirty;
        else
            m_unsent = m_dirty;
        m_stats.kept = m_direct;
        m_stats.changed = true;
        m_stats.covered = shaded;
        m_stats.dirtyRects = 1;
        m_stats.dirtyPixels = int64_t(w) * h;
        endBehind();
        return true;
    }
    return holdFrame(w, h, fill);
}

bool Renderer::holdFrame(int w, int h, SDL_Color fill) {
    const SDL_Rect all{0, 0, w, h};
    m_stats.held = true;
    m_stats.cached = m_boardTex || m_boardPixels;
    m_dirty.clear();
    if (m_direct) m_changed.clear();
    if (m_sendWhole || (!m_frameDamage.valid() && !m_blankShown)) {
        // Nothing is shown yet (the program's start, a window resized): the background until the
        // scene is.
        SDL_SetRenderTarget(m_target, m_direct ? nullptr : m_frameTex);
        SDL_RenderSetClipRect(m_target, nullptr);
        SDL_SetRenderDrawColor(m_target, fill.r, fill.g, fill.b, 255);
        SDL_RenderClear(m_target);
        m_frameDamage.forget();
        m_blankShown = true;
        m_blankAt = m_drawCount;
        m_dirty.assign(1, all);
        if (m_direct) {
            m_sendWhole = false;
            m_changed = m_dirty;
        } else {
            m_unsent = m_dirty;
        }
        m_stats.kept = m_direct;
        m_stats.changed = true;
        m_stats.dirtyRects = 1;
        m_stats.dirtyPixels = int64_t(w) * h;
    }
    return true;
}

}  // namespace front
