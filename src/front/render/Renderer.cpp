#include "front/render/Renderer.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include <fmt/core.h>

#include "engine/Camera.h"
#include "engine/Particles.h"
#include "engine/Render.h"
#include "front/render/Draw.h"
#include "front/render/Png.h"

namespace front {

namespace {
constexpr const char* kSystemFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kSystemBoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
// A label not drawn for this many frames gives its texture back; hidden windows come back
// with one rasterization each.
constexpr uint64_t kLabelIdleFrames = 600;
}  // namespace

Renderer::Renderer(SDL_Renderer* target, std::string contentDir, Output output)
    : m_target(target), m_contentDir(std::move(contentDir)), m_output(output) {
    SDL_RendererInfo info{};
    m_softwareTarget = SDL_GetRendererInfo(m_target, &info) == 0 && info.name &&
                       std::string(info.name) == "software";
    if (m_softwareTarget) {
        m_fills = std::make_unique<FlatFills>(m_target);
        m_boardRaster = std::make_unique<BoardRaster>();
    }
    // Both are reference counted, so front ends and tests may each hold a renderer.
    if (TTF_Init() != 0) std::fprintf(stderr, "render: TTF_Init failed: %s\n", TTF_GetError());
    IMG_Init(IMG_INIT_PNG);
    SDL_SetRenderDrawBlendMode(m_target, SDL_BLENDMODE_BLEND);
    loadFontPaths();
}

Renderer::~Renderer() {
    freeLayers();
    for (auto& p : m_moving)
        if (p.texture) SDL_DestroyTexture(p.texture);
    if (m_movingTarget) SDL_DestroyTexture(m_movingTarget);
    for (auto& [key, e] : m_slices9)
        if (e.texture) SDL_DestroyTexture(e.texture);
    for (auto& [name, s] : m_sprites)
        if (s.texture) SDL_DestroyTexture(s.texture);
    for (auto& [key, e] : m_labels)
        if (e.texture) SDL_DestroyTexture(e.texture);
    for (auto& [key, f] : m_fonts)
        if (f) TTF_CloseFont(f);
    // IMG_Quit is not reference counted, so the loaders stay for the process.
    TTF_Quit();
}

void Renderer::loadFontPaths() {
    namespace fs = std::filesystem;
    std::vector<std::string> found;
    std::error_code ec;
    fs::path dir = fs::path(m_contentDir) / "fonts";
    if (fs::is_directory(dir, ec)) {
        for (auto& e : fs::directory_iterator(dir, ec))
            if (e.path().extension() == ".ttf") found.push_back(e.path().string());
        // Directory order is unspecified, so sorting makes the choice below the same on every
        // machine.
        std::sort(found.begin(), found.end());
    }
    for (auto& f : found) {
        // The first match of each kind wins: from A-Bold.ttf, A.ttf and B.ttf, bold is A-Bold.ttf
        // and regular is A.ttf.
        bool isBold = fs::path(f).filename().string().find("Bold") != std::string::npos;
        if (isBold && m_boldFontPath.empty()) m_boldFontPath = f;
        if (!isBold && m_fontPath.empty()) m_fontPath = f;
    }
    // The system bold is taken only along with the system regular. With a regular content font and
    // no bold one, the bold path stays empty and font() thickens the regular face, so two families
    // are not mixed.
    if (m_fontPath.empty()) {
        m_fontPath = kSystemFont;
        if (m_boldFontPath.empty()) m_boldFontPath = kSystemBoldFont;
    }
}

// Opens a font once per size and weight. Failures are cached as null too, so a missing file is not
// tried again for the same key, and callers must be ready for null.
TTF_Font* Renderer::font(int pixelSize, bool bold) {
    auto key = std::make_pair(pixelSize, bold);
    if (auto it = m_fonts.find(key); it != m_fonts.end()) return it->second;
    TTF_Font* f = nullptr;
    if (bold && !m_boldFontPath.empty()) f = TTF_OpenFont(m_boldFontPath.c_str(), pixelSize);
    // Reached for regular text, for bold without a bold file, and for a bold file that did not
    // open; in the last two cases SDL_ttf makes the bold style itself.
    if (!f) {
        f = TTF_OpenFont(m_fontPath.c_str(), pixelSize);
        if (f && bold) TTF_SetFontStyle(f, TTF_STYLE_BOLD);
    }
    // Printed only while the cache is empty. The null stored below fills it, so a missing font
    // gives one message rather than one per size.
    if (!f && m_fonts.empty())
        std::fprintf(stderr, "render: cannot open font %s: %s\n", m_fontPath.c_str(),
                     TTF_GetError());
    m_fonts[key] = f;
    return f;
}

void Renderer::loadSlices(engine::World& world) {
    // Set before reading, so a missing or bad file is not opened again for each sprite.
    m_slicesLoaded = true;
    std::string path = m_contentDir + "/sprites/slices.json";
    std::ifstream in(path);
    if (!in) return;  // optional: without it every picture stretches whole
    try {
        nlohmann::json j = nlohmann::json::parse(in);
        for (auto& [name, border] : j.items()) {
            if (!border.is_number_integer() || border.get<int>() < 0)
                throw std::runtime_error("\"" + name + "\" wants a whole number of pixels");
            m_slices[name] = border.get<int>();
        }
    } catch (const std::exception& e) {
        world.log.write("render: " + path + ": " + e.what() + "; pictures stretch whole");
        // All or nothing: borders read before the bad entry are dropped as well, so a broken file
        // does not leave some pictures sliced and others stretched.
        m_slices.clear();
    }
}

namespace {

// The games service's avatar, drawn from the player's name: a mirrored 5 x 5 pattern in a
// colour of the name's own, so each name keeps its face and two names rarely share one.
SDL_Surface* avatarFromName(const std::string& name) {
    uint32_t h = 2166136261u;  // FNV-1a
    for (unsigned char ch : name) h = (h ^ ch) * 16777619u;
    // The side is 12 * 6 = 72 pixels: five cells take 60, and the half cell left over at each edge
    // is a margin of 6.
    constexpr int kCell = 12, kCells = 5, kSide = kCell * (kCells + 1);
    SDL_Surface* surf = SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surf) return nullptr;
    const Uint32 back = SDL_MapRGBA(surf->format, 36, 32, 52, 255);
    // Each channel takes seven bits of the hash and adds 96, giving 96 to 223, so the pattern
    // stays brighter than the dark background.
    const Uint32 fore =
        SDL_MapRGBA(surf->format, Uint8(96 + (h & 0x7f)), Uint8(96 + ((h >> 7) & 0x7f)),
                    Uint8(96 + ((h >> 14) & 0x7f)), 255);
    SDL_FillRect(surf, nullptr, back);
    uint32_t bits = h >> 17;  // 15 bits: three columns of five, mirrored
    for (int col = 0; col < 3; ++col)
        for (int row = 0; row < kCells; ++row, bits >>= 1) {
            // The shift is in the loop's step, so a clear bit is still used up when its cell is
            // skipped.
            if (!(bits & 1)) continue;
            // Column 0 also fills 4, and column 1 also fills 3. Column 2 is its own mirror and is
            // filled twice with the same colour.
            for (int c : {col, kCells - 1 - col}) {
                SDL_Rect r{kCell / 2 + c * kCell, kCell / 2 + row * kCell, kCell, kCell};
                SDL_FillRect(surf, &r, fore);
            }
        }
    return surf;
}

}  // namespace

