// A window in motion drawn from one picture of it at rest.
//
// While a window opens, closes or slides in, its subtree is only moved and scaled as a whole.
// Drawing each of its slices, labels and its shade scaled again in every frame costs what the
// window's pixels cost each time (10-30 ms at 1080x1920 on the software renderer); drawn once
// at rest into a picture of the screen's size, each frame of the motion is that one picture
// moved and stretched. The picture is the window over nothing: what a command blends over a
// see-through pixel leaves its colour premultiplied by its alpha, which SDL's software
// renderer (it has no premultiplied blend) takes back to plain colour once, in place.
// The topmost such picture is the frame's cover (drawFrameLayer): what lies under it is kept
// in the layer a shade keeps, so a frame of the motion is that layer and the picture.
// On OpenGL the window's parts are drawn as before: its pixels are not the processor's cost,
// and the picture was not measured to help there.
#include <SDL.h>

#include <algorithm>
#include <array>

#include "front/render/Renderer.h"

namespace front {

namespace {

constexpr uint32_t kMovingPart = 0x6d6f7665;  // the window's picture: one command of its own
constexpr size_t kMovingPictures = 2;         // a window closing while another opens
constexpr float kFirstFrames = 1.5f / 60;     // a motion's first frame at 60 Hz or more

uint64_t mixSig(uint64_t h, uint64_t w) {
    h ^= w + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    return h;
}

// Premultiplied colour back to plain colour where a pixel is partly see-through.
void unpremultiply(uint32_t* px, size_t n) {
    static const std::array<uint32_t, 256> inv = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t a = 1; a < 256; ++a) t[a] = (255u << 16) / a;
        return t;
    }();
    uint32_t was = 0, made = 0;  // most such pixels are a shade's, all alike
    for (size_t i = 0; i < n; ++i) {
        const uint32_t p = px[i], a = p >> 24;
        if (a == 0 || a == 255) continue;
        if (p == was) {
            px[i] = made;
            continue;
        }
        const uint32_t k = inv[a];
        auto ch = [&](int shift) {
            return std::min<uint32_t>(255, (((p >> shift) & 255) * k + (1u << 15)) >> 16) << shift;
        };
        was = p;
        made = px[i] = (a << 24) | ch(16) | ch(8) | ch(0);
    }
}

}  // namespace

Renderer::MovingPicture* Renderer::movingPicture(const engine::Object& owner, int w, int h) {
    for (MovingPicture& p : m_moving)
        if (p.owner == &owner) return &p;
    // A new window: a picture made ahead, or the least recently drawn one drawn over, or a new
    // one made.
    MovingPicture* p = nullptr;
    for (MovingPicture& q : m_moving)
        if (!q.owner && !p) p = &q;
    if (p) {
    } else if (m_moving.size() < kMovingPictures) {
        m_moving.emplace_back();
        p = &m_moving.back();
    } else {
        p = &*std::min_element(m_moving.begin(), m_moving.end(), [](const auto& a, const auto& b) {
            return a.lastDrawn < b.lastDrawn;
        });
    }
    int tw = 0, th = 0;
    if (p->texture &&
        (SDL_QueryTexture(p->texture, nullptr, nullptr, &tw, &th) != 0 || tw != w || th != h)) {
        SDL_DestroyTexture(p->texture);
        p->texture = nullptr;
    }
    // Drawn from pixels of its own, made plain in place.
    if (!p->texture)
        p->texture = SDL_CreateTexture(m_target, SDL_PIXELFORMAT_ARGB8888,
                                       SDL_TEXTUREACCESS_STREAMING, w, h);
    const uint64_t last = p->lastDrawn;
    SDL_Texture* tex = p->texture;
    *p = MovingPicture{};
    p->owner = &owner;
    p->texture = tex;
    p->lastDrawn = last;
    return tex ? p : nullptr;
}

