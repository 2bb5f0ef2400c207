#pragma once
// Draws a world into an SDL renderer: the board through the main camera in perspective, then
// the canvases. Both front ends share it, so a headless screenshot shows what a player sees.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/Ui.h"
#include "engine/World.h"
#include "front/render/BoardRaster.h"
#include "front/render/DrawList.h"

namespace engine {
class SpriteRenderer;
}

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;
typedef struct _TTF_Font TTF_Font;

namespace front {

// Whether what is drawn on the target stays there until it is drawn over. A window's pixels
// are in general not kept after a present, so the frame is composed in a texture and copied out
// whole; an offscreen surface keeps them, and so does a window whose platform promises it (see
// Presenter), so only what changed is drawn on it. Nothing else may draw on a kept target
// between frames. A kept target of another size than the frame has it drawn there between bars
// when it lies in it at one pixel a pixel; scaled (a window shrunk to the desktop), the frame is
// composed in a texture and the target takes only its changed rectangles from it.
enum class Output { Presented, Kept };

class Renderer {
public:
    // `contentDir` holds sprites/<name>.png and, optionally, fonts/*.ttf.
    Renderer(SDL_Renderer* target, std::string contentDir, Output output = Output::Presented);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Clears to the camera's background and draws the world, then the UI. Does not present.
    // With caching on (the default) the board's flat layer and the whole frame are kept in
    // textures and only the rectangles that changed since the last frame are drawn again;
    // off, every frame is drawn from nothing. Both give the same picture.
    void draw(engine::World& world) {
        prepare(world);
        compose();
    }
    // The two halves of draw: prepare brings the frame up to date and says whether it differs
    // from the last one (a window need not present an unchanged frame); compose puts it on
    // the target.
    bool prepare(engine::World& world);
    // Loads the picture `name` (a sprite of the content folder) before its first drawing, so a
    // front end can spread the next scene's loading over the frames of a quiet one; false when
    // there is no such picture.
    bool preload(engine::World& world, const std::string& name) {
        return sprite(world, name, true) != nullptr;
    }
    // Makes the textures of the labels under `root` (every canvas's when null), shown or not,
    // as they would be drawn now, for about `budgetMs`; true when none is left to make. The
    // renderer does it itself in frames that draw little, so a window or a text shown later
    // does not rasterize its labels in its first frame; a front end may call it behind a
    // loading panel. A label changed after it is made is made again when drawn.
    bool prepareLabels(engine::World& world, const engine::Object* root = nullptr,
                       double budgetMs = 1.0);
    void compose();
    void setCaching(bool on);
    // On SDL's software renderer the board's flat layer is drawn by the processor (see
    // BoardRaster) unless this is switched off; elsewhere it is always SDL's.
    void setProcessorBoard(bool on);
    // The target's pixels were lost (a window resized): the next frame is drawn whole.
    void forgetPixels() {
        m_frameDamage.forget();
        m_aboveDamage.forget();
        m_sendWhole = true;
    }
    // Where the target differs from the frame before, in the frame's pixels, when only that
    // changed on a kept target (lastFrame().kept); a present may send only these.
    const std::vector<SDL_Rect>& changedRects() const { return m_changed; }
    bool caching() const { return m_caching; }
    // On the software renderer a window in motion whose content does not change is drawn
    // from one picture of it at rest, moved and scaled whole, caching or not; off, from its
    // parts, each moved and scaled (what the picture is checked against).
    bool movingPictures = true;
    // The least size, in pixels of the drawing, that text is drawn at, so a small screen's
    // captions stay readable (11: 11 CSS pixels where a pixel is one); set by the front end.
    // A label whose text would no longer fit its rectangle at that size keeps its own size.
    int minTextPixels = 11;
    // A new scene's first frames are drawn behind the picture shown before it (the splash,
    // the loading panel, the scene left), a piece a frame within a budget: its pictures
    // decoded, labels rasterized, copies made and layers drawn; the scene shows once it is
    // drawn whole, as drawn from nothing. Off, a new scene is drawn whole in its first frame
    // (screenshots, tests); a front end that presents frames turns it on.
    bool spreadSceneStart = false;