const Renderer::Sprite* Renderer::sprite(engine::World& world, const std::string& name,
                                         bool quiet) {
    if (!m_slicesLoaded) loadSlices(world);
    auto it = m_sprites.find(name);
    if (it == m_sprites.end()) {
        if (deferring()) return nullptr;
        std::string path = m_contentDir + "/sprites/" + name + ".png";
        Sprite s;
        const bool avatar = name.rfind("avatar:", 0) == 0;
        if (SDL_Surface* surf = avatar ? avatarFromName(name.substr(7)) : IMG_Load(path.c_str())) {
            s.texture = SDL_CreateTextureFromSurface(m_target, surf);
            s.id = m_nextTextureId++;
            s.w = surf->w;
            s.h = surf->h;
            if (s.texture && m_boardRaster) m_boardRaster->addPicture(s.id, surf);
            SDL_FreeSurface(surf);
            if (s.texture) SDL_SetTextureBlendMode(s.texture, SDL_BLENDMODE_BLEND);
            if (auto sl = m_slices.find(name); sl != m_slices.end())
                s.border = std::min(sl->second, std::min(s.w, s.h) / 2);
        }
        if (!s.texture && quiet) return nullptr;
        if (!quiet) ++m_stats.picturesLoaded;
        if (!s.texture) world.log.write("render: missing sprite " + path);
        it = m_sprites.emplace(name, s).first;
    }
    return it->second.texture ? &it->second : nullptr;
}

void Renderer::preloadPictures(engine::World& world) {
    // What is not shown yet (a window's pictures, an effect's) is loaded a little at a time in
    // frames that draw little, so the frame that first shows it does not decode its pictures.
    if (m_drawCount % 16 != 8) return;
    const uint64_t start = SDL_GetPerformanceCounter();
    const uint64_t budget = SDL_GetPerformanceFrequency() / 1000;  // 1 ms
    auto want = [&](const std::string& name) {
        if (name.empty() || m_sprites.count(name)) return true;
        sprite(world, name, true);
        return SDL_GetPerformanceCounter() - start < budget;
    };
    for (auto* c : world.findComponents<engine::Image>())
        if (!want(c->sprite)) return;
    for (auto* c : world.findComponents<engine::SpriteRenderer>())
        if (!want(c->sprite)) return;
    for (auto* c : world.findComponents<engine::Billboard>())
        if (!want(c->sprite)) return;
    for (auto* c : world.findComponents<engine::ParticleSystem>())
        if (!want(c->sprite)) return;
}

