#pragma once
// Small drawing helpers the renderer's parts share.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/Math.h"
#include "engine/Particles.h"

namespace front::draw {

inline uint8_t byte(float v) {
    return uint8_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}
inline SDL_Color sdlColor(const engine::Color& c) {
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}
inline engine::Color mul(const engine::Color& a, const engine::Color& b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

inline SDL_Vertex vertex(engine::Vec2 p, SDL_Color c, engine::Vec2 uv = {0, 0}) {
    return {{p.x, p.y}, c, {uv.x, uv.y}};
}

// A quad given as its corners in order (top left, top right, bottom right, bottom left).
inline void quad(SDL_Renderer* r, SDL_Texture* tex, const engine::Vec2 p[4],
                 const engine::Vec2 uv[4], SDL_Color c) {
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) v[i] = vertex(p[i], c, uv[i]);
    static const int idx[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(r, tex, v, 4, idx, 6);
}

// A texture (or, without one, a plain square) tinted by `c`.
inline void tinted(SDL_Renderer* r, SDL_Texture* tex, const SDL_FRect& rect, SDL_Color c) {
    if (tex) {
        SDL_SetTextureColorMod(tex, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(tex, c.a);
        SDL_RenderCopyF(r, tex, nullptr, &rect);
        SDL_SetTextureColorMod(tex, 255, 255, 255);
        SDL_SetTextureAlphaMod(tex, 255);
    } else {
        SDL_SetRenderDrawColor(r, c.r, c.g, c.b, c.a);
        SDL_RenderFillRectF(r, &rect);
    }
}

// Deterministic 64-bit mixing (splitmix64), for particles that need no stored state.
inline uint64_t mix(uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}
inline float unit(uint64_t h) {
    return float(h >> 40) / float(1u << 24);
}  // [0, 1)

// Calls f(age, lifeFraction, hash) for each live particle. Particles are a pure function of
// the system's age and its object, so drawing keeps no state and replays exactly.
template <class F>
void forEachParticle(const engine::ParticleSystem& ps, F&& f) {
    float age = ps.age(), rate = ps.rate, life = std::max(ps.lifetime, 1e-3f);
    if (rate <= 0) return;
    long first = std::max(0L, long(std::ceil((age - life) * rate)));
    long last = long(std::floor(age * rate));
    first = std::max(first, last - 400);  // a runaway rate stays drawable
    for (long i = first; i <= last; ++i) {
        float a = age - float(i) / rate;
        if (a < 0 || a >= life) continue;
        f(a, a / life, mix(ps.object().order() * 0x100000001B3ull + uint64_t(i)));
    }
}

}  // namespace front::draw