    // What the last draw did.
    struct FrameStats {
        int commands = 0;        // things drawn, each a picture, a label or a set of particles
        int geometryCalls = 0;   // SDL_RenderGeometry calls, commands of one texture joined
        int fills = 0;           // plain rectangles drawn as fills (software renderer)
        int drawn = 0;           // commands drawn, each once for every rectangle it is drawn in
        int picturesLoaded = 0;  // decoded to draw this frame (not those loaded ahead)
        int dirtyRects = 0;      // rectangles drawn again (caching on)
        int64_t dirtyPixels = 0;
        int64_t boardPixels = 0;      // of which the board's flat layer
        int64_t underPixels = 0;      // drawn again in the layer under a shade
        bool covered = false;         // a shade covers the screen and what is under it was kept
        bool processorBoard = false;  // the board was drawn by the processor (BoardRaster)
        int moving = 0;          // windows in motion drawn from a picture of them at rest
        bool cached = false;          // drawn through the layers
        bool changed = false;         // differs from the frame before
        bool kept = false;       // only changedRects() changed on a target that keeps its pixels
        int labels = 0;          // labels rasterized (made ahead in this frame included)
        double labelMs = 0;      // the time they took, their textures made included
        int labelsAhead = 0;     // of which made ahead, for labels not drawn in this frame
        int glyphsWarmed = 0;    // characters rendered ahead in a font size (see warmGlyphs)
        int64_t deepPixels = 0;  // drawn ahead under a window beneath a shade (keepDeepLayer)
        bool held = false;       // a new scene is drawn behind the picture shown before it
        int slicesMade = 0;      // nine-slice pictures composed at a new size
        int slicesAhead = 0;     // of which made ahead, for what is not shown
    };
    const FrameStats& lastFrame() const { return m_stats; }

    // Labels turned into pixels since this renderer was made. Unchanged labels add nothing.
    uint64_t rasterizations() const { return m_rasterizations; }
    size_t cachedLabels() const { return m_labels.size(); }
    // The pixels of the labels not drawn whose textures the last pass of prepareLabels kept.
    int64_t hiddenLabelPixels() const { return m_hiddenLabelPixels; }
    // Labels not drawn are made and kept ahead until they reach this many pixels (16 MB of
    // textures); the last one made may pass it.
    int64_t hiddenLabelPixelsMax = int64_t(4) << 20;
    // What the frames that draw little give to labels and glyphs made ahead (every other one).
    double labelsAheadMs = 1.0;

    // The pixels drawn so far (before present), as a new surface the caller frees.
    SDL_Surface* readPixels() const;
    // Saves what was drawn as a PNG; returns an error text, or "" on success.
    std::string savePng(const std::string& path) const;

    SDL_Renderer* target() const { return m_target; }

    // How much room a label's text takes, laid out exactly as it is drawn (font, size, scale,
    // wrapping, rich text), against the room it has (its rectangle, before its own scale), in
    // screen pixels: for the translation report's check of texts that do not fit.
    struct TextFit {
        float textW = 0, textH = 0, rectW = 0, rectH = 0;
        int pixels = 0;  // the smallest font of the text as drawn, in pixels of the drawing
    };
    TextFit measureLabel(engine::World& world, const engine::Label& label);