void Renderer::setProcessorBoard(bool on) {
    if (on == bool(m_boardRaster) || (on && !m_softwareTarget)) return;
    m_boardRaster = on ? std::make_unique<BoardRaster>() : nullptr;
    if (on)
        for (auto& [name, s] : m_sprites) {
            // Pictures loaded before: their pixels again (an avatar is made again).
            if (!s.texture) continue;
            SDL_Surface* surf = name.rfind("avatar:", 0) == 0
                                    ? avatarFromName(name.substr(7))
                                    : IMG_Load((m_contentDir + "/sprites/" + name + ".png").c_str());
            m_boardRaster->addPicture(s.id, surf);
            SDL_FreeSurface(surf);
        }
    freeLayers();  // made again, of the kind the board now needs
}

void Renderer::drawBoardLayer(SDL_Color fill) {
    const int w = m_layerW, h = m_layerH;
    const bool byProcessor = m_boardPixels && m_boardRaster && m_boardRaster->canDraw(m_board);
    SDL_Texture* layer = byProcessor ? m_boardPixels : m_boardTex;
    if (!layer) {
        m_boardTex = SDL_CreateTexture(m_target, m_layerFormat, SDL_TEXTUREACCESS_TARGET, w, h);
        if (m_boardTex) SDL_SetTextureBlendMode(m_boardTex, SDL_BLENDMODE_NONE);
        layer = m_boardTex;
    }
    // A layer that missed frames is drawn whole, and the frame over it with it.
    if (layer != m_boardBase) m_boardDirty.assign(1, SDL_Rect{0, 0, w, h});
    m_boardBase = layer;
    if (!layer) return;
    if (byProcessor) {
        const int drawn = m_boardRaster->draw(m_board, m_boardDirty, fill, layer);
        if (drawn >= 0) {
            m_stats.drawn += drawn;
            m_stats.processorBoard = true;
            return;
        }
        // Not lent its pixels: SDL draws the board from now on.
        m_boardBase = nullptr;
        SDL_DestroyTexture(m_boardPixels);
        m_boardPixels = nullptr;
        return drawBoardLayer(fill);
    }
    redraw(m_boardTex, m_board, m_boardDirty, nullptr, fill);
}

bool Renderer::drawWholeBoard(int w, int h, SDL_Color fill) {
    if (!m_boardRaster || !m_boardRaster->canDraw(m_board)) return false;
    int tw = 0, th = 0;
    if (m_wholeBoardTex) SDL_QueryTexture(m_wholeBoardTex, nullptr, nullptr, &tw, &th);
    if (m_wholeBoardTex && (tw != w || th != h)) {
        SDL_DestroyTexture(m_wholeBoardTex);
        m_wholeBoardTex = nullptr;
    }
    if (!m_wholeBoardTex) {
        m_wholeBoardTex = SDL_CreateTexture(m_target, SDL_PIXELFORMAT_ARGB8888,
                                            SDL_TEXTUREACCESS_STREAMING, w, h);
        if (!m_wholeBoardTex) return false;
        SDL_SetTextureBlendMode(m_wholeBoardTex, SDL_BLENDMODE_NONE);
    }
    const int drawn = m_boardRaster->draw(m_board, {SDL_Rect{0, 0, w, h}}, fill, m_wholeBoardTex);
    if (drawn < 0) return false;
    SDL_RenderCopy(m_target, m_wholeBoardTex, nullptr, nullptr);
    m_stats.processorBoard = true;
    return true;
}

void Renderer::setCaching(bool on) {
    if (on == m_caching) return;
    m_caching = on;
    m_boardDamage.forget();
    m_frameDamage.forget();
    m_aboveDamage.forget();
    m_covered = false;
}

