#pragma once
// A frame as a list of geometry commands, built before anything is drawn. Each command names
// what drew it (owner and part), its texture, its blend mode, its triangles, the pixels it may
// touch and a signature of all of that. Comparing two frames' lists gives the rectangles that
// changed; drawing a list sends runs of commands that share a texture as one geometry call.
#include <SDL.h>

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/Math.h"

namespace front {

struct DrawCmd {
    const void* owner = nullptr;
    uint32_t part = 0;
    SDL_Texture* texture = nullptr;
    uint64_t textureId = 0;  // never reused, unlike a freed texture's address
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    uint32_t firstVertex = 0, vertexCount = 0;
    uint32_t firstIndex = 0, indexCount = 0;  // indices count from firstVertex
    SDL_Rect box{0, 0, 0, 0};                 // pixels it may touch, clamped to the screen
    uint64_t sig = 0;
};

class DrawList {
public:
    void clear(int screenW, int screenH);
    int width() const { return m_w; }
    int height() const { return m_h; }

    // A command is begun, given triangles, then ended; an empty one is dropped.
    void begin(const void* owner, uint32_t part, SDL_Texture* texture, uint64_t textureId,
               SDL_BlendMode blend = SDL_BLENDMODE_BLEND);
    // Corners in order: top left, top right, bottom right, bottom left.
    void quad(const engine::Vec2 p[4], const engine::Vec2 uv[4], SDL_Color c);
    void rect(const SDL_FRect& r, SDL_Color c);  // the whole texture (or a plain square)
    // Raw triangles; `idx` counts from the first of `v`.
    void triangles(const SDL_Vertex* v, int nv, const int* idx, int ni);
    void end();
    // Adds again a command ended earlier (in this list or another of the same size), with the
    // triangles it had then: its box and signature stand as they were.
    void repeat(const DrawCmd& made, const SDL_Vertex* v, const int* idx);

    // While a clip is set, what is added is cut to it (a scroll view's viewport); positions,
    // colours and texture coordinates are cut alike.
    void setClip(const std::optional<SDL_FRect>& clip) { m_clip = clip; }
    const std::optional<SDL_FRect>& clip() const { return m_clip; }

    const std::vector<DrawCmd>& cmds() const { return m_cmds; }
    const std::vector<SDL_Vertex>& vertices() const { return m_vertices; }
    const std::vector<int>& indices() const { return m_indices; }

private:
    void clippedTriangle(const SDL_Vertex v[3]);