    // A 2-D affine map on screen pixels that a window animation applies to a subtree.
    struct Xf {
        float sx = 1, sy = 1, tx = 0, ty = 0;
        engine::Vec2 apply(engine::Vec2 p) const { return {p.x * sx + tx, p.y * sy + ty}; }
        Xf then(const Xf& o) const {
            return {sx * o.sx, sy * o.sy, tx * o.sx + o.tx, ty * o.sy + o.ty};
        }
    };

private:
    struct Sprite {
        SDL_Texture* texture = nullptr;
        uint64_t id = 0;
        int w = 0, h = 0;
        // Frames and buttons keep this many pixels at each edge unstretched (nine slices);
        // content/sprites/slices.json names them.
        int border = 0;
    };
    struct LabelKey {
        std::string text;
        uint8_t r = 0, g = 0, b = 0;  // alpha is applied when drawing, so fades need no new text
        int fontSize = 0;             // canvas units
        float scale = 1;              // canvas units to pixels
        int minPixels = 1;            // no run of text smaller than this, where it fits:
        int boxW = 0, boxH = 0;       // the label's rectangle in pixels (0: not asked)
        int wrapWidth = 0;            // 0: no wrapping
        int align = 0;                // left, centre or right within the text block
        bool bold = false;
        bool rich = true;
        bool operator==(const LabelKey&) const = default;
    };
    struct LabelEntry {
        LabelKey key;
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
        uint64_t lastDrawn = 0;
        uint64_t id = 0;
        // With the player's text size: the key asked for and the room it had, which `key`
        // was fitted to.
        LabelKey asked;
        int roomW = 0, roomH = 0;
        uint64_t shown = ~uint64_t(0);  // the last frame that drew it (none yet); lastDrawn
                                        // counts its being made ahead too
    };
    // A nine-slice picture composed once at a size, so a frame, bar or panel is one quad.
    struct SliceKey {
        const Sprite* sprite;
        int w, h, border;
        auto operator<=>(const SliceKey&) const = default;
    };
    struct SliceEntry {
        SDL_Texture* texture = nullptr;
        uint64_t id = 0;
        uint64_t lastDrawn = 0;
    };

    // A board sprite's triangles, kept while what they are made from stays: the tiles and
    // marks need projecting again only when one moves or changes, or the camera does.
    struct FlatEntry {
        engine::Mat4 model{1};
        engine::Vec2 size{0, 0};
        SDL_Color color{0, 0, 0, 0};
        const Sprite* sprite = nullptr;
        uint64_t camera = 0;
        bool behind = false;  // through the camera's near plane: not drawn
        int grid = 1;         // cells a side: the triangles are gridIndices(grid)
        DrawCmd cmd;
        std::vector<SDL_Vertex> verts;
        uint64_t lastDrawn = 0;
    };

    // `quiet`: a picture that cannot be loaded is neither logged nor remembered (asked ahead).
    const Sprite* sprite(engine::World& world, const std::string& name, bool quiet = false);
    void preloadPictures(engine::World& world);
    TTF_Font* font(int pixelSize, bool bold);
    void loadFontPaths();