bool Renderer::prepare(engine::World& world) {
    ++m_drawCount;
    m_stats = FrameStats{};
    const int w = world.screenWidth, h = world.screenHeight;
    engine::Color bg{0, 0, 0, 1};
    if (auto* cam = world.mainCamera()) bg = cam->background;
    const SDL_Color fill{draw::byte(bg.r), draw::byte(bg.g), draw::byte(bg.b), 255};

    noticeScene(world);
    m_building = m_behind;
    m_board.clear(w, h);
    m_frame.clear(w, h);
    m_movingCmd = SIZE_MAX;
    buildWorld(world);
    buildUi(world);
    m_building = false;

    m_stats.commands = int(m_board.cmds().size() + m_frame.cmds().size());

    if (m_behind && drawBehind(w, h, fill)) {
        m_fill = fill;
        SDL_SetRenderTarget(m_target, nullptr);
        SDL_SetRenderDrawBlendMode(m_target, SDL_BLENDMODE_BLEND);
        evictLabels();
        evictSlices();
        evictFlats();
        return m_stats.changed;
    }
    if (m_caching && ensureLayers(w, h)) {
        m_stats.cached = true;
        if (boardFillChanged(fill)) m_boardDamage.forget();
        m_boardDirty.clear();
        m_boardDamage.diff(m_board, m_boardDirty);
        // What a new scene drawn behind the picture left undrawn on the board.
        m_boardDirty.insert(m_boardDirty.end(), m_boardPending.begin(), m_boardPending.end());
        m_boardPending.clear();
        mergeRects(m_boardDirty, w, h);
        drawBoardLayer(fill);
        if (m_direct && m_sendWhole) {
            // A whole frame on the target: the bars beside it take the background.
            SDL_SetRenderTarget(m_target, nullptr);
            SDL_SetRenderDrawColor(m_target, fill.r, fill.g, fill.b, 255);
            SDL_RenderClear(m_target);
            m_sendWhole = false;
        }
        drawFrameLayer(w, h, fill);
        m_stats.kept = m_direct;
        if (m_direct) {
            m_changed = m_dirty;
        } else {
            m_unsent.insert(m_unsent.end(), m_dirty.begin(), m_dirty.end());
            mergeRects(m_unsent, w, h);
        }
        m_stats.boardPixels = area(m_boardDirty);
        m_stats.dirtyPixels = area(m_dirty);
        m_stats.dirtyRects = int(m_dirty.size());
        m_stats.changed = !m_dirty.empty();
        SDL_SetRenderTarget(m_target, nullptr);
    } else {
        SDL_SetRenderDrawColor(m_target, fill.r, fill.g, fill.b, 255);
        SDL_RenderClear(m_target);
        if (!drawWholeBoard(w, h, fill)) submit(m_board);
        submit(m_frame);
        m_stats.changed = true;
    }
    m_fill = fill;
    SDL_SetRenderDrawBlendMode(m_target, SDL_BLENDMODE_BLEND);
    if (m_direct && m_softwareTarget && m_stats.cached &&
        m_stats.dirtyPixels * 8 < int64_t(w) * h && m_readBackWarm < size_t(w) * size_t(h) * 4)
        warmReadBack(size_t(1) << 20);
    if (m_stats.dirtyPixels * 8 < int64_t(w) * h) {
        preloadPictures(world);
        // Every other such frame (not those loading pictures), about a millisecond of the
        // labels not shown yet.
        if (m_drawCount % 2 == 1) prepareLabels(world, nullptr, labelsAheadMs);
        if (m_stats.cached && m_drawCount % 16 == 12) prepareMoving(w, h);
        if (m_drawCount % 16 == 4) prepareSlices(world, 1.0);
    }
    evictLabels();
    evictSlices();
    evictFlats();
    return m_stats.changed;
}

bool Renderer::boardFillChanged(SDL_Color fill) {
    const bool changed = fill.r != m_boardFill.r || fill.g != m_boardFill.g ||
                         fill.b != m_boardFill.b || fill.a != m_boardFill.a;
    m_boardFill = fill;
    return changed;
}

void Renderer::compose() {
    if (!m_stats.cached || m_direct || !m_frameTex) return;  // already on the target
    // A kept target of another size (a scaled window) takes the frame's changed rectangles
    // only: the whole frame's copy clipped to each, so every pixel samples the frame as in
    // a whole copy (a part copied on its own would round its edges otherwise). SDL's software
    // renderer clips a scaled copy on whole source pixels, so it always takes the whole.
    if (m_output == Output::Kept && !m_sendWhole && !m_softwareTarget) {
        for (const SDL_Rect& r : m_unsent) {
            // The clip is scaled to the window's pixels and rounded inwards there: two pixels
            // more on each side reach every window pixel whose sample lies in the rectangle
            // (the rest of the copy is the frame as it was).
            SDL_Rect g{std::max(0, r.x - 2), std::max(0, r.y - 2), 0, 0};
            g.w = std::min(m_layerW, r.x + r.w + 2) - g.x;
            g.h = std::min(m_layerH, r.y + r.h + 2) - g.y;
            SDL_RenderSetClipRect(m_target, &g);
            SDL_RenderCopy(m_target, m_frameTex, nullptr, nullptr);
        }
        SDL_RenderSetClipRect(m_target, nullptr);
        m_changed.swap(m_unsent);
        m_unsent.clear();
        m_stats.kept = true;
        return;
    }
    int ow = 0, oh = 0;
    // A letterboxed window shows bars beside the frame; they take the background.
    if (SDL_GetRendererOutputSize(m_target, &ow, &oh) == 0 && (ow != m_layerW || oh != m_layerH)) {
        SDL_SetRenderDrawColor(m_target, m_fill.r, m_fill.g, m_fill.b, 255);
        SDL_RenderClear(m_target);
    }
    SDL_RenderCopy(m_target, m_frameTex, nullptr, nullptr);
    m_unsent.clear();
    m_sendWhole = false;
}

