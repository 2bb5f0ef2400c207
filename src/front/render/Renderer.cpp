#include "front/render/Renderer.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include <fmt/core.h>

#include "engine/Camera.h"
#include "front/render/Draw.h"

namespace front {

namespace {
constexpr const char* kSystemFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kSystemBoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
// A label not drawn for this many frames gives its texture back; hidden windows come back
// with one rasterization each.
constexpr uint64_t kLabelIdleFrames = 600;
}  // namespace

Renderer::Renderer(SDL_Renderer* target, std::string contentDir)
    : m_target(target), m_contentDir(std::move(contentDir)) {
    // Both are reference counted, so front ends and tests may each hold a renderer.
    if (TTF_Init() != 0) std::fprintf(stderr, "render: TTF_Init failed: %s\n", TTF_GetError());
    IMG_Init(IMG_INIT_PNG);
    SDL_SetRenderDrawBlendMode(m_target, SDL_BLENDMODE_BLEND);
    loadFontPaths();
}

Renderer::~Renderer() {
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
        std::sort(found.begin(), found.end());
    }
    for (auto& f : found) {
        bool isBold = fs::path(f).filename().string().find("Bold") != std::string::npos;
        if (isBold && m_boldFontPath.empty()) m_boldFontPath = f;
        if (!isBold && m_fontPath.empty()) m_fontPath = f;
    }
    if (m_fontPath.empty()) {
        m_fontPath = kSystemFont;
        if (m_boldFontPath.empty()) m_boldFontPath = kSystemBoldFont;
    }
}

TTF_Font* Renderer::font(int pixelSize, bool bold) {
    auto key = std::make_pair(pixelSize, bold);
    if (auto it = m_fonts.find(key); it != m_fonts.end()) return it->second;
    TTF_Font* f = nullptr;
    if (bold && !m_boldFontPath.empty()) f = TTF_OpenFont(m_boldFontPath.c_str(), pixelSize);
    if (!f) {
        f = TTF_OpenFont(m_fontPath.c_str(), pixelSize);
        if (f && bold) TTF_SetFontStyle(f, TTF_STYLE_BOLD);
    }
    if (!f && m_fonts.empty())
        std::fprintf(stderr, "render: cannot open font %s: %s\n", m_fontPath.c_str(),
                     TTF_GetError());
    m_fonts[key] = f;
    return f;
}

void Renderer::loadSlices(engine::World& world) {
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
        m_slices.clear();
    }
}

const Renderer::Sprite* Renderer::sprite(engine::World& world, const std::string& name) {
    if (!m_slicesLoaded) loadSlices(world);
    auto it = m_sprites.find(name);
    if (it == m_sprites.end()) {
        std::string path = m_contentDir + "/sprites/" + name + ".png";
        Sprite s;
        if (SDL_Surface* surf = IMG_Load(path.c_str())) {
            s.texture = SDL_CreateTextureFromSurface(m_target, surf);
            s.w = surf->w;
            s.h = surf->h;
            SDL_FreeSurface(surf);
            if (s.texture) SDL_SetTextureBlendMode(s.texture, SDL_BLENDMODE_BLEND);
            if (auto sl = m_slices.find(name); sl != m_slices.end())
                s.border = std::min(sl->second, std::min(s.w, s.h) / 2);
        }
        if (!s.texture) world.log.write("render: missing sprite " + path);
        it = m_sprites.emplace(name, s).first;
    }
    return it->second.texture ? &it->second : nullptr;
}

void Renderer::draw(engine::World& world) {
    ++m_drawCount;
    engine::Color bg{0, 0, 0, 1};
    if (auto* cam = world.mainCamera()) bg = cam->background;
    SDL_SetRenderDrawColor(m_target, draw::byte(bg.r), draw::byte(bg.g), draw::byte(bg.b), 255);
    SDL_RenderClear(m_target);
    SDL_SetRenderDrawBlendMode(m_target, SDL_BLENDMODE_BLEND);
    drawWorld(world);
    drawUi(world);
    evictLabels();
}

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
    if (SDL_RenderReadPixels(m_target, nullptr, SDL_PIXELFORMAT_RGB24, s->pixels, s->pitch) != 0) {
        SDL_FreeSurface(s);
        return nullptr;
    }
    return s;
}

std::string Renderer::savePng(const std::string& path) const {
    SDL_Surface* s = readPixels();
    if (!s) return fmt::format("cannot read the frame's pixels: {}", SDL_GetError());
    int rc = IMG_SavePNG(s, path.c_str());
    SDL_FreeSurface(s);
    if (rc != 0) return fmt::format("cannot write {}: {}", path, IMG_GetError());
    return "";
}

Offscreen::Offscreen(int w, int h) : m_w(w), m_h(h) {
    m_surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (m_surface) m_renderer = SDL_CreateSoftwareRenderer(m_surface);
}

Offscreen::~Offscreen() {
    if (m_renderer) SDL_DestroyRenderer(m_renderer);
    if (m_surface) SDL_FreeSurface(m_surface);
}

}  // namespace front