    void buildWorld(engine::World& world);
    void buildUi(engine::World& world);
    bool ensureLayers(int w, int h);
    void freeLayers();
    void redraw(SDL_Texture* layer, const DrawList& list, size_t from, size_t to,
                const std::vector<SDL_Rect>& rects, SDL_Texture* base, SDL_Color fill);
    void redraw(SDL_Texture* layer, const DrawList& list, const std::vector<SDL_Rect>& rects,
                SDL_Texture* base, SDL_Color fill) {
        redraw(layer, list, 0, list.cmds().size(), rects, base, fill);
    }
    void drawFrameLayer(int w, int h, SDL_Color fill);
    bool ensureUnder();
    bool readShown(SDL_Texture* to);
    void copyLayer(SDL_Texture* from, SDL_Texture* to);
    void submit(const DrawList& list);
    const SliceEntry* slices(const Sprite& spr, int w, int h, int border);
    void drawUiObject(engine::World& world, engine::Object& obj, const Xf& xf, float canvasScale,
                      float uiScale);
    void drawUiContent(engine::World& world, engine::Object& obj, const engine::ScreenRect& r,
                       const Xf& xf, float canvasScale, float uiScale);
    // A window in motion (opening, closing, sliding in) whose content does not change is drawn
    // from one picture of it at rest, moved and scaled whole: one copy a frame, not every
    // slice and label of it stretched again (Renderer_moving.cpp; the software renderer
    // only). False: draw it as it is.
    bool drawMoving(engine::World& world, engine::Object& obj, const Xf& rest, const Xf& moving,
                    float age, float canvasScale, float uiScale);
    struct MovingPicture {
        const engine::Object* owner = nullptr;
        uint64_t sig = 0;  // of its commands at rest
        SDL_Rect box{0, 0, 0, 0};
        SDL_Texture* texture = nullptr;  // the screen's size, the window at rest in `box`
        uint64_t id = 0;
        uint64_t lastDrawn = 0;
        int changes = 0;  // its content changed while it moved: drawn as it is then
    };
    MovingPicture* movingPicture(const engine::Object& owner, int w, int h);
    bool composeMoving(MovingPicture& p, const DrawList& group);
    void prepareMoving(int w, int h);
    void prepareSlices(engine::World& world, double budgetMs);
    void loadSlices(engine::World& world);
    void drawImage(engine::World& world, const engine::Image& img, const engine::ScreenRect& r,
                   const Xf& xf, engine::Color tint, float pixelScale);
    void drawLabel(const engine::Label& label, const engine::ScreenRect& r, const Xf& xf,
                   float pixelScale);
    void drawText(const void* owner, const std::string& text, engine::Color color, int fontSize,
                  engine::TextAnchor anchor, bool wrap, bool bold, bool rich,
                  const engine::ScreenRect& r, const Xf& xf, float pixelScale);
    LabelEntry& labelTexture(const void* owner, const LabelKey& key);
    // The key a text is drawn with in `r`, as drawText makes it.
    LabelKey textKey(const std::string& text, engine::Color color, int fontSize,
                     engine::TextAnchor anchor, bool wrap, bool bold, bool rich,
                     const engine::ScreenRect& r, float pixelScale) const;
    // Whether the owner's texture is the one `key` in `r` would draw now.
    bool labelReady(const void* owner, const LabelKey& key, const engine::ScreenRect& r) const;
    // The label as drawn from its canvas: its rectangle and the scale its text is drawn at;
    // false when it is in no canvas or would draw nothing.
    bool labelPlace(const engine::Label& label, engine::ScreenRect& r, float& pixelScale) const;
    // `smallest`, when given, takes the size in pixels of the smallest font the text is drawn in.
    SDL_Surface* rasterize(const LabelKey& key, int* smallest = nullptr);
    // The size rasterize gives the text, laid out as drawn but not drawn ({0, 0}: nothing).
    SDL_Point textSize(const LabelKey& key, int* smallest = nullptr);
    struct TextLayout;  // the text's runs and fonts, its lines and their pieces, its size
    bool fittedLayout(const LabelKey& key, int* smallest, TextLayout& t);
    bool layOut(const LabelKey& key, int minPixels, int* smallest, TextLayout& t);
    SDL_Surface* paint(const LabelKey& key, const TextLayout& t);
    // A font renders a glyph it has not drawn yet some twenty times slower than one it has
    // (SDL_ttf keeps what it rendered): every character labels are made of is rendered ahead
    // once in each font size open, a few at a time until `until` (a performance counter).
    void noteGlyphs(const std::string& text);
    bool warmGlyphs(uint64_t until);
    void evictLabels();
    void evictSlices();
    void evictFlats();

    SDL_Renderer* m_target;
    std::string m_contentDir;
    std::map<std::string, Sprite> m_sprites;
    std::map<std::string, int> m_slices;
    bool m_slicesLoaded = false;
    std::map<std::pair<int, bool>, TTF_Font*> m_fonts;
    std::string m_fontPath, m_boldFontPath;
    std::map<const void*, LabelEntry> m_labels;
    std::u32string m_glyphs = U"0123456789";  // every character met, the digits first
    std::unordered_set<char32_t> m_glyphSet;
    std::map<std::pair<int, bool>, size_t> m_glyphsWarm;  // how many of them each font drew
    // The player's text size (World::presentation), taken at the start of each frame's UI.
    float m_textScale = 1;
    // A label's text grown by m_textScale, shrunk back as far as it must to fit `room`.
    LabelEntry& grownText(const void* owner, LabelKey key, const engine::ScreenRect& room);
    std::map<SliceKey, SliceEntry> m_slices9;
    std::unordered_map<const engine::SpriteRenderer*, FlatEntry> m_flats;
    uint64_t m_camera = 1;  // changes whenever the projection does; 0 in an entry: none
    engine::Mat4 m_view{1}, m_proj{1};
    int m_viewW = 0, m_viewH = 0;
    uint64_t m_rasterizations = 0;
    int64_t m_hiddenLabelPixels = 0;
    uint64_t m_drawCount = 0;
    uint64_t m_nextTextureId = 1;