size_t findCover(const DrawList& list, size_t to, uint8_t minAlpha) {
    const auto& cmds = list.cmds();
    to = std::min(to, cmds.size());
    for (size_t i = to; i-- > 0;) {
        const DrawCmd& c = cmds[i];
        if (c.texture || c.box.x > 0 || c.box.y > 0 || c.box.x + c.box.w < list.width() ||
            c.box.y + c.box.h < list.height())
            continue;
        SDL_FRect r;
        SDL_Color col;
        if (plainRect(list, c, &r, &col) && col.a > 0 && col.a >= minAlpha &&
            r.x <= 0 && r.y <= 0 && r.x + r.w >= float(list.width()) &&
            r.y + r.h >= float(list.height()))
            return i;
    }
    return to;
}

void Renderer::drawFrameLayer(int w, int h, SDL_Color fill) {
    const size_t n = m_frame.cmds().size();
    size_t cover = findCover(m_frame);
    // A window in motion drawn from its picture covers what is under it as a shade does,
    // unless a shade lies under it: that shade stays the cover (its layer kept, the picture
    // drawn over it), so the motion's frames change no layer.
    if (m_movingCmd < n && (cover >= n || cover > m_movingCmd)) cover = m_movingCmd;
    if (cover < n && cover > 0 && ensureUnder()) {
        const DrawCmd& shade = m_frame.cmds()[cover];
        bool shownKept = false;  // the target shows the last frame and the layer is taken from it
        if (m_covered && m_coverMoving &&
            (shade.owner != m_coverOwner || shade.part != m_coverPart)) {
            // What a moving window covered is still the layer, and the picture shown is that
            // layer with what was over it: only what the list now draws differently is drawn
            // (a window come to rest: its shade and itself).
        } else if (!m_covered || shade.owner != m_coverOwner || shade.part != m_coverPart) {
            // A shade has just come: what it covers is the picture shown (the board and the
            // last frame's list) wherever the commands under it are those the last frame drew.
            // The frame's texture becomes that layer (the frame is drawn whole again below,
            // from it); the software renderer's target is read back, a copy of memory. Read
            // back from OpenGL costs more than drawing the layer whole (on llvmpipe, 23-25 ms
            // at 1080x1920), so there it is drawn whole.
            // A window that was under the last shade has its layer drawn ahead, if it is whole.
            if (!takeDeepLayer(shade)) {
                m_underDamage = m_frameDamage;
                if (m_underDamage.valid() && !m_direct)
                    std::swap(m_underTex, m_frameTex);
                else if (m_underDamage.valid() && (!m_softwareTarget || !readShown(m_underTex)))
                    m_underDamage.forget();
                else
                    shownKept = m_underDamage.valid();
            }
            m_aboveDamage.forget();
        }
        SDL_Texture* out = m_direct ? nullptr : m_frameTex;
        std::vector<SDL_Rect> under = m_boardDirty;
        m_underDamage.diff(m_frame, 0, cover, under);
        mergeRects(under, w, h);
        redraw(m_underTex, m_frame, 0, cover, under, m_boardBase, fill);
        m_dirty = under;
        if (shownKept) {
            // The target still shows the last frame: it differs from this one only where the
            // layer did (what the last frame drew over the new cover is among that) and where
            // the commands over the cover lie.
            m_scratch.clear();
            m_aboveDamage.diff(m_frame, cover, n, m_scratch);
            for (size_t i = cover; i < n; ++i) m_dirty.push_back(m_frame.cmds()[i].box);
        } else {
            m_aboveDamage.diff(m_frame, cover, n, m_dirty);
        }
        mergeRects(m_dirty, w, h);
        redraw(out, m_frame, cover, n, m_dirty, m_underTex, fill);
        m_scratch.clear();
        m_frameDamage.diff(m_frame, m_scratch);
        m_covered = true;
        m_coverOwner = shade.owner;
        m_coverPart = shade.part;
        m_coverMoving = cover == m_movingCmd ? shade.owner : nullptr;
        m_stats.underPixels = area(under);
        m_stats.covered = true;
        keepDeepLayer(cover, w, h, fill, (area(under) + area(m_dirty)) * 8 < int64_t(w) * h);
        return;
    }
    if (m_covered) {
        // The shade has gone: the layer under it is the picture wherever the list now draws
        // what it drew under the shade.
        m_covered = false;
        dropDeepLayer();
        if (m_direct)
            copyLayer(m_underTex, nullptr);
        else
            std::swap(m_underTex, m_frameTex);
        SDL_Texture* out = m_direct ? nullptr : m_frameTex;
        m_dirty = m_boardDirty;
        m_underDamage.diff(m_frame, m_dirty);
        mergeRects(m_dirty, w, h);
        redraw(out, m_frame, m_dirty, m_boardBase, fill);
        m_scratch.clear();
        m_frameDamage.diff(m_frame, m_scratch);
        m_underDamage.forget();
        m_stats.underPixels = area(m_dirty);
        m_dirty.assign(1, SDL_Rect{0, 0, w, h});
        return;
    }
    // What changed on the board shows through wherever nothing above it changed.
    m_dirty = m_boardDirty;
    m_frameDamage.diff(m_frame, m_dirty);
    mergeRects(m_dirty, w, h);
    redraw(m_direct ? nullptr : m_frameTex, m_frame, m_dirty, m_boardBase, fill);
}

