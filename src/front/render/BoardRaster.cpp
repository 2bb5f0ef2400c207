#include "front/render/BoardRaster.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <thread>

namespace front {

namespace {

constexpr int64_t kSub = 2;             // half pixels, as SDL's triangles
constexpr float kFar = float(1 << 22);  // corners beyond this many pixels are left to SDL
constexpr int64_t kBandedPixels = 256 * 1024;  // drawn in bands on several threads from here
constexpr unsigned kBands = 4;
#ifdef __EMSCRIPTEN__
constexpr bool kThreads = false;  // the page has none
#else
constexpr bool kThreads = true;
#endif

inline uint32_t div255(uint32_t x) {
    return (x + 1 + (x >> 8)) >> 8;
}
// The least x with at + x * sx >= thr (sx > 0), or the greatest (sx < 0): guessed in floating
// point, then made exact.
inline int64_t firstInside(int64_t at, int64_t sx, int64_t thr) {
    int64_t x = int64_t(double(thr - at) / double(sx));
    while (at + (x - 1) * sx >= thr) --x;
    while (at + x * sx < thr) ++x;
    return x;
}
inline int64_t lastInside(int64_t at, int64_t sx, int64_t thr) {
    int64_t x = int64_t(double(at - thr) / double(-sx));
    while (at + (x + 1) * sx >= thr) ++x;
    while (at + x * sx < thr) --x;
    return x;
}
inline int64_t floorDiv(int64_t a, int64_t b) {  // b > 0
    const int64_t q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}

// A texel coordinate at each pixel of a row, exactly: floor(n / area) as n grows by a step
// a pixel, kept as quotient and remainder.
struct Walk {
    int64_t q = 0, r = 0, dq = 0, dr = 0;
    void start(int64_t n, int64_t step, int64_t area) {
        q = floorDiv(n, area);
        r = n - q * area;
        dq = floorDiv(step, area);
        dr = step - dq * area;
    }
    void next(int64_t area) {
        q += dq;
        r += dr;
        if (r >= area) {
            r -= area;
            ++q;
        }
    }
};

struct Span {
    const uint32_t* tex = nullptr;  // its colour already multiplied in
    int tw = 0, th = 0;
    uint32_t color = 0;  // ARGB, untextured
    uint32_t alpha = 255;
    int64_t area = 1;
};

enum Mix { kCopy, kFillBlend, kTexelBlend };

// A picture's texel (colour multiplied in) over a pixel with SDL's blend of triangles.
inline uint32_t blendTexel(uint32_t src, uint32_t dst, uint32_t alpha) {
    const uint32_t a = alpha == 255 ? src >> 24 : div255((src >> 24) * alpha);
    if (a == 255) return src | 0xff000000u;
    const uint32_t na = 255 - a;
    const uint32_t r = div255(((src >> 16) & 0xff) * a) + div255(((dst >> 16) & 0xff) * na);
    const uint32_t g = div255(((src >> 8) & 0xff) * a) + div255(((dst >> 8) & 0xff) * na);
    const uint32_t b = div255((src & 0xff) * a) + div255((dst & 0xff) * na);
    return 0xff000000u | (r << 16) | (g << 8) | b;
}

// A plain colour over a pixel as SDL blends a filled triangle (through a surface blit).
inline uint32_t blendFill(uint32_t src, uint32_t dst, int a) {
    auto ch = [&](int shift) {
        const int s = int((src >> shift) & 0xff), d = int((dst >> shift) & 0xff);
        return uint32_t(d + (((s - d) * a) >> 8)) << shift;
    };
    return 0xff000000u | ch(16) | ch(8) | ch(0);
}

// Fills pixels [lo, hi] of a row; u and v walk the texel coordinates from pixel lo.
template <bool kTex, Mix kMix>
void fillSpan(uint32_t* row, int64_t lo, int64_t hi, const Span& s, Walk u, Walk v) {
    const int64_t maxU = s.tw - 1, maxV = s.th - 1;
    for (int64_t x = lo; x <= hi; ++x) {
        uint32_t src = s.color;
        if constexpr (kTex) {
            const int64_t tx = std::clamp<int64_t>(u.q, 0, maxU);
            const int64_t ty = std::clamp<int64_t>(v.q, 0, maxV);
            src = s.tex[size_t(ty) * size_t(s.tw) + size_t(tx)];
            u.next(s.area);
            v.next(s.area);
        }
        if constexpr (kMix == kCopy)
            row[x] = src | 0xff000000u;
        else if constexpr (kMix == kFillBlend)
            row[x] = blendFill(src, row[x], int(s.alpha));
        else
            row[x] = blendTexel(src, row[x], s.alpha);
    }
}

}  // namespace

void BoardRaster::addPicture(uint64_t textureId, SDL_Surface* picture) {
    if (!picture || !textureId) return;
    SDL_Surface* c = SDL_ConvertSurfaceFormat(picture, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!c) return;
    Picture p;
    p.w = c->w;
    p.h = c->h;
    p.px.resize(size_t(p.w) * size_t(p.h));
    SDL_LockSurface(c);
    for (int y = 0; y < p.h; ++y)
        std::memcpy(&p.px[size_t(y) * size_t(p.w)], static_cast<uint8_t*>(c->pixels) + y * c->pitch,
                    size_t(p.w) * 4);
    SDL_UnlockSurface(c);
    SDL_FreeSurface(c);
    for (uint32_t t : p.px) p.opaque = p.opaque && (t >> 24) == 255;
    if (p.w > 0 && p.h > 0) m_pictures[textureId] = std::move(p);
}

bool BoardRaster::canDraw(const DrawList& list) const {
    const auto& v = list.vertices();
    for (const DrawCmd& c : list.cmds()) {
        if (c.blend != SDL_BLENDMODE_BLEND && c.blend != SDL_BLENDMODE_NONE) return false;
        if (c.texture && !m_pictures.count(c.textureId)) return false;
        if (c.indexCount % 3 != 0) return false;
        const SDL_Color k = v[c.firstVertex].color;
        for (uint32_t i = c.firstVertex; i < c.firstVertex + c.vertexCount; ++i) {
            const SDL_Vertex& p = v[i];
            if (p.color.r != k.r || p.color.g != k.g || p.color.b != k.b || p.color.a != k.a)
                return false;
            if (!(std::abs(p.position.x) < kFar && std::abs(p.position.y) < kFar)) return false;
        }
    }
    return true;
}

const BoardRaster::Picture& BoardRaster::tinted(uint64_t textureId, SDL_Color k) {
    static const Picture none;
    auto it = m_pictures.find(textureId);
    if (it == m_pictures.end()) return none;
    const Picture& p = it->second;
    if (k.r == 255 && k.g == 255 && k.b == 255) return p;
    // The colour multiplied into a copy once (a marker fading keeps its colour, not its alpha).
    const uint64_t key = (textureId << 24) ^ (uint64_t(k.r) << 16 | uint64_t(k.g) << 8 | k.b);
    auto t = m_tinted.find(key);
    if (t != m_tinted.end() && t->second.source == textureId) return t->second.picture;
    Tinted& out = m_tinted[key];
    out.source = textureId;
    out.picture.w = p.w;
    out.picture.h = p.h;
    out.picture.opaque = p.opaque;
    out.picture.px.resize(p.px.size());
    for (size_t i = 0; i < p.px.size(); ++i) {
        const uint32_t x = p.px[i];
        out.picture.px[i] = (x & 0xff000000u) | (div255(((x >> 16) & 0xff) * k.r) << 16) |
                            (div255(((x >> 8) & 0xff) * k.g) << 8) | div255((x & 0xff) * k.b);
    }
    return out.picture;
}

int BoardRaster::draw(const DrawList& list, const std::vector<SDL_Rect>& rects, SDL_Color fill,
                      void* pixels, int pitch) {
    const uint32_t back = (uint32_t(fill.a) << 24) | (uint32_t(fill.r) << 16) |
                          (uint32_t(fill.g) << 8) | uint32_t(fill.b);
    const SDL_Rect screen{0, 0, list.width(), list.height()};
    auto* px = static_cast<uint8_t*>(pixels);
    // Each command's picture, its colour multiplied in, found once for every band (the copies
    // of frames gone given back first, while none is pointed at).
    const auto& cmds = list.cmds();
    if (m_tinted.size() >= 64) m_tinted.clear();
    m_drawing.assign(cmds.size(), nullptr);
    for (size_t i = 0; i < cmds.size(); ++i)
        if (cmds[i].texture) m_drawing[i] = &tinted(cmds[i].textureId,
                                                    list.vertices()[cmds[i].firstVertex].color);
    std::vector<SDL_Rect> clipped;
    int64_t pixelsDrawn = 0;
    int drawn = 0;
    for (const SDL_Rect& want : rects) {
        SDL_Rect r;
        if (!SDL_IntersectRect(&want, &screen, &r)) continue;
        clipped.push_back(r);
        pixelsDrawn += int64_t(r.w) * r.h;
        for (const DrawCmd& c : cmds) drawn += SDL_HasIntersection(&c.box, &r);
    }
    // A board drawn whole (the camera framing it again) is drawn in bands of rows at once.
    int bands = 1;
    if (kThreads && pixelsDrawn >= kBandedPixels)
        bands = int(std::clamp(std::thread::hardware_concurrency(), 1u, kBands));
    auto band = [&](int k) {
        for (const SDL_Rect& r : clipped) {
            const int y0 = r.y + r.h * k / bands, y1 = r.y + r.h * (k + 1) / bands;
            if (y1 <= y0) continue;
            const SDL_Rect part{r.x, y0, r.w, y1 - y0};
            for (int y = part.y; y < part.y + part.h; ++y)
                std::fill_n(reinterpret_cast<uint32_t*>(px + size_t(y) * size_t(pitch)) + part.x,
                            part.w, back);
            for (size_t i = 0; i < cmds.size(); ++i)
                if (SDL_HasIntersection(&cmds[i].box, &part))
                    drawCommand(list, cmds[i], m_drawing[i], part, px, pitch);
        }
    };
    std::vector<std::thread> workers;
    for (int k = 1; k < bands; ++k) workers.emplace_back(band, k);
    band(0);
    for (std::thread& t : workers) t.join();
    return drawn;
}

int BoardRaster::draw(const DrawList& list, const std::vector<SDL_Rect>& rects, SDL_Color fill,
                      SDL_Texture* streaming) {
    void* px = nullptr;
    int pitch = 0;
    if (rects.empty()) return 0;
    if (SDL_LockTexture(streaming, nullptr, &px, &pitch) != 0) return -1;
    const int drawn = draw(list, rects, fill, px, pitch);
    SDL_UnlockTexture(streaming);
    return drawn;
}

void BoardRaster::drawCommand(const DrawList& list, const DrawCmd& c, const Picture* pic,
                              const SDL_Rect& clip, uint8_t* px, int pitch) {
    const SDL_Vertex* v = list.vertices().data() + c.firstVertex;
    const int* idx = list.indices().data() + c.firstIndex;
    Span s;
    const SDL_Color k = v[0].color;
    if (c.texture) {
        if (!pic || !pic->w) return;
        s.tex = pic->px.data();
        s.tw = pic->w;
        s.th = pic->h;
    }
    s.color = 0xff000000u | (uint32_t(k.r) << 16) | (uint32_t(k.g) << 8) | k.b;
    s.alpha = c.blend == SDL_BLENDMODE_BLEND ? k.a : 255;
    if (s.alpha == 0) return;
    using Fill = void (*)(uint32_t*, int64_t, int64_t, const Span&, Walk, Walk);
    Fill fillFn;
    const bool opaque = s.alpha == 255 && (!pic || pic->opaque || c.blend != SDL_BLENDMODE_BLEND);
    if (!pic)
        fillFn = opaque ? fillSpan<false, kCopy> : fillSpan<false, kFillBlend>;
    else
        fillFn = opaque ? fillSpan<true, kCopy> : fillSpan<true, kTexelBlend>;

    const int64_t cx0 = clip.x, cx1 = int64_t(clip.x) + clip.w - 1;
    const int64_t cy0 = clip.y, cy1 = int64_t(clip.y) + clip.h - 1;
    for (uint32_t tri = 0; tri + 2 < c.indexCount; tri += 3) {
        const SDL_Vertex* p[3] = {&v[idx[tri]], &v[idx[tri + 1]], &v[idx[tri + 2]]};
        // As SDL takes them: corners cut to whole pixels, texels to whole texels.
        int64_t X[3], Y[3], U[3] = {0, 0, 0}, V[3] = {0, 0, 0};
        for (int i = 0; i < 3; ++i) {
            X[i] = int64_t(int(p[i]->position.x)) * kSub;
            Y[i] = int64_t(int(p[i]->position.y)) * kSub;
            if (pic) {
                U[i] = int(p[i]->tex_coord.x * float(pic->w));
                V[i] = int(p[i]->tex_coord.y * float(pic->h));
            }
        }
        int64_t area = (X[1] - X[0]) * (Y[2] - Y[0]) - (Y[1] - Y[0]) * (X[2] - X[0]);
        if (area == 0) continue;
        if (area < 0) {
            std::swap(X[1], X[2]);
            std::swap(Y[1], Y[2]);
            std::swap(U[1], U[2]);
            std::swap(V[1], V[2]);
            area = -area;
        }
        // The texels run up to the largest included, so that one is taken back by one.
        for (int64_t* t : {U, V}) {
            const int64_t lo = std::min({t[0], t[1], t[2]}), hi = std::max({t[0], t[1], t[2]});
            if (hi > lo)
                for (int i = 0; i < 3; ++i) t[i] -= t[i] == hi;
        }
        // Pixel centres inside the corners' box, within the clip.
        const int64_t minX = std::min({X[0], X[1], X[2]}), maxX = std::max({X[0], X[1], X[2]});
        const int64_t minY = std::min({Y[0], Y[1], Y[2]}), maxY = std::max({Y[0], Y[1], Y[2]});
        const int64_t px0 = std::max(cx0, firstInside(kSub / 2 - minX, kSub, 0));
        const int64_t px1 = std::min(cx1, lastInside(maxX - kSub / 2, -kSub, 0));
        const int64_t py0 = std::max(cy0, firstInside(kSub / 2 - minY, kSub, 0));
        const int64_t py1 = std::min(cy1, lastInside(maxY - kSub / 2, -kSub, 0));
        if (px0 > px1 || py0 > py1) continue;

        // Edge i runs from corner i to corner i + 1; its value is the weight of the corner
        // opposite. E(x, y) = e0 + x * sx + y * sy at pixel centres.
        struct Edge {
            int64_t e0, sx, sy, thr;
        } e[3];
        for (int i = 0; i < 3; ++i) {
            const int a = i, b = (i + 1) % 3;
            const int64_t dx = X[b] - X[a], dy = Y[b] - Y[a];
            e[i].sx = -dy * kSub;
            e[i].sy = dx * kSub;
            e[i].e0 = dx * (kSub / 2 - Y[a]) - dy * (kSub / 2 - X[a]);
            e[i].thr = (dy < 0 || (dy == 0 && dx > 0)) ? 0 : 1;
        }
        // A texel coordinate is its corners' weighted by the edges opposite them over the
        // area: corner 0's weight is edge 1's value, corner 1's edge 2's, corner 2's edge 0's.
        s.area = area;
        auto weighted = [&](const int64_t* t, int64_t x, int64_t y) {
            return (e[1].e0 + x * e[1].sx + y * e[1].sy) * t[0] +
                   (e[2].e0 + x * e[2].sx + y * e[2].sy) * t[1] +
                   (e[0].e0 + x * e[0].sx + y * e[0].sy) * t[2];
        };
        const int64_t uStep = e[1].sx * U[0] + e[2].sx * U[1] + e[0].sx * U[2];
        const int64_t vStep = e[1].sx * V[0] + e[2].sx * V[1] + e[0].sx * V[2];
        for (int64_t y = py0; y <= py1; ++y) {
            int64_t lo = px0, hi = px1;
            bool none = false;
            for (const Edge& g : e) {
                const int64_t at = g.e0 + y * g.sy;  // at x = 0
                if (g.sx > 0)
                    lo = std::max(lo, firstInside(at, g.sx, g.thr));
                else if (g.sx < 0)
                    hi = std::min(hi, lastInside(at, g.sx, g.thr));
                else if (at < g.thr)
                    none = true;
            }
            if (none || lo > hi) continue;
            auto* row = reinterpret_cast<uint32_t*>(px + size_t(y) * size_t(pitch));
            Walk u, w;
            if (pic) {
                u.start(weighted(U, lo, y), uStep, area);
                w.start(weighted(V, lo, y), vStep, area);
            }
            fillFn(row, lo, hi, s, u, w);
        }
    }
}

}  // namespace front
