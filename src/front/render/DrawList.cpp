#include "front/render/DrawList.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace front {

namespace {

// The multiply only carries a changed bit upwards, so the shift folds the high bits back down for
// the next word to act on.
uint64_t mixWord(uint64_t h, uint64_t w) {
    h ^= w;
    h *= 0x9E3779B97F4A7C15ull;
    return h ^ (h >> 29);
}

// Takes eight bytes at a time, copied with memcpy because the data need not be aligned for a
// uint64_t. The tail is at most seven bytes, padded with zeros, and its length goes into the top
// byte so that trailing zero bytes still count. Six indices of 4 bytes make three full words and
// an empty tail.
uint64_t hashBytes(uint64_t h, const void* data, size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    while (n >= 8) {
        uint64_t w;
        std::memcpy(&w, p, 8);
        h = mixWord(h, w);
        p += 8;
        n -= 8;
    }
    uint64_t tail = 0;
    std::memcpy(&tail, p, n);
    return mixWord(h, tail ^ (uint64_t(n) << 56));
}

// An empty rectangle still pulls the union towards its corner, so mergeRects drops empty ones
// before it gets here.
SDL_Rect unite(const SDL_Rect& a, const SDL_Rect& b) {
    int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

// Both sides are widened before the multiply, so large rectangles cannot overflow an int.
int64_t rectArea(const SDL_Rect& r) {
    return int64_t(r.w) * int64_t(r.h);
}

}  // namespace

// Keeps the vectors' capacity for the next frame. The clip is not touched: one set before clear
// still cuts what is added after it.
void DrawList::clear(int screenW, int screenH) {
    m_w = screenW;
    m_h = screenH;
    m_cmds.clear();
    m_vertices.clear();
    m_indices.clear();
    m_open = false;
}

// Each begin needs its end before the next begin; otherwise the first command is never listed,
// though its triangles stay in the arrays.
void DrawList::begin(const void* owner, uint32_t part, SDL_Texture* texture, uint64_t textureId,
                     SDL_BlendMode blend) {
    m_cur = DrawCmd{};
    m_cur.owner = owner;
    m_cur.part = part;
    m_cur.texture = texture;
    // Without a texture the id is forced to 0, so whatever id the caller passed cannot make the
    // signature differ.
    m_cur.textureId = texture ? textureId : 0;
    m_cur.blend = blend;
    m_cur.firstVertex = uint32_t(m_vertices.size());
    m_cur.firstIndex = uint32_t(m_indices.size());
    m_open = true;
}

void DrawList::quad(const engine::Vec2 p[4], const engine::Vec2 uv[4], SDL_Color c) {
    if (m_clip) {
        const SDL_FRect& k = *m_clip;
        float x0 = p[0].x, x1 = p[1].x, y0 = p[0].y, y1 = p[3].y;
        bool upright = p[1].y == y0 && p[2].x == x1 && p[2].y == y1 && p[3].x == x0;
        // A turned or skewed quad can be cut into a shape with more than four corners, so it takes
        // the general triangle path. The comparison is exact: the slightest tilt counts as turned.
        if (!upright) {
            SDL_Vertex v[4];
            for (int i = 0; i < 4; ++i) v[i] = {{p[i].x, p[i].y}, c, {uv[i].x, uv[i].y}};
            const int idx[6] = {0, 1, 2, 0, 2, 3};
            triangles(v, 4, idx, 6);
            return;
        }
        // An upright quad stays one: its corners move to the clip's edges, and the texture
        // coordinates with them.
        auto cut = [](float a, float lo, float hi) { return std::clamp(a, lo, hi); };
        // With a clip from x = 10 to 110, a quad from 0 to 40 becomes 10 to 40, and below s0 = 10
        // / 40 = 0.25 and s1 = 1, so the first quarter of the texture is skipped. A mirrored quad
        // (x0 greater than x1) works too, since the fractions run from x0 towards x1.
        float cx0 = cut(x0, k.x, k.x + k.w), cx1 = cut(x1, k.x, k.x + k.w);
        float cy0 = cut(y0, k.y, k.y + k.h), cy1 = cut(y1, k.y, k.y + k.h);
        // A quad wholly outside has both edges clamped to the same clip edge: 120 to 150 becomes
        // 110 to 110. A quad without width or height also ends here.
        if (cx0 == cx1 || cy0 == cy1) return;
        auto at = [](float a, float from, float to) {
            return to == from ? 0 : (a - from) / (to - from);
        };
        float s0 = at(cx0, x0, x1), s1 = at(cx1, x0, x1);
        float t0 = at(cy0, y0, y1), t1 = at(cy1, y0, y1);
        // Blends between all four corner coordinates, so a flipped or turned texture mapping is
        // cut correctly as well.
        auto uvAt = [&](float s, float t) {
            engine::Vec2 top = uv[0] + (uv[1] - uv[0]) * s, bottom = uv[3] + (uv[2] - uv[3]) * s;
            return top + (bottom - top) * t;
        };
        const engine::Vec2 cp[4] = {{cx0, cy0}, {cx1, cy0}, {cx1, cy1}, {cx0, cy1}};
        const engine::Vec2 cuv[4] = {uvAt(s0, t0), uvAt(s1, t0), uvAt(s1, t1), uvAt(s0, t1)};
        // Indices count from the command's own first vertex, not from the start of the array. That
        // lets repeat and Batcher move the vertices elsewhere, and keeps the signature independent
        // of what was drawn earlier.
        int base = int(m_vertices.size() - m_cur.firstVertex);
        for (int i = 0; i < 4; ++i)
            m_vertices.push_back({{cp[i].x, cp[i].y}, c, {cuv[i].x, cuv[i].y}});
        for (int k2 : {0, 1, 2, 0, 2, 3}) m_indices.push_back(base + k2);
        return;
    }
    int base = int(m_vertices.size() - m_cur.firstVertex);
    for (int i = 0; i < 4; ++i) m_vertices.push_back({{p[i].x, p[i].y}, c, {uv[i].x, uv[i].y}});
    for (int k : {0, 1, 2, 0, 2, 3}) m_indices.push_back(base + k);
}

void DrawList::rect(const SDL_FRect& r, SDL_Color c) {
    const engine::Vec2 p[4] = {
        {r.x, r.y}, {r.x + r.w, r.y}, {r.x + r.w, r.y + r.h}, {r.x, r.y + r.h}};
    const engine::Vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    quad(p, uv, c);
}

void DrawList::triangles(const SDL_Vertex* v, int nv, const int* idx, int ni) {
    if (m_clip) {
        // Each triangle is cut on its own, so clipped triangles no longer share vertices. One or
        // two leftover indices at the end are ignored.
        for (int i = 0; i + 2 < ni; i += 3) {
            const SDL_Vertex t[3] = {v[idx[i]], v[idx[i + 1]], v[idx[i + 2]]};
            clippedTriangle(t);
        }
        return;
    }
    int base = int(m_vertices.size() - m_cur.firstVertex);
    m_vertices.insert(m_vertices.end(), v, v + nv);
    for (int i = 0; i < ni; ++i) m_indices.push_back(base + idx[i]);
}

// Needs m_clip to be set. Each of the four edges can add at most one corner to the convex outline,
// so a triangle ends with seven corners at most.
void DrawList::clippedTriangle(const SDL_Vertex t[3]) {
    // The triangle cut by each edge of the clip in turn, then laid out as a fan.
    const SDL_FRect& k = *m_clip;
    std::vector<SDL_Vertex> poly(t, t + 3), next;
    auto lerp = [](const SDL_Vertex& a, const SDL_Vertex& b, float s) {
        auto mix = [s](float x, float y) { return x + (y - x) * s; };
        auto mixByte = [s](Uint8 x, Uint8 y) {
            return Uint8(std::lround(float(x) + (float(y) - float(x)) * s));
        };
        SDL_Vertex r;
        r.position = {mix(a.position.x, b.position.x), mix(a.position.y, b.position.y)};
        r.tex_coord = {mix(a.tex_coord.x, b.tex_coord.x), mix(a.tex_coord.y, b.tex_coord.y)};
        r.color = {mixByte(a.color.r, b.color.r), mixByte(a.color.g, b.color.g),
                   mixByte(a.color.b, b.color.b), mixByte(a.color.a, b.color.a)};
        return r;
    };
    // Signed distance inside each edge: left, right, top, bottom.
    auto inside = [&](int edge, const SDL_Vertex& p) {
        switch (edge) {
            case 0:
                return p.position.x - k.x;
            case 1:
                return k.x + k.w - p.position.x;
            case 2:
                return p.position.y - k.y;
            default:
                return k.y + k.h - p.position.y;
        }
    };
    for (int edge = 0; edge < 4 && !poly.empty(); ++edge) {
        next.clear();
        for (size_t i = 0; i < poly.size(); ++i) {
            const SDL_Vertex& a = poly[i];
            const SDL_Vertex& b = poly[(i + 1) % poly.size()];
            float da = inside(edge, a), db = inside(edge, b);
            // A corner exactly on the edge has distance 0 and counts as inside.
            if (da >= 0) next.push_back(a);
            // The side changes between a and b, so the crossing point is added. Distances 30 and
            // -10 give 30 / 40 = 0.75 of the way to b. The divisor cannot be zero, because one
            // distance is negative and the other is not.
            if ((da >= 0) != (db >= 0)) next.push_back(lerp(a, b, da / (da - db)));
        }
        poly.swap(next);
    }
    if (poly.size() < 3) return;
    int base = int(m_vertices.size() - m_cur.firstVertex);
    m_vertices.insert(m_vertices.end(), poly.begin(), poly.end());
    // The outline is convex, so a fan from corner 0 fills it: five corners give (0,1,2), (0,2,3)
    // and (0,3,4).
    for (size_t i = 1; i + 1 < poly.size(); ++i) {
        m_indices.push_back(base);
        m_indices.push_back(base + int(i));
        m_indices.push_back(base + int(i) + 1);
    }
}

// Closes the command and lists it. Without an open command it does nothing.
void DrawList::end() {
    if (!m_open) return;
    m_open = false;
    DrawCmd& c = m_cur;
    c.vertexCount = uint32_t(m_vertices.size()) - c.firstVertex;
    c.indexCount = uint32_t(m_indices.size()) - c.firstIndex;
    // Nothing was added, or the clip removed it all. The arrays go back to where the command
    // began, leaving no stray vertices.
    if (c.indexCount == 0) {
        m_vertices.resize(c.firstVertex);
        m_indices.resize(c.firstIndex);
        return;
    }
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    const SDL_Vertex* v = m_vertices.data() + c.firstVertex;
    for (uint32_t i = 0; i < c.vertexCount; ++i) {
        x0 = std::min(x0, v[i].position.x);
        y0 = std::min(y0, v[i].position.y);
        x1 = std::max(x1, v[i].position.x);
        y1 = std::max(y1, v[i].position.y);
    }
    // A pixel more on each side covers rounding in every rasterizer.
    int ix0 = int(std::max(0.0f, std::floor(std::max(x0, -1e6f)) - 1));
    int iy0 = int(std::max(0.0f, std::floor(std::max(y0, -1e6f)) - 1));
    int ix1 = int(std::min(float(m_w), std::ceil(std::min(x1, 1e6f)) + 1));
    int iy1 = int(std::min(float(m_h), std::ceil(std::min(y1, 1e6f)) + 1));
    // A command wholly off the screen stays in the list with an empty box: on a screen 800 wide, a
    // left edge at 900 gives ix0 = 899 and ix1 = 800, so the width becomes 0. mergeRects later
    // discards such a box.
    c.box = {ix0, iy0, std::max(0, ix1 - ix0), std::max(0, iy1 - iy0)};
    // Owner and part are left out, as they are the key the signature is looked up by. The
    // texture's pixels are not read either: new contents under the same textureId give the same
    // signature.
    uint64_t h = mixWord(c.textureId + 1, uint64_t(c.blend));
    h = hashBytes(h, v, sizeof(SDL_Vertex) * c.vertexCount);
    h = hashBytes(h, m_indices.data() + c.firstIndex, sizeof(int) * c.indexCount);
    c.sig = h;
    m_cmds.push_back(c);
}

// Must not be called between begin and end, or the copied triangles would be counted into the open
// command too. The current clip is not applied. The source pointers must not point into this
// list's own arrays, which may move as they grow.
void DrawList::repeat(const DrawCmd& made, const SDL_Vertex* v, const int* idx) {
    DrawCmd c = made;
    c.firstVertex = uint32_t(m_vertices.size());
    c.firstIndex = uint32_t(m_indices.size());
    m_vertices.insert(m_vertices.end(), v, v + c.vertexCount);
    m_indices.insert(m_indices.end(), idx, idx + c.indexCount);
    m_cmds.push_back(c);
}

FlatFills::~FlatFills() {
    for (const Tile& t : m_tiles) SDL_DestroyTexture(t.texture);
    for (const Tint& t : m_tints) SDL_DestroyTexture(t.texture);
    for (const Stretch& e : m_stretches) SDL_DestroyTexture(e.texture);
}

namespace {
constexpr int kTile = 256;
}

SDL_Texture* FlatFills::tile(SDL_Color c) {
    const uint32_t rgb = uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b;
    for (const Tile& t : m_tiles)
        if (t.rgb == rgb) return t.texture;
    if (m_tiles.size() >= 8) {  // a colour fading through many: start again
        for (const Tile& t : m_tiles) SDL_DestroyTexture(t.texture);
        m_tiles.clear();
    }
    // No alpha channel: a copy with an alpha of its own takes SDL's fast blend.
    SDL_Texture* tex =
        SDL_CreateTexture(m_r, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STATIC, kTile, kTile);
    if (!tex) return nullptr;
    std::vector<uint32_t> px(size_t(kTile) * kTile, rgb);
    if (SDL_UpdateTexture(tex, nullptr, px.data(), kTile * 4) != 0) {
        SDL_DestroyTexture(tex);
        return nullptr;
    }
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    m_tiles.push_back({rgb, tex});
    return tex;
}

bool plainRect(const DrawList& list, const DrawCmd& c, SDL_FRect* where, SDL_Color* color) {
    if (c.texture || c.blend != SDL_BLENDMODE_BLEND || c.vertexCount != 4 || c.indexCount != 6)
        return false;
    const SDL_Vertex* v = list.vertices().data() + c.firstVertex;
    const int* idx = list.indices().data() + c.firstIndex;
    static const int kQuad[6] = {0, 1, 2, 0, 2, 3};
    if (!std::equal(idx, idx + 6, kQuad)) return false;
    // Corners in order from the top left, edges upright, one colour.
    const SDL_FPoint &p0 = v[0].position, &p2 = v[2].position;
    if (v[1].position.y != p0.y || v[1].position.x != p2.x || v[3].position.x != p0.x ||
        v[3].position.y != p2.y || p2.x <= p0.x || p2.y <= p0.y)
        return false;
    const SDL_Color col = v[0].color;
    for (int i = 1; i < 4; ++i)
        if (std::memcmp(&v[i].color, &col, sizeof col) != 0) return false;
    *where = {p0.x, p0.y, p2.x - p0.x, p2.y - p0.y};
    *color = col;
    return true;
}

bool FlatFills::draw(const DrawList& list, const DrawCmd& c) {
    // Only where SDL would have filled the quad itself: other renderers draw it as triangles.
    SDL_FRect f;
    SDL_Color col;
    if (!plainRect(list, c, &f, &col)) return false;
    if (col.a == 0) return true;
    if (col.a == 255) {
        SDL_SetRenderDrawBlendMode(m_r, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(m_r, col.r, col.g, col.b, 255);
        SDL_RenderFillRectF(m_r, &f);
        SDL_SetRenderDrawBlendMode(m_r, SDL_BLENDMODE_BLEND);
        return true;
    }
    SDL_Texture* tex = tile(col);
    if (!tex) return false;
    // The pixels SDL fills for that rectangle (it cuts each figure to a whole pixel), cut to the
    // clip and the target so only tiles that show are copied.
    SDL_Rect r{int(f.x), int(f.y), std::max(int(f.w), 1), std::max(int(f.h), 1)};
    SDL_Rect bound{0, 0, 0, 0};
    SDL_GetRendererOutputSize(m_r, &bound.w, &bound.h);
    if (SDL_Texture* target = SDL_GetRenderTarget(m_r))
        SDL_QueryTexture(target, nullptr, nullptr, &bound.w, &bound.h);
    if (SDL_RenderIsClipEnabled(m_r)) {
        SDL_Rect clip;
        SDL_RenderGetClipRect(m_r, &clip);
        SDL_IntersectRect(&bound, &clip, &bound);
    }
    if (!SDL_IntersectRect(&r, &bound, &r)) return true;
    SDL_SetTextureAlphaMod(tex, col.a);
    for (int y = r.y; y < r.y + r.h; y += kTile)
        for (int x = r.x; x < r.x + r.w; x += kTile) {
            const SDL_Rect d{x, y, std::min(kTile, r.x + r.w - x), std::min(kTile, r.y + r.h - y)};
            const SDL_Rect src{0, 0, d.w, d.h};
            SDL_RenderCopy(m_r, tex, &src, &d);
        }
    return true;
}

namespace {
// Copies every texel of `src` (or the whole of `source`) over `into`, unblended, leaving the
// renderer's target and clip and the source's blend mode as they were; the copy blends when
// drawn.
void copyUnblended(SDL_Renderer* r, SDL_Texture* source, const SDL_Rect* src, SDL_Texture* into,
                   const SDL_Rect* dst) {
    SDL_Texture* was = SDL_GetRenderTarget(r);
    SDL_Rect clip{0, 0, 0, 0};
    const bool clipped = SDL_RenderIsClipEnabled(r);
    if (clipped) SDL_RenderGetClipRect(r, &clip);
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    SDL_GetTextureBlendMode(source, &blend);
    SDL_SetRenderTarget(r, into);
    SDL_RenderSetClipRect(r, nullptr);
    SDL_SetTextureBlendMode(source, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(r, source, src, dst);
    SDL_SetTextureBlendMode(source, blend);
    SDL_SetRenderTarget(r, was);
    SDL_RenderSetClipRect(r, clipped ? &clip : nullptr);
    SDL_SetTextureBlendMode(into, SDL_BLENDMODE_BLEND);
}

// Copies kept: about two screens of 1080x1920 at most.
constexpr int64_t kTintPixels = 4'000'000;
constexpr size_t kSeen = 32;
// From this many pixels drawn a picture is copied at its first colour: SDL's own tint of it
// costs more than the copy and a blend from it (a 1080x402 panel 5-9 ms against about 2).
constexpr int64_t kEagerPixels = 256 * 1024;
}  // namespace

SDL_Texture* FlatFills::tinted(SDL_Texture* source, uint64_t id, SDL_Color c, int64_t drawn,
                               uint64_t* copyId) {
    const uint32_t rgba = uint32_t(c.r) << 24 | uint32_t(c.g) << 16 | uint32_t(c.b) << 8 | c.a;
    ++m_uses;
    for (Tint& t : m_tints)
        if (t.id == id && t.rgba == rgba) {
            t.used = m_uses;
            t.once = false;
            *copyId = t.copyId;
            return t.texture;
        }
    int w = 0, h = 0;
    if (SDL_QueryTexture(source, nullptr, nullptr, &w, &h) != 0) return nullptr;
    const int64_t pixels = int64_t(w) * h;
    // A colour asked for the first time is drawn as it is (a fade asks for a new one a frame),
    // unless the picture covers many pixels: then a fade keeps one copy of it at a time.
    const std::pair<uint64_t, uint32_t> key{id, rgba};
    const bool eager = drawn >= kEagerPixels && pixels <= drawn;
    const bool first = std::find(m_seen.begin(), m_seen.end(), key) == m_seen.end();
    if (first && !tintAtOnce) {
        if (m_seen.size() < kSeen)
            m_seen.push_back(key);
        else
            m_seen[m_nextSeen++ % kSeen] = key;
        if (!eager) return nullptr;
        for (auto t = m_tints.begin(); t != m_tints.end();)
            if (t->id == id && t->once) {
                SDL_DestroyTexture(t->texture);
                m_tintPixels -= t->pixels;
                t = m_tints.erase(t);
            } else {
                ++t;
            }
    }
    while (!m_tints.empty() && m_tintPixels + pixels > kTintPixels) {
        auto old = std::min_element(m_tints.begin(), m_tints.end(),
                                    [](const Tint& a, const Tint& b) { return a.used < b.used; });
        SDL_DestroyTexture(old->texture);
        m_tintPixels -= old->pixels;
        m_tints.erase(old);
    }
    SDL_Texture* tex =
        SDL_CreateTexture(m_r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!tex) return nullptr;
    SDL_SetTextureColorMod(source, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(source, c.a);
    copyUnblended(m_r, source, nullptr, tex, nullptr);
    SDL_SetTextureColorMod(source, 255, 255, 255);
    SDL_SetTextureAlphaMod(source, 255);
    // Its own number, never a picture's: stretched copies of it are found by it.
    *copyId = (uint64_t(1) << 63) | ++m_copies;
    m_tints.push_back({id, rgba, tex, pixels, m_uses, *copyId, first});
    m_tintPixels += pixels;
    return tex;
}

namespace {
// The four corners and their texture coordinates, when quad k of the command is upright and
// unmirrored in both.
bool uprightQuad(const SDL_Vertex* v, const int* idx, uint32_t k, SDL_FRect* at, SDL_FRect* uv) {
    const int base = int(4 * k);
    static const int kOrder[6] = {0, 1, 2, 0, 2, 3};
    for (int i = 0; i < 6; ++i)
        if (idx[6 * k + uint32_t(i)] != base + kOrder[i]) return false;
    const SDL_Vertex* q = v + base;
    if (q[0].position.y != q[1].position.y || q[1].position.x != q[2].position.x ||
        q[2].position.y != q[3].position.y || q[3].position.x != q[0].position.x ||
        q[0].tex_coord.y != q[1].tex_coord.y || q[1].tex_coord.x != q[2].tex_coord.x ||
        q[2].tex_coord.y != q[3].tex_coord.y || q[3].tex_coord.x != q[0].tex_coord.x)
        return false;
    *at = {q[0].position.x, q[0].position.y, q[2].position.x - q[0].position.x,
           q[2].position.y - q[0].position.y};
    *uv = {q[0].tex_coord.x, q[0].tex_coord.y, q[2].tex_coord.x - q[0].tex_coord.x,
           q[2].tex_coord.y - q[0].tex_coord.y};
    return at->w > 0 && at->h > 0 && uv->w > 0 && uv->h > 0;
}
}  // namespace

namespace {
// Stretched copies kept: a window in motion makes one a frame of each of its large slices.
constexpr int64_t kStretchPixels = 4'000'000;
}  // namespace

SDL_Texture* FlatFills::stretch(SDL_Texture* tex, uint64_t id, const SDL_Rect& src, int w, int h,
                                int64_t mostPixels) {
    ++m_uses;
    for (Stretch& e : m_stretches)
        if (e.id == id && SDL_RectEquals(&e.src, &src) && e.w == w && e.h == h) {
            e.used = m_uses;
            return e.texture;
        }
    const int64_t pixels = int64_t(w) * h;
    if (pixels > kStretchPixels || pixels > mostPixels) return nullptr;
    const SDL_Rect whole{0, 0, w, h};
    if (id & kResizedEveryFrame) {
        // Its copy at the last size is not asked for again: drawn over, its pages already
        // touched (a full-screen copy made anew in every frame faulted them in each time), or
        // else the copy of another such picture (a window's picture made again).
        Stretch* reuse = nullptr;
        for (Stretch& e : m_stretches)
            if ((e.id & kResizedEveryFrame) && e.tw >= w && e.th >= h &&
                (!reuse || (e.id == id && reuse->id != id) ||
                 ((e.id == id) == (reuse->id == id) && e.used < reuse->used)))
                reuse = &e;
        if (reuse) {
            copyUnblended(m_r, tex, &src, reuse->texture, &whole);
            reuse->id = id;
            reuse->src = src;
            reuse->w = w;
            reuse->h = h;
            reuse->used = m_uses;
            return reuse->texture;
        }
    }
    // A picture drawn smaller than itself grows back to its size (a window opening).
    const int cw = id & kResizedEveryFrame ? std::max(w, src.w) : w;
    const int ch = id & kResizedEveryFrame ? std::max(h, src.h) : h;
    // The least recently used give their room back; one large enough is drawn over again.
    SDL_Texture* into = nullptr;
    int iw = 0, ih = 0;
    while (!m_stretches.empty() && m_stretchPixels + int64_t(cw) * ch > kStretchPixels) {
        auto old =
            std::min_element(m_stretches.begin(), m_stretches.end(),
                             [](const Stretch& a, const Stretch& b) { return a.used < b.used; });
        m_stretchPixels -= int64_t(old->tw) * old->th;
        if (!into && old->tw >= cw && old->th >= ch) {
            into = old->texture;
            iw = old->tw;
            ih = old->th;
        } else {
            SDL_DestroyTexture(old->texture);
        }
        m_stretches.erase(old);
    }
    if (!into) {
        into = SDL_CreateTexture(m_r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, cw, ch);
        if (!into) return nullptr;
        iw = cw;
        ih = ch;
    }
    copyUnblended(m_r, tex, &src, into, &whole);
    m_stretches.push_back({id, src, w, h, into, iw, ih, m_uses});
    m_stretchPixels += int64_t(iw) * ih;
    return into;
}

bool FlatFills::stretchedRects(SDL_Texture* tex, const SDL_FRect& at, const SDL_FRect& uv,
                               SDL_Rect* src, SDL_Rect* dst) {
    int tw = 0, th = 0;
    if (SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th) != 0) return false;
    // The texels and pixels SDL's own copy of the quad takes (each figure cut to a whole one).
    *src = {int(uv.x * float(tw)), int(uv.y * float(th)), 0, 0};
    src->w = int((uv.x + uv.w) * float(tw)) - src->x;
    src->h = int((uv.y + uv.h) * float(th)) - src->y;
    *dst = {int(at.x), int(at.y), int(at.w), int(at.h)};
    if (src->w <= 0 || src->h <= 0 || dst->w <= 0 || dst->h <= 0) return false;
    if (src->w == dst->w && src->h == dst->h) return false;  // not stretched: SDL's copy is fast
    return int64_t(dst->w) * dst->h >= 64 * 64;
}

bool FlatFills::stretched(SDL_Texture* tex, uint64_t id, const SDL_FRect& at, const SDL_FRect& uv) {
    SDL_Rect src, dst;
    if (!stretchedRects(tex, at, uv, &src, &dst)) return false;
    // The whole quad is stretched, whatever part of it shows, so every rectangle it is drawn
    // in samples it alike; without blending (a plain copy of texels), then blended at its
    // size: SDL's blended stretch goes pixel by pixel on a slow path, its blended copy not.
    SDL_Texture* s = stretch(tex, id, src, dst.w, dst.h);
    if (!s) return false;
    const SDL_Rect from{0, 0, dst.w, dst.h};
    SDL_RenderCopy(m_r, s, &from, &dst);
    return true;
}

bool FlatFills::drawPicture(const DrawList& list, const DrawCmd& c, bool* tintedCopy) {
    *tintedCopy = false;
    if (!c.texture || c.blend != SDL_BLENDMODE_BLEND || c.vertexCount == 0) return false;
    const SDL_Vertex* v = list.vertices().data() + c.firstVertex;
    const int* idx = list.indices().data() + c.firstIndex;
    const SDL_Color col = v[0].color;
    for (uint32_t i = 1; i < c.vertexCount; ++i)
        if (std::memcmp(&v[i].color, &col, sizeof col) != 0) return false;  // particles
    const bool white = col.r == 255 && col.g == 255 && col.b == 255 && col.a == 255;
    uint64_t texId = c.textureId;
    SDL_Texture* tex =
        white ? nullptr : tinted(c.texture, c.textureId, col, int64_t(c.box.w) * c.box.h, &texId);
    *tintedCopy = tex != nullptr;
    const SDL_Color mod = tex ? SDL_Color{255, 255, 255, 255} : col;
    if (!tex) tex = c.texture;
    m_white.assign(v, v + c.vertexCount);
    for (SDL_Vertex& w : m_white) w.color = mod;
    // Quads stretched over many pixels (a window opening) are stretched first, then blended.
    const uint32_t quads = c.vertexCount / 4;
    bool stretch = false;
    // Only where nothing tints the stretched copy: blended with a colour of its own it did not
    // give the pixels SDL's own stretch gives (and a tint waits for its copy).
    const bool plain = mod.r == 255 && mod.g == 255 && mod.b == 255 && mod.a == 255;
    if (plain && c.vertexCount % 4 == 0 && c.indexCount == quads * 6) {
        SDL_FRect at, uv;
        for (uint32_t k = 0; k < quads && !stretch; ++k)
            stretch = uprightQuad(v, idx, k, &at, &uv) && int64_t(at.w * at.h) >= 64 * 64;
    }
    if (stretch) {
        static const int kQuad[6] = {0, 1, 2, 0, 2, 3};
        for (uint32_t k = 0; k < quads; ++k) {
            SDL_FRect at, uv;
            if (uprightQuad(v, idx, k, &at, &uv) && stretched(tex, texId, at, uv)) continue;
            SDL_RenderGeometry(m_r, tex, m_white.data() + 4 * k, 4, kQuad, 6);
        }
        return true;
    }
    if (!*tintedCopy) return false;
    SDL_RenderGeometry(m_r, tex, m_white.data(), int(m_white.size()), idx, int(c.indexCount));
    return true;
}

bool FlatFills::warm(const DrawList& list, const DrawCmd& c, int64_t mostPixels) {
    // What Batcher::add and drawPicture would send here, and the copies they would take.
    if (!c.texture || c.blend != SDL_BLENDMODE_BLEND || c.vertexCount == 0 ||
        int64_t(c.box.w) * c.box.h < 64 * 64)
        return true;
    const SDL_Vertex* v = list.vertices().data() + c.firstVertex;
    const int* idx = list.indices().data() + c.firstIndex;
    const SDL_Color col = v[0].color;
    for (uint32_t i = 1; i < c.vertexCount; ++i)
        if (std::memcmp(&v[i].color, &col, sizeof col) != 0) return true;
    const bool white = col.r == 255 && col.g == 255 && col.b == 255 && col.a == 255;
    uint64_t texId = c.textureId;
    SDL_Texture* tex = c.texture;
    if (!white) {
        // Asked twice, as a colour that stays is.
        // (Never copied at the first ask here: the copy waits for the budget below.)
        tex = tinted(c.texture, c.textureId, col, 0, &texId);
        int w = 0, h = 0;
        SDL_QueryTexture(c.texture, nullptr, nullptr, &w, &h);
        if (!tex && int64_t(w) * h > mostPixels) return false;
        if (!tex) tex = tinted(c.texture, c.textureId, col, 0, &texId);
        if (!tex) return true;
    }
    bool done = true;
    const uint32_t quads = c.vertexCount / 4;
    if (c.vertexCount % 4 == 0 && c.indexCount == quads * 6)
        for (uint32_t k = 0; k < quads; ++k) {
            SDL_FRect at, uv;
            SDL_Rect src, dst;
            if (uprightQuad(v, idx, k, &at, &uv) && int64_t(at.w * at.h) >= 64 * 64 &&
                stretchedRects(tex, at, uv, &src, &dst)) {
                const int64_t pixels = int64_t(dst.w) * dst.h;
                if (!stretch(tex, texId, src, dst.w, dst.h, mostPixels) && pixels > mostPixels &&
                    pixels <= kStretchPixels)
                    done = false;
            }
        }
    return done;
}

void Batcher::add(const DrawList& list, const DrawCmd& c) {
    // Small ones stay in the batch: one call for many costs less than a fill each.
    if (m_fills && !c.texture && c.vertexCount == 4 && int64_t(c.box.w) * c.box.h >= 64 * 64 &&
        (seeThroughFills || list.vertices()[c.firstVertex].color.a == 255)) {
        flush();
        if (m_fills->draw(list, c)) {
            ++m_filled;
            return;
        }
    }
    if (m_fills && c.texture && int64_t(c.box.w) * c.box.h >= 64 * 64) {
        flush();
        bool tinted = false;
        if (m_fills->drawPicture(list, c, &tinted)) {
            ++m_calls;
            m_tinted += tinted;
            return;
        }
    }
    const SDL_Vertex* v = list.vertices().data() + c.firstVertex;
    SDL_BlendMode blend = c.blend;
    if (m_fills && !c.texture && blend == SDL_BLENDMODE_BLEND &&
        int64_t(c.box.w) * c.box.h >= 64 * 64 &&
        std::all_of(v, v + c.vertexCount, [](const SDL_Vertex& x) { return x.color.a == 255; }))
        // Opaque plain triangles (the ground in perspective) are the same pixels unblended,
        // which SDL's software triangle filler draws several times faster.
        blend = SDL_BLENDMODE_NONE;
    if (!m_i.empty() && (c.texture != m_tex || blend != m_blend)) flush();
    m_tex = c.texture;
    m_blend = blend;
    int base = int(m_v.size());
    m_v.insert(m_v.end(), v, v + c.vertexCount);
    const int* idx = list.indices().data() + c.firstIndex;
    for (uint32_t i = 0; i < c.indexCount; ++i) m_i.push_back(base + idx[i]);
}

// Must also be called after the last add, since until then the final batch is only held in memory.
// With nothing held it does nothing.
void Batcher::flush() {
    if (m_i.empty()) return;
    if (m_tex)
        SDL_SetTextureBlendMode(m_tex, m_blend);
    else
        SDL_SetRenderDrawBlendMode(m_r, m_blend);
    SDL_RenderGeometry(m_r, m_tex, m_v.data(), int(m_v.size()), m_i.data(), int(m_i.size()));
    ++m_calls;
    m_v.clear();
    m_i.clear();
}

void Damage::diff(const DrawList& now, size_t from, size_t to, std::vector<SDL_Rect>& dirty) {
    const SDL_Rect all{0, 0, now.width(), now.height()};
    bool whole = !m_valid || m_w != now.width() || m_h != now.height();
    m_next.clear();
    uint32_t lastIndex = 0;
    bool first = true;
    const auto& cmds = now.cmds();
    to = std::min(to, cmds.size());
    for (uint32_t i = uint32_t(from); i < to && !whole; ++i) {
        const DrawCmd& c = cmds[i];
        Key k{c.owner, c.part};
        if (!m_next.emplace(k, Entry{c.sig, c.box, i, false}).second) {
            whole = true;  // two commands under one name: their order cannot be followed
            break;
        }
        auto it = m_prev.find(k);
        if (it == m_prev.end()) {
            dirty.push_back(c.box);
            continue;
        }
        Entry& old = it->second;
        old.seen = true;
        // A command drawn before one it used to follow (a model walking past another) is drawn
        // again where it was and where it is: wherever the two overlap, they are then drawn in
        // their new order. Of every pair that swapped, the later one is caught here.
        if (!first && old.index < lastIndex) {
            dirty.push_back(old.box);
            dirty.push_back(c.box);
            continue;
        }
        lastIndex = old.index;
        first = false;
        if (old.sig != c.sig) {
            dirty.push_back(old.box);
            dirty.push_back(c.box);
        }
    }
    if (!whole)
        for (auto& [k, e] : m_prev)
            if (!e.seen) dirty.push_back(e.box);
    if (whole) {
        dirty.push_back(all);
        m_next.clear();
        for (uint32_t i = uint32_t(from); i < to; ++i)
            m_next[Key{cmds[i].owner, cmds[i].part}] = Entry{cmds[i].sig, cmds[i].box, i, false};
    }
    std::swap(m_prev, m_next);
    m_w = now.width();
    m_h = now.height();
    m_valid = true;
}

void mergeRects(std::vector<SDL_Rect>& rects, int screenW, int screenH) {
    const SDL_Rect screen{0, 0, screenW, screenH};
    std::vector<SDL_Rect> in;
    in.swap(rects);
    // Cuts to the screen and drops what is empty, so the areas compared below are all positive.
    for (SDL_Rect r : in) {
        SDL_Rect c;
        if (SDL_IntersectRect(&r, &screen, &c) && c.w > 0 && c.h > 0) rects.push_back(c);
    }
    // Two rectangles become one when their union wastes little. Rectangles that still overlap
    // are each drawn whole, base first, so the overlap is drawn twice but drawn right.
    bool merged = true;
    while (merged) {
        merged = false;
        for (size_t i = 0; i < rects.size() && !merged; ++i)
            for (size_t j = i + 1; j < rects.size(); ++j) {
                SDL_Rect u = unite(rects[i], rects[j]);
                // Two 10 by 10 squares with a gap of 4 have a union of 240 against a limit of 200
                // * 9 / 8 + 64 = 289, so they join. With a gap of 30 the union is 500 and they
                // stay apart.
                if (rectArea(u) <= (rectArea(rects[i]) + rectArea(rects[j])) * 9 / 8 + 64) {
                    rects[i] = u;
                    rects.erase(rects.begin() + long(j));
                    // The search starts over, since the grown rectangle may now suit one refused
                    // earlier. It ends because each join leaves one rectangle fewer.
                    merged = true;
                    break;
                }
            }
    }
    // Many passes cost more than one large one.
    if (rects.size() > 96 || area(rects) > int64_t(screenW) * screenH * 2 / 3) {
        // One bounding rectangle replaces them all; at 1920 by 1080 the area limit is 1,382,400
        // pixels.
        SDL_Rect u = rects.empty() ? SDL_Rect{0, 0, 0, 0} : rects[0];
        for (const SDL_Rect& r : rects) u = unite(u, r);
        rects.assign(1, u);
        if (rectArea(u) == 0) rects.clear();
    }
}

// Overlaps are counted once per rectangle, so this measures the pixels drawn, not the pixels
// covered.
int64_t area(const std::vector<SDL_Rect>& rects) {
    int64_t a = 0;
    for (const SDL_Rect& r : rects) a += rectArea(r);
    return a;
}

}  // namespace front