bool Renderer::ensureUnder() {
    if (m_underTex) return true;
    m_underTex =
        SDL_CreateTexture(m_target, m_layerFormat, SDL_TEXTUREACCESS_TARGET, m_layerW, m_layerH);
    if (!m_underTex) return false;
    SDL_SetTextureBlendMode(m_underTex, SDL_BLENDMODE_NONE);
    m_covered = false;
    return true;
}

void Renderer::copyLayer(SDL_Texture* from, SDL_Texture* to) {
    SDL_SetRenderTarget(m_target, to);
    SDL_RenderSetClipRect(m_target, nullptr);
    SDL_RenderCopy(m_target, from, nullptr, nullptr);
}

bool Renderer::readShown(SDL_Texture* to) {
    Uint32 format = SDL_PIXELFORMAT_ARGB8888;
    SDL_QueryTexture(to, &format, nullptr, nullptr, nullptr);
    const int pitch = m_layerW * 4;
    warmReadBack(0);
    SDL_SetRenderTarget(m_target, nullptr);
    SDL_RenderSetClipRect(m_target, nullptr);
    return SDL_RenderReadPixels(m_target, nullptr, format, m_readBack.get(), pitch) == 0 &&
           SDL_UpdateTexture(to, nullptr, m_readBack.get(), pitch) == 0;
}

void Renderer::warmReadBack(size_t bytes) {
    // Its pages are first touched a piece at a time in frames that draw little: touched all
    // at once, in the frame a shade comes, they cost more than the copy itself.
    const size_t size = size_t(m_layerW) * size_t(m_layerH) * 4;
    if (m_readBackSize != size) {
        m_readBack.reset(new uint8_t[size]);  // not zeroed: touched as it is warmed
        m_readBackSize = size;
        m_readBackWarm = 0;
    }
    const size_t to = std::min(size, m_readBackWarm + bytes);
    if (to > m_readBackWarm) std::memset(m_readBack.get() + m_readBackWarm, 0, to - m_readBackWarm);
    m_readBackWarm = to;
}