    Output m_output;
    bool m_caching = true;
    DrawList m_board, m_frame;  // the flat layer; models, particles and the canvases
    Damage m_boardDamage, m_frameDamage;
    SDL_Texture* m_boardTex = nullptr;
    SDL_Texture* m_frameTex = nullptr;
    // Under a shade that covers the whole screen (a window's), what lies beneath it is kept in
    // a layer of its own while it does not change, so the frames of the window above it draw
    // only the window: m_underDamage follows the commands under the shade, m_aboveDamage the
    // shade and what is over it, m_frameDamage still the whole list as shown. The layer and
    // the frame's texture trade places when a shade comes and goes.
    SDL_Texture* m_underTex = nullptr;
    Damage m_underDamage, m_aboveDamage;
    bool m_covered = false;  // the last frame was drawn over m_underTex
    const void* m_coverOwner = nullptr;
    uint32_t m_coverPart = 0;
    // Beneath a see-through shade, an opaque window over the whole screen hides what lies
    // under it; when the shade goes and the window moves or goes, that comes into view. It is
    // drawn ahead, an eighth of the screen in each frame that draws little, into a layer of its
    // own, which becomes the layer under the window when the window becomes the shade.
    void keepDeepLayer(size_t cover, int w, int h, SDL_Color fill, bool quiet);
    bool takeDeepLayer(const DrawCmd& shade);
    void dropDeepLayer();
    SDL_Texture* m_deepTex = nullptr;
    Damage m_deepDamage;
    std::vector<SDL_Rect> m_deepPending;  // where the layer is not yet what is under the window
    const void* m_deepOwner = nullptr;
    uint32_t m_deepPart = 0;
    void warmReadBack(size_t bytes);
    std::unique_ptr<uint8_t[]> m_readBack;  // the target's pixels read back, on a kept target
    size_t m_readBackSize = 0, m_readBackWarm = 0;
    std::vector<SDL_Rect> m_scratch;
    int m_layerW = 0, m_layerH = 0;
    bool m_layersFailed = false;
    bool m_direct = false;  // the frame is drawn on the target itself, which keeps it
    bool m_softwareTarget = false;
    std::unique_ptr<FlatFills> m_fills;  // on the software renderer only
    // On the software renderer the board is drawn by the processor straight into
    // m_boardPixels, a streaming layer; m_boardTex, where SDL draws it, is made only for a
    // board the processor cannot draw. m_boardBase: the layer the frame is composed from.
    std::unique_ptr<BoardRaster> m_boardRaster;
    SDL_Texture* m_boardPixels = nullptr;
    SDL_Texture* m_boardBase = nullptr;
    SDL_Texture* m_wholeBoardTex = nullptr;  // the board drawn from nothing, uncached
    uint32_t m_layerFormat = SDL_PIXELFORMAT_ARGB8888;
    void drawBoardLayer(SDL_Color fill);
    bool drawWholeBoard(int w, int h, SDL_Color fill);
    bool m_sendWhole = true;          // the next frame goes whole (copied, or bars cleared)
    std::vector<SDL_Rect> m_unsent;   // changed in the frame texture since the last compose
    std::vector<SDL_Rect> m_changed;  // what the last frame changed on the target
    SDL_Color m_boardFill{0, 0, 0, 0};
    bool boardFillChanged(SDL_Color fill);

