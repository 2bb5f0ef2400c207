// The board and its models, drawn through the main camera.
#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/Animator.h"
#include "engine/Camera.h"
#include "engine/Particles.h"
#include "engine/Render.h"
#include "front/render/Draw.h"
#include "front/render/Renderer.h"

namespace front {

using engine::Color;
using engine::Vec2;
using engine::Vec3;

namespace {

constexpr float kPi = 3.14159265f;

bool underCanvas(const engine::Object& o) {
    for (const engine::Object* p = &o; p; p = p->parent())
        if (p->get<engine::Canvas>()) return true;
    return false;
}

// The triangles of a quad split into grid x grid cells, over its (grid + 1)^2 corners row by
// row; made once for each of the two grids used.
std::vector<int> makeGridIndices(int grid) {
    std::vector<int> idx;
    for (int j = 0; j < grid; ++j)
        for (int i = 0; i < grid; ++i) {
            int a = j * (grid + 1) + i, b = a + 1, d = a + grid + 1, e = d + 1;
            idx.insert(idx.end(), {a, b, e, a, e, d});
        }
    return idx;
}

const std::vector<int>& gridIndices(int grid) {
    static const std::vector<int> one = makeGridIndices(1), four = makeGridIndices(4);
    return grid == 1 ? one : four;
}

float ease(float k) {
    k = std::clamp(k, 0.0f, 1.0f);
    return 1 - (1 - k) * (1 - k) * (1 - k);
}

}  // namespace

ModelPose modelPose(const std::string& state, float t) {
    ModelPose p;
    if (state == "IDLE") {
        p.lift = 0.015f * (1 - std::cos(t * 2 * kPi * 0.7f));
    } else if (state == "WALK") {
        p.lift = 0.06f * std::abs(std::sin(t * 2 * kPi * 1.6f));
    } else if (state == "CAST") {
        p.lift = 0.08f * ease(t / 0.25f);
        p.glow = 0.25f + 0.2f * std::sin(t * 14);
        p.tint = {1, 1, 0.85f, 1};
    } else if (state == "HIT") {
        if (t < 0.3f) {
            float fade = 1 - t / 0.3f;
            p.shift = 0.05f * std::sin(t * 70) * fade;
            p.tint = {1, 1 - 0.7f * fade, 1 - 0.7f * fade, 1};
        }
    } else if (state == "DIE") {
        float k = ease(t / 0.5f);
        p.tilt = k * kPi / 2;
        float dark = 1 - 0.55f * k;
        p.tint = {dark, dark, dark, 1};
    }
    return p;
}

void Renderer::buildWorld(engine::World& world) {
    engine::Camera* cam = world.mainCamera();
    if (!cam) return;
    const float nearZ = cam->nearClip;
    // The camera's own projection with its matrices made once, not once per point.
    const float sw = float(world.screenWidth), sh = float(world.screenHeight);
    const engine::Mat4 view = cam->view(), proj = cam->projection(sh > 0 ? sw / sh : 1.0f);
    auto project = [&](const Vec3& p) {
        engine::Vec4 v = view * engine::Vec4(p, 1);
        engine::Vec4 c = proj * v;
        if (c.w == 0) c.w = 1e-6f;
        Vec3 ndc = Vec3(c) / c.w;
        return Vec3((ndc.x + 1) * 0.5f * sw, (1 - ndc.y) * 0.5f * sh, v.z);
    };

    struct Flat {
        const engine::SpriteRenderer* sr;
        float depth;
    };
    std::vector<Flat> flats;
    for (auto* sr : world.findComponents<engine::SpriteRenderer>()) {
        const engine::Object& o = sr->object();
        if (!sr->enabled || !o.activeInHierarchy() || sr->color.a <= 0) continue;
        float depth = project(o.position()).z;
        flats.push_back({sr, depth});
    }
    // Flat sprites lie on the board: their order layers them (tile, shadow, mark), and within a
    // layer the far ones go first.
    std::stable_sort(flats.begin(), flats.end(), [](const Flat& a, const Flat& b) {
        if (a.sr->order != b.sr->order) return a.sr->order < b.sr->order;
        return a.depth > b.depth;
    });

    if (view != m_view || proj != m_proj || world.screenWidth != m_viewW ||
        world.screenHeight != m_viewH) {
        m_view = view;
        m_proj = proj;
        m_viewW = world.screenWidth;
        m_viewH = world.screenHeight;
        ++m_camera;
    }

    // Picture quads are split into a grid so that the affine mapping of each small triangle
    // stays close to the true perspective. A plain colour needs none: its edges project
    // straight, so two triangles cover exactly the same pixels, and draw much faster.
    for (const Flat& f : flats) {
        const engine::SpriteRenderer& sr = *f.sr;
        const engine::Mat4 m = sr.object().localToWorld();
        const Sprite* spr = sr.sprite.empty() ? nullptr : sprite(world, sr.sprite);
        Color c = sr.color;
        if (!sr.sprite.empty() && !spr) c = draw::mul(c, {1, 0, 1, 1});
        const SDL_Color sc = draw::sdlColor(c);
        FlatEntry& e = m_flats[&sr];
        e.lastDrawn = m_drawCount;
        if (e.camera == m_camera && e.sprite == spr && e.model == m && e.size == sr.size &&
            e.color.r == sc.r && e.color.g == sc.g && e.color.b == sc.b && e.color.a == sc.a) {
            if (!e.behind) m_board.repeat(e.cmd, e.verts.data(), gridIndices(e.grid).data());
            continue;
        }
        e.camera = m_camera;
        e.sprite = spr;
        e.model = m;
        e.size = sr.size;
        e.color = sc;
        e.verts.clear();
        auto corner = [&](float u, float v) {
            Vec3 local((u - 0.5f) * sr.size.x, (0.5f - v) * sr.size.y, 0);
            return project(Vec3(m * engine::Vec4(local, 1)));
        };
        const int grid = spr ? 4 : 1;
        e.grid = grid;
        e.behind = false;
        for (int j = 0; j <= grid && !e.behind; ++j) {
            for (int i = 0; i <= grid; ++i) {
                float u = float(i) / float(grid), v = float(j) / float(grid);
                Vec3 s = corner(u, v);
                if (!cam->orthographic && s.z < nearZ) {
                    e.behind = true;  // no near-plane clipping: a sprite through it is left out
                    break;
                }
                e.verts.push_back(draw::vertex({s.x, s.y}, sc, {u, v}));
            }
        }
        if (e.behind) continue;
        const std::vector<int>& idx = gridIndices(grid);
        const size_t before = m_board.cmds().size();
        m_board.begin(&sr, 0, spr ? spr->texture : nullptr, spr ? spr->id : 0);
        m_board.triangles(e.verts.data(), int(e.verts.size()), idx.data(), int(idx.size()));
        m_board.end();
        if (m_board.cmds().size() > before && m_board.cmds().back().vertexCount == e.verts.size()) {
            e.cmd = m_board.cmds().back();
        } else {
            e.camera = 0;  // nothing drawn, or cut by a clip: made again next time
        }
    }

    // Models and particles stand up from the board; draw them far to near.
    struct Upright {
        const engine::Component* c;
        float depth;
    };
    std::vector<Upright> ups;
    for (auto* b : world.findComponents<engine::Billboard>()) {
        const engine::Object& o = b->object();
        if (!b->enabled || !o.activeInHierarchy()) continue;
        ups.push_back({b, project(o.position()).z});
    }
    for (auto* p : world.findComponents<engine::ParticleSystem>()) {
        const engine::Object& o = p->object();
        if (!p->enabled || !p->isPlaying() || !o.activeInHierarchy() || underCanvas(o)) continue;
        ups.push_back({p, project(o.position()).z});
    }
    std::stable_sort(ups.begin(), ups.end(),
                     [](const Upright& a, const Upright& b) { return a.depth > b.depth; });

    const Vec3 up(0, 1, 0);
    const Vec3 camUp = cam->object().rotation() * Vec3(0, 1, 0);

    for (const Upright& u : ups) {
        if (auto* b = dynamic_cast<const engine::Billboard*>(u.c)) {
            const engine::Object& o = b->object();
            if (!cam->orthographic && u.depth < nearZ) continue;
            const Sprite* spr = b->sprite.empty() ? nullptr : sprite(world, b->sprite);
            float h = b->height;
            float w = spr && spr->h > 0 ? h * float(spr->w) / float(spr->h) : h * 0.6f;
            ModelPose pose;
            if (auto* an = o.get<engine::Animator>(); an && an->enabled)
                pose = modelPose(an->current(), an->stateTime());
            Color c = draw::mul(b->color, pose.tint);
            if (!b->sprite.empty() && !spr) c = draw::mul(c, {1, 0, 1, 1});
            // Corners about the feet in the picture's own plane, then tilted for a fall.
            const Vec2 local[4] = {{-w / 2, h}, {w / 2, h}, {w / 2, 0}, {-w / 2, 0}};
            float cs = std::cos(pose.tilt), sn = std::sin(pose.tilt);
            // Upright on the screen: projecting each corner would lean models at the sides of
            // the view outwards and shear them, so only the feet and the height are projected.
            Vec3 feet = o.position();
            Vec3 sf = project(feet);
            float ppu = h > 0 ? glm::length(Vec2(project(feet + up * h)) - Vec2(sf)) / h : 0;
            Vec2 pts[4];
            for (int i = 0; i < 4; ++i) {
                float x = local[i].x * cs + local[i].y * sn + pose.shift * h;
                float y = -local[i].x * sn + local[i].y * cs + pose.lift * h;
                pts[i] = {std::round(sf.x + x * ppu), std::round(sf.y - y * ppu)};
            }
            float u0 = b->flipX ? 1.0f : 0.0f, u1 = 1 - u0;
            const Vec2 uv[4] = {{u0, 0}, {u1, 0}, {u1, 1}, {u0, 1}};
            m_frame.begin(b, 0, spr ? spr->texture : nullptr, spr ? spr->id : 0);
            m_frame.quad(pts, uv, draw::sdlColor(c));
            m_frame.end();
            if (spr && pose.glow > 0) {
                m_frame.begin(b, 1, spr->texture, spr->id, SDL_BLENDMODE_ADD);
                m_frame.quad(pts, uv, draw::sdlColor({1, 0.95f, 0.6f, pose.glow}));
                m_frame.end();
            }
        } else if (auto* ps = dynamic_cast<const engine::ParticleSystem*>(u.c)) {
            const engine::Object& o = ps->object();
            const Sprite* spr = ps->sprite.empty() ? nullptr : sprite(world, ps->sprite);
            Vec3 origin = o.position();
            m_frame.begin(ps, 0, spr ? spr->texture : nullptr, spr ? spr->id : 0);
            draw::forEachParticle(*ps, [&](float a, float k, uint64_t h) {
                // A direction in the upper hemisphere, biased upwards.
                float az = draw::unit(h) * 2 * kPi, el = 0.35f + 0.65f * draw::unit(draw::mix(h));
                Vec3 dir(std::cos(az) * std::sqrt(1 - el * el), el,
                         std::sin(az) * std::sqrt(1 - el * el));
                Vec3 p = origin + dir * (ps->speed * a);
                float size = ps->size * (1 - 0.5f * k);
                Vec3 s = project(p);
                if (!cam->orthographic && s.z < nearZ) return;
                Vec3 s2 = project(p + camUp * size);
                float px = std::max(1.0f, glm::length(Vec2(s2) - Vec2(s)));
                Color c = ps->color;
                c.a *= 1 - k;
                m_frame.rect({s.x - px / 2, s.y - px / 2, px, px}, draw::sdlColor(c));
            });
            m_frame.end();
        }
    }
}

}  // namespace front