bool Renderer::ensureLayers(int w, int h) {
    if (m_layersFailed) return false;
    bool direct = false;
    if (m_output == Output::Kept) {
        int ow = 0, oh = 0;
        SDL_GetRendererOutputSize(m_target, &ow, &oh);
        // The frame covers the target, or lies in it at one pixel a pixel between bars (the
        // page's canvas on a phone taller than the layout, a window widened): drawn straight
        // there. A scaled frame would not cover its pixels.
        float sx = 0, sy = 0;
        SDL_RenderGetScale(m_target, &sx, &sy);
        SDL_Rect vp{0, 0, 0, 0};
        SDL_RenderGetViewport(m_target, &vp);
        direct = (ow == w && oh == h) || (sx == 1 && sy == 1 && vp.w == w && vp.h == h);
    }
    if ((m_boardTex || m_boardPixels) && m_layerW == w && m_layerH == h && direct == m_direct &&
        (direct || m_frameTex))
        return true;
    freeLayers();
    if (w <= 0 || h <= 0) return false;
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(m_target, &info);
    // Layers in the window's own format copy to it without converting every pixel.
    Uint32 format = SDL_PIXELFORMAT_ARGB8888;
    if (SDL_Window* win = SDL_RenderGetWindow(m_target)) {
        Uint32 f = SDL_GetWindowPixelFormat(win);
        if (f == SDL_PIXELFORMAT_RGB888 || f == SDL_PIXELFORMAT_ARGB8888 ||
            f == SDL_PIXELFORMAT_BGR888 || f == SDL_PIXELFORMAT_ABGR8888)
            format = f;
    }
    if (info.flags & SDL_RENDERER_TARGETTEXTURE) {
        // The board drawn by the processor needs its pixels laid out as its own buffer's.
        if (m_boardRaster && (format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_RGB888))
            m_boardPixels =
                SDL_CreateTexture(m_target, format, SDL_TEXTUREACCESS_STREAMING, w, h);
        if (!m_boardPixels)
            m_boardTex = SDL_CreateTexture(m_target, format, SDL_TEXTUREACCESS_TARGET, w, h);
        if (!direct)
            m_frameTex = SDL_CreateTexture(m_target, format, SDL_TEXTUREACCESS_TARGET, w, h);
    }
    if ((!m_boardTex && !m_boardPixels) || (!m_frameTex && !direct)) {
        // Without render targets every frame is drawn from nothing, as before caching.
        std::fprintf(stderr, "render: no layer textures (%s); drawing every frame whole\n",
                     SDL_GetError());
        freeLayers();
        m_layersFailed = true;
        return false;
    }
    if (m_boardTex) SDL_SetTextureBlendMode(m_boardTex, SDL_BLENDMODE_NONE);
    if (m_boardPixels) SDL_SetTextureBlendMode(m_boardPixels, SDL_BLENDMODE_NONE);
    if (m_frameTex) SDL_SetTextureBlendMode(m_frameTex, SDL_BLENDMODE_NONE);
    m_layerFormat = format;
    m_layerW = w;
    m_layerH = h;
    m_direct = direct;
    m_sendWhole = true;
    m_boardDamage.forget();
    m_frameDamage.forget();
    m_aboveDamage.forget();
    m_covered = false;
    return true;
}

void Renderer::freeLayers() {
    if (m_boardTex) SDL_DestroyTexture(m_boardTex);
    if (m_frameTex) SDL_DestroyTexture(m_frameTex);
    if (m_underTex) SDL_DestroyTexture(m_underTex);
    if (m_boardPixels) SDL_DestroyTexture(m_boardPixels);
    if (m_wholeBoardTex) SDL_DestroyTexture(m_wholeBoardTex);
    if (m_behindTex) SDL_DestroyTexture(m_behindTex);
    m_boardTex = m_frameTex = m_underTex = m_boardPixels = m_wholeBoardTex = m_boardBase = nullptr;
    m_behindTex = nullptr;
    dropDeepLayer();
    m_covered = false;
    m_layerW = m_layerH = 0;
    m_direct = false;
}