bool Renderer::drawMoving(engine::World& world, engine::Object& obj, const Xf& rest,
                          const Xf& moving, float age, float canvasScale, float uiScale) {
    // Only a window moving on its own (not inside another in motion). Its first frame of
    // motion, small, is drawn from its parts: the labels and pictures it first shows are
    // made then, and its picture a frame later, so the two costs do not fall in one frame.
    if (!movingPictures || !m_softwareTarget || m_inMoving || rest.sx != 1 || rest.sy != 1 ||
        rest.tx != 0 || rest.ty != 0 || moving.sx <= 0 || moving.sy <= 0)
        return false;
    const int w = world.screenWidth, h = world.screenHeight;
    if (w <= 0 || h <= 0) return false;
    MovingPicture* p = movingPicture(obj, w, h);
    if (!p) return false;
    const bool sameMotion = p->lastDrawn + 1 == m_drawCount;
    if (!sameMotion) p->changes = 0;
    if (sameMotion && p->changes > 1) {
        p->lastDrawn = m_drawCount;
        return false;
    }
    // Its commands at rest, in a list of their own (in the first frame only for the slices it
    // composes at rest and the labels it first shows, so the picture's frame does neither).
    m_group.clear(w, h);
    std::swap(m_frame, m_group);
    m_inMoving = true;
    drawUiContent(world, obj, obj.screenRect(), rest, canvasScale, uiScale);
    m_inMoving = false;
    std::swap(m_frame, m_group);
    if (age < kFirstFrames) return false;
    if (m_group.cmds().empty()) return true;
    uint64_t sig = 0x243F6A8885A308D3ull;
    SDL_Rect box = m_group.cmds().front().box;
    for (const DrawCmd& c : m_group.cmds()) {
        sig = mixSig(sig, c.sig);
        SDL_UnionRect(&box, &c.box, &box);
    }
    if (box.w <= 0 || box.h <= 0) return true;

    p->lastDrawn = m_drawCount;
    // Drawn from nothing, the picture is made again in every frame.
    if (p->id == 0 || p->sig != sig || !SDL_RectEquals(&p->box, &box) || !m_caching) {
        // Content that changes while it moves (a gauge filling) is drawn as it is after the
        // second change: a picture a frame would cost more than its parts.
        if (p->id != 0 && sameMotion && p->sig != sig && ++p->changes > 1) return false;
        p->sig = sig;
        p->box = box;
        if (!composeMoving(*p, m_group)) {
            p->id = 0;
            p->changes = 2;
            return false;
        }
    }
    // The picture's part that holds the window at rest, a quarter texel in (but at the
    // picture's edge) so no rounding of the texture's coordinates takes the texel beside it.
    const float x0 = float(box.x), y0 = float(box.y);
    const float x1 = float(box.x + box.w), y1 = float(box.y + box.h);
    const float u0 = (x0 + 0.25f) / float(w), u1 = std::min(x1 + 0.25f, float(w)) / float(w);
    const float v0 = (y0 + 0.25f) / float(h), v1 = std::min(y1 + 0.25f, float(h)) / float(h);
    const engine::Vec2 pts[4] = {moving.apply({x0, y0}), moving.apply({x1, y0}),
                                 moving.apply({x1, y1}), moving.apply({x0, y1})};
    const engine::Vec2 uv[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
    const size_t before = m_frame.cmds().size();
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    SDL_GetTextureBlendMode(p->texture, &blend);
    m_frame.begin(&obj, kMovingPart, p->texture, p->id, blend);
    m_frame.quad(pts, uv, {255, 255, 255, 255});
    m_frame.end();
    if (m_frame.cmds().size() > before) m_movingCmd = before;
    ++m_stats.moving;
    return true;
}

bool Renderer::composeMoving(MovingPicture& p, const DrawList& group) {
    SDL_Texture* was = SDL_GetRenderTarget(m_target);
    // Composed in one texture the pictures share, read into the picture's own pixels.
    int tw = 0, th = 0;
    if (m_movingTarget && (SDL_QueryTexture(m_movingTarget, nullptr, nullptr, &tw, &th) != 0 ||
                           tw != group.width() || th != group.height())) {
        SDL_DestroyTexture(m_movingTarget);
        m_movingTarget = nullptr;
    }
    if (!m_movingTarget)
        m_movingTarget = SDL_CreateTexture(m_target, SDL_PIXELFORMAT_ARGB8888,
                                           SDL_TEXTUREACCESS_TARGET, group.width(), group.height());
    if (!m_movingTarget || SDL_SetRenderTarget(m_target, m_movingTarget) != 0) return false;
    SDL_RenderSetClipRect(m_target, &p.box);
    // A shade that covers the window (its first command) is where the picture starts: its
    // colour over nothing, premultiplied.
    const auto& cmds = group.cmds();
    size_t first = 0;
    SDL_FRect at;
    SDL_Color base{0, 0, 0, 0};
    if (plainRect(group, cmds[0], &at, &base) && at.x <= float(p.box.x) && at.y <= float(p.box.y) &&
        at.x + at.w >= float(p.box.x + p.box.w) && at.y + at.h >= float(p.box.y + p.box.h)) {
        first = 1;
        auto pre = [&](uint8_t v) { return uint8_t((v * base.a + 127) / 255); };
        base = {pre(base.r), pre(base.g), pre(base.b), base.a};
    } else {
        base = {0, 0, 0, 0};
    }
    SDL_SetRenderDrawBlendMode(m_target, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(m_target, base.r, base.g, base.b, base.a);
    SDL_RenderFillRect(m_target, &p.box);
    SDL_SetRenderDrawBlendMode(m_target, SDL_BLENDMODE_BLEND);
    Batcher b(m_target, m_fills.get());
    b.seeThroughFills = false;
    if (m_fills) m_fills->tintAtOnce = true;
    for (size_t i = first; i < cmds.size(); ++i) b.add(group, cmds[i]);
    b.flush();
    if (m_fills) m_fills->tintAtOnce = false;
    m_stats.geometryCalls += b.calls();
    m_stats.fills += b.fills();
    void* pixels = nullptr;
    int pitch = 0;
    bool ok = SDL_LockTexture(p.texture, &p.box, &pixels, &pitch) == 0;
    if (ok) {
        ok = SDL_RenderReadPixels(m_target, &p.box, SDL_PIXELFORMAT_ARGB8888, pixels, pitch) == 0;
        for (int y = 0; ok && y < p.box.h; ++y)
            unpremultiply(reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(pixels) +
                                                      size_t(y) * size_t(pitch)),
                          size_t(p.box.w));
        SDL_UnlockTexture(p.texture);
        ok = ok && SDL_SetTextureBlendMode(p.texture, SDL_BLENDMODE_BLEND) == 0;
    }
    SDL_RenderSetClipRect(m_target, nullptr);
    SDL_SetRenderTarget(m_target, was);
    p.id = ok ? (m_nextTextureId++ | kResizedEveryFrame) : 0;
    return ok;
}

void Renderer::prepareMoving(int w, int h) {
    // The textures pictures are composed in and drawn from are made in quiet frames, one a
    // time, and kept: made in a window's frame, each cost its pages' faults there (3-5 ms at
    // 1080x1920).
    if (!m_softwareTarget) return;
    if (!m_movingTarget) {
        m_movingTarget =
            SDL_CreateTexture(m_target, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
        return;
    }
    if (!m_moving.empty()) return;  // a second, for two windows moving at once, when asked
    MovingPicture p;
    p.texture =
        SDL_CreateTexture(m_target, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
    if (p.texture) m_moving.push_back(p);
}

}  // namespace front