    int m_w = 0, m_h = 0;
    bool m_open = false;
    std::optional<SDL_FRect> m_clip;
    DrawCmd m_cur;
    std::vector<DrawCmd> m_cmds;
    std::vector<SDL_Vertex> m_vertices;
    std::vector<int> m_indices;
};

// Whether the command is one upright rectangle of one colour and no picture, blended (a shade,
// a flat panel); if so, where and in what colour.
bool plainRect(const DrawList& list, const DrawCmd& c, SDL_FRect* where, SDL_Color* color);

// A texture id with this bit names a picture drawn at a new size in every frame (a window
// in motion): its stretched copy is drawn over rather than made anew, and made no larger than
// the picture itself when it is drawn smaller.
constexpr uint64_t kResizedEveryFrame = uint64_t(1) << 62;

// Plain-colour upright rectangles (shades, flat panels) drawn as fills on SDL's software
// renderer. It turns such a quad into a fill of its own, but a translucent fill blends pixel by
// pixel on a slow path (a full-screen shade at 1080x1920 took 10 ms); here an opaque one is a
// plain fill, and a translucent one copies of a small picture of its colour with the alpha as
// the copy's, which take SDL's fast blend. Same pixels as the quad, within a rounding step.
class FlatFills {
public:
    explicit FlatFills(SDL_Renderer* r) : m_r(r) {}
    ~FlatFills();
    FlatFills(const FlatFills&) = delete;
    FlatFills& operator=(const FlatFills&) = delete;
    // Draws the command and says true if it is a plain rectangle; false leaves it undrawn.
    bool draw(const DrawList& list, const DrawCmd& c);
    // A picture of one colour, drawn where SDL's software copies are slow, else false and
    // nothing drawn. Tinted or faded by its colour (a dark panel from a white picture), it is
    // drawn from a copy with that colour in its pixels: SDL blends a copy with a colour or
    // alpha of its own pixel by pixel on a slow path (a 1080x400 panel took 5 ms, against
    // 0.5 ms without). The copy is made the second time a picture is asked for in a colour,
    // so a fade makes none; `tintedCopy` says whether it was drawn from one. A quad of no
    // colour of its own (or from a tinted copy) stretched over many pixels (a window opening,
    // a backdrop) is drawn from a copy stretched whole without blending, kept while it is
    // asked for at that size, and blended at its size: SDL's blended stretch is slow in the
    // same way (2.4 ms against 0.7 ms), and the copy gives SDL's own stretch's pixels.
    bool drawPicture(const DrawList& list, const DrawCmd& c, bool* tintedCopy);
    // Makes now the copies drawPicture would draw the command from (a new scene's, before it
    // shows), but a copy of more than `mostPixels` pixels: false when one was left for later.
    bool warm(const DrawList& list, const DrawCmd& c, int64_t mostPixels);
    // Drawing what is drawn once and kept (a moving window's picture): a tinted copy is made
    // the first time, so the picture is the same whenever it is made.
    bool tintAtOnce = false;

private:
    SDL_Texture* tile(SDL_Color c);
    bool stretched(SDL_Texture* tex, uint64_t id, const SDL_FRect& at, const SDL_FRect& uv);
    bool stretchedRects(SDL_Texture* tex, const SDL_FRect& at, const SDL_FRect& uv, SDL_Rect* src,
                        SDL_Rect* dst);
    // `drawn`: the pixels the quad covers.
    SDL_Texture* tinted(SDL_Texture* source, uint64_t id, SDL_Color c, int64_t drawn,
                        uint64_t* copyId);
    struct Tile {
        uint32_t rgb;
        SDL_Texture* texture;
    };
    struct Tint {
        uint64_t id;
        uint32_t rgba;
        SDL_Texture* texture;
        int64_t pixels;
        uint64_t used;
        uint64_t copyId;
        bool once;  // made at a colour's first ask and not asked for again (a fade's)
    };
    SDL_Renderer* m_r;
    std::vector<Tile> m_tiles;
    std::vector<Tint> m_tints;  // copies made, the least recently used given back first
    int64_t m_tintPixels = 0;
    std::vector<std::pair<uint64_t, uint32_t>> m_seen;  // asked once: the last few
    size_t m_nextSeen = 0;
    std::vector<SDL_Vertex> m_white;
    // A copy not made yet of more than `mostPixels` pixels is not made.
    SDL_Texture* stretch(SDL_Texture* tex, uint64_t id, const SDL_Rect& src, int w, int h,
                         int64_t mostPixels = INT64_MAX);
    struct Stretch {
        uint64_t id;  // the picture's (a freed texture's address comes back)
        SDL_Rect src;
        int w, h;
        SDL_Texture* texture;  // at least w x h: the copy is its top left
        int tw, th;
        uint64_t used;
    };
    std::vector<Stretch> m_stretches;
    int64_t m_stretchPixels = 0;
    uint64_t m_uses = 0, m_copies = 0;
};

// Sends commands to a renderer, joining neighbours that share a texture and blend mode into
// one SDL_RenderGeometry call; with `fills`, plain rectangles go out as fills.
class Batcher {
public:
    explicit Batcher(SDL_Renderer* r, FlatFills* fills = nullptr) : m_r(r), m_fills(fills) {}
    // Over see-through pixels (a picture composed over nothing) a see-through plain rectangle
    // is not a fill: the copies it is filled with leave the pixels opaque.
    bool seeThroughFills = true;
    void add(const DrawList& list, const DrawCmd& c);
    void flush();
    int calls() const { return m_calls; }
    int fills() const { return m_filled; }
    int tinted() const { return m_tinted; }

private:
    SDL_Renderer* m_r;
    FlatFills* m_fills;
    int m_filled = 0, m_tinted = 0;
    SDL_Texture* m_tex = nullptr;
    SDL_BlendMode m_blend = SDL_BLENDMODE_BLEND;
    std::vector<SDL_Vertex> m_v;
    std::vector<int> m_i;
    int m_calls = 0;
};

// What a layer drew last time, to find what differs in the next list.
class Damage {
public:
    // Adds to `dirty` the rectangles where `now` draws differently from the previous list,
    // then remembers `now`. The first call or a change of size marks everything; a command
    // drawn out of its old order marks where it was and where it is.
    void diff(const DrawList& now, std::vector<SDL_Rect>& dirty) {
        diff(now, 0, now.cmds().size(), dirty);
    }
    // The same for the commands [from, to) of `now` only.
    void diff(const DrawList& now, size_t from, size_t to, std::vector<SDL_Rect>& dirty);
    void forget() { m_valid = false; }
    bool valid() const { return m_valid; }

private:
    struct Key {
        const void* owner;
        uint32_t part;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const {
            return std::hash<const void*>()(k.owner) ^ (size_t(k.part) * 0x9E3779B97F4A7C15ull);
        }
    };
    struct Entry {
        uint64_t sig;
        SDL_Rect box;
        uint32_t index;
        bool seen;
    };
    std::unordered_map<Key, Entry, KeyHash> m_prev, m_next;
    int m_w = 0, m_h = 0;
    bool m_valid = false;
};

// The last command among [0, to) that is a plain rectangle over the whole screen at least
// `minAlpha` opaque (a window's shade; with 255, an opaque window's backing), or `to` (at most
// the list's size) when there is none.
size_t findCover(const DrawList& list, size_t to = SIZE_MAX, uint8_t minAlpha = 1);

// Joins overlapping or nearby rectangles so each pixel is drawn once and few passes are made.
void mergeRects(std::vector<SDL_Rect>& rects, int screenW, int screenH);
int64_t area(const std::vector<SDL_Rect>& rects);

}  // namespace front