void Renderer::redraw(SDL_Texture* layer, const DrawList& list, size_t from, size_t to,
                      const std::vector<SDL_Rect>& rects, SDL_Texture* base, SDL_Color fill) {
    if (rects.empty()) return;
    SDL_SetRenderTarget(m_target, layer);
    for (const SDL_Rect& r : rects) {
        SDL_RenderSetClipRect(m_target, &r);
        if (base) {
            SDL_RenderCopy(m_target, base, &r, &r);
        } else {
            SDL_SetRenderDrawBlendMode(m_target, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(m_target, fill.r, fill.g, fill.b, fill.a);
            SDL_RenderFillRect(m_target, &r);
        }
        Batcher b(m_target, m_fills.get());
        for (size_t i = from; i < to; ++i)
            if (SDL_HasIntersection(&list.cmds()[i].box, &r)) {
                b.add(list, list.cmds()[i]);
                ++m_stats.drawn;
            }
        b.flush();
        m_stats.geometryCalls += b.calls();
        m_stats.fills += b.fills();
    }
    SDL_RenderSetClipRect(m_target, nullptr);
}

void Renderer::submit(const DrawList& list) {
    Batcher b(m_target, m_fills.get());
    for (const DrawCmd& c : list.cmds()) b.add(list, c);
    b.flush();
    m_stats.geometryCalls += b.calls();
    m_stats.fills += b.fills();
}

const Renderer::SliceEntry* Renderer::slices(const Sprite& spr, int w, int h, int border) {
    SliceKey key{&spr, w, h, border};
    auto it = m_slices9.find(key);
    if (it == m_slices9.end()) {
        if (deferring()) return nullptr;
        SliceEntry e;
        ++m_stats.slicesMade;
        e.texture =
            SDL_CreateTexture(m_target, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
        if (e.texture) {
            e.id = m_nextTextureId++;
            SDL_Texture* was = SDL_GetRenderTarget(m_target);
            SDL_SetRenderTarget(m_target, e.texture);
            SDL_RenderSetClipRect(m_target, nullptr);
            SDL_SetRenderDrawBlendMode(m_target, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(m_target, 0, 0, 0, 0);
            SDL_RenderClear(m_target);
            // Copied, not blended: the slices never overlap, and the picture's own alpha
            // must survive to be blended once when the composed texture is drawn.
            float bx = std::min(float(border), float(w) / 2);
            float by = std::min(float(border), float(h) / 2);
            float us = float(spr.border) / float(spr.w), vs = float(spr.border) / float(spr.h);
            const float xs[4] = {0, bx, float(w) - bx, float(w)};
            const float ys[4] = {0, by, float(h) - by, float(h)};
            const float uu[4] = {0, us, 1 - us, 1}, vv[4] = {0, vs, 1 - vs, 1};
            DrawList l;
            l.clear(w, h);
            l.begin(&spr, 0, spr.texture, spr.id, SDL_BLENDMODE_NONE);
            for (int j = 0; j < 3; ++j)
                for (int i = 0; i < 3; ++i) {
                    const engine::Vec2 p[4] = {{xs[i], ys[j]},
                                               {xs[i + 1], ys[j]},
                                               {xs[i + 1], ys[j + 1]},
                                               {xs[i], ys[j + 1]}};
                    const engine::Vec2 uv[4] = {{uu[i], vv[j]},
                                                {uu[i + 1], vv[j]},
                                                {uu[i + 1], vv[j + 1]},
                                                {uu[i], vv[j + 1]}};
                    l.quad(p, uv, {255, 255, 255, 255});
                }
            l.end();
            Batcher bt(m_target);
            for (const DrawCmd& c : l.cmds()) bt.add(l, c);
            bt.flush();
            SDL_SetTextureBlendMode(spr.texture, SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawBlendMode(m_target, SDL_BLENDMODE_BLEND);
            SDL_SetRenderTarget(m_target, was);
            SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
        }
        it = m_slices9.emplace(key, e).first;
    }
    it->second.lastDrawn = m_drawCount;
    return it->second.texture ? &it->second : nullptr;
}

void Renderer::evictSlices() {
    // The three evictions scan once in 64 frames, at remainders 0, 16 and 32, so no frame pays for
    // more than one of them.
    if (m_drawCount % 64 != 32) return;
    for (auto it = m_slices9.begin(); it != m_slices9.end();) {
        if (it->second.lastDrawn + kLabelIdleFrames < m_drawCount) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = m_slices9.erase(it);
        } else {
            ++it;
        }
    }
}

void Renderer::evictFlats() {
    if (m_drawCount % 64 != 16) return;
    // Sprites gone from the world, or hidden a while, give their triangles back.
    std::erase_if(m_flats, [this](const auto& kv) {
        return kv.second.lastDrawn + kLabelIdleFrames < m_drawCount;
    });
}

// Frees labels idle for more than 600 frames, at the next scan. One last drawn in frame 100 is due
// after frame 700 and goes in frame 704, the next multiple of 64.
void Renderer::evictLabels() {
    if (m_drawCount % 64 != 0) return;
    for (auto it = m_labels.begin(); it != m_labels.end();) {
        if (it->second.lastDrawn + kLabelIdleFrames < m_drawCount) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = m_labels.erase(it);
        } else {
            ++it;
        }
    }
}

SDL_Surface* Renderer::readPixels() const {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(m_target, &w, &h) != 0 || w <= 0 || h <= 0) return nullptr;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_RGB24);
    if (!s) return nullptr;
    // Reads whichever target is selected; prepare() leaves the real one selected.
    if (SDL_RenderReadPixels(m_target, nullptr, SDL_PIXELFORMAT_RGB24, s->pixels, s->pitch) != 0) {
        SDL_FreeSurface(s);
        return nullptr;
    }
    return s;
}

std::string Renderer::savePng(const std::string& path) const {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(m_target, &w, &h) != 0 || w <= 0 || h <= 0)
        return fmt::format("cannot read the frame's pixels: {}", SDL_GetError());
    // Read in the layers' own format, which costs a copy and no conversion.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return fmt::format("cannot read the frame's pixels: {}", SDL_GetError());
    if (SDL_RenderReadPixels(m_target, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch) !=
        0) {
        SDL_FreeSurface(s);
        return fmt::format("cannot read the frame's pixels: {}", SDL_GetError());
    }
    // An empty text means success, and writePng's own message is passed on otherwise. The surface
    // is freed in both cases.
    std::string why = writePng(path, s);
    SDL_FreeSurface(s);
    return why;
}

// If either step fails the renderer stays null, so callers must check renderer() before drawing.
Offscreen::Offscreen(int w, int h) : m_w(w), m_h(h) {
    m_surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (m_surface) m_renderer = SDL_CreateSoftwareRenderer(m_surface);
}

Offscreen::~Offscreen() {
    // The renderer goes first because it draws into the surface's pixels.
    if (m_renderer) SDL_DestroyRenderer(m_renderer);
    if (m_surface) SDL_FreeSurface(m_surface);
}

}  // namespace front