    // A new scene drawn behind the picture shown (spreadSceneStart), in Renderer_scene.cpp:
    // the board's layer and the frame (in m_underTex) are drawn where they differ from the
    // lists as they stand, a band at a time, until nothing is left; then the frame is shown.
    void noticeScene(engine::World& world);
    bool drawBehind(int w, int h, SDL_Color fill);  // false: the frame is drawn as usual
    bool holdFrame(int w, int h, SDL_Color fill);   // the picture shown stays
    bool giveUp(int w, int h, SDL_Color fill);
    void endBehind();
    void warmCopies();
    void drawSome(const DrawList& list, std::vector<SDL_Rect>& pending,
                  const std::function<void(const std::vector<SDL_Rect>&)>& draw);
    // Whether first-time work (a picture, a label, nine slices) waits for a later frame.
    bool deferring();
    uint64_t m_scene = 0;
    bool m_behind = false, m_building = false, m_deferred = false, m_blankShown = false;
    bool m_copiesDone = false;
    uint64_t m_behindFrom = 0, m_deadline = 0, m_deferrals = 0;
    int64_t m_pixelsLeft = 0, m_lastLeft = 0, m_drawnPixels = 0;
    uint64_t m_drawnTicks = 0, m_blankAt = 0, m_budgetTicks = 0;
    int m_stuck = 0, m_piecesMade = 0;
    // Under a shade: m_behindDamage follows the commands under it (in m_underTex), m_behindAbove
    // the shade and what is over it (in m_behindTex), m_behindWhole the whole list.
    Damage m_behindDamage, m_behindAbove, m_behindWhole;
    std::vector<SDL_Rect> m_boardPending, m_behindPending, m_abovePending;
    SDL_Texture* m_behindTex = nullptr;
    bool m_behindShaded = false;
    const void* m_behindShadeOwner = nullptr;
    uint32_t m_behindShadePart = 0;
    std::vector<uint64_t> m_stable, m_stableNext;  // commands as they were in the last frame
    SDL_Color m_fill{0, 0, 0, 255};
    std::vector<SDL_Rect> m_dirty, m_boardDirty;
    std::vector<MovingPicture> m_moving;  // a window or two in motion at once
    DrawList m_group;                     // a moving window's commands at rest
    bool m_inMoving = false;
    size_t m_movingCmd = SIZE_MAX;  // the topmost window drawn from its picture, in m_frame
    const void* m_coverMoving = nullptr;  // the last frame's cover was that window's picture
    SDL_Texture* m_movingTarget = nullptr;  // software: where the pictures are composed
    FrameStats m_stats;
};

// A software renderer on a surface: screenshots and benchmarks, with no video driver at all.
class Offscreen {
public:
    Offscreen(int w, int h);
    ~Offscreen();
    Offscreen(const Offscreen&) = delete;
    Offscreen& operator=(const Offscreen&) = delete;
    SDL_Renderer* renderer() const { return m_renderer; }
    SDL_Surface* surface() const { return m_surface; }
    int width() const { return m_w; }
    int height() const { return m_h; }

private:
    int m_w, m_h;
    SDL_Surface* m_surface = nullptr;
    SDL_Renderer* m_renderer = nullptr;
};

// Motion the front end gives a model in an animator state, `t` seconds into it.
struct ModelPose {
    float lift = 0;   // upwards, as a fraction of the model's height
    float shift = 0;  // sideways, fraction of height
    float tilt = 0;   // radians, falling over about the feet
    engine::Color tint = engine::kWhite;
    float glow = 0;  // 0..1, an additive pass
};
ModelPose modelPose(const std::string& state, float t);

// The scale a UI object's text is drawn at: its outermost canvas's factor times the vertical
// scale of every object below that canvas down to it, its own included; `root`, when given,
// takes that canvas (null: in none).
float drawnScale(const engine::Object& obj, const engine::Canvas** root);

// The transform a window animation state gives its object's subtree, `t` seconds in.
Renderer::Xf windowMotion(const std::string& state, float t, const engine::ScreenRect& rect,
                          engine::Vec2 pivot, int screenW);

}  // namespace front
