// The canvases: images, labels, input fields and window animations.
#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/Animator.h"
#include "engine/Particles.h"
#include "front/render/Draw.h"
#include "front/render/Renderer.h"

namespace front {

using engine::Color;
using engine::Vec2;

namespace {

// Draws the canvas trees into m_frame, parents before children so that children lie on top.
// buildUi sorts the outermost canvases, and drawUiObject walks down from each, passing on the
// window transform and the scale that turns canvas units into pixels. At each object it hands the
// enabled components, in their stored order, to drawImage, drawText or the particle code. The clip
// in m_frame is shared by the whole walk, so each object puts back the one it found. measureLabel
// stands outside the walk and works out the same scale from the label upwards.
constexpr float kPi = 3.14159265f;
constexpr float kWindowSeconds = 0.2f;

// Fast at first, then slowing: k 0.5 already gives 0.875. The clamp holds the end value once the
// time has run out.
float ease(float k) {
    k = std::clamp(k, 0.0f, 1.0f);
    return 1 - (1 - k) * (1 - k) * (1 - k);
}

}  // namespace

float drawnScale(const engine::Object& obj, const engine::Canvas** root) {
    const engine::Canvas* outer = nullptr;
    float uiScale = 1;
    for (const engine::Object* o = &obj; o; o = o->parent()) {
        if (const auto* cv = o->get<engine::Canvas>())
            outer = cv;
        else
            uiScale *= o->localScale().y;
    }
    if (root) *root = outer;
    return (outer ? outer->scale() : 1) * uiScale;
}

namespace {

// The search starts at the parent, so a canvas does not count as its own ancestor. Nested canvases
// are reached through their root's walk and must not be drawn a second time as roots.
bool hasCanvasAncestor(const engine::Object& o) {
    for (const engine::Object* p = o.parent(); p; p = p->parent())
        if (p->get<engine::Canvas>()) return true;
    return false;
}

}  // namespace

// The result moves the resting rectangle r in screen pixels. A state not named here gives the
// identity, so the window stands still at its place.
Renderer::Xf windowMotion(const std::string& state, float t, const engine::ScreenRect& r,
                          Vec2 pivot, int screenW) {
    float e = ease(t / kWindowSeconds);
    // The pivot counts y upwards and the screen downwards, hence 1 - pivot.y: a pivot y of 0 is
    // the bottom edge.
    Vec2 c{r.x + pivot.x * r.w, r.y + (1 - pivot.y) * r.h};
    Renderer::Xf xf;
    if (state == "OPEN" || state == "CLOSE") {
        float s = state == "OPEN" ? e : 1 - e;
        // The offset keeps the pivot point still while the rest scales around it: at x 400 and s
        // 0.25, 400 * 0.25 + 300 is 400 again. CLOSE ends at scale 0, where drawUiObject skips the
        // window and its children.
        xf = {s, s, c.x * (1 - s), c.y * (1 - s)};
    } else if (state == "SLIDE_R") {
        xf.tx =
            (1 - e) * (float(screenW) - r.x);  // enters with its left edge at the screen's right
    } else if (state == "DOWN") {
        // At e 0 the shift of y + h puts the bottom edge exactly on the top of the screen.
        xf.ty = -(1 - e) * (r.y + r.h);  // drops in from above the screen
    } else if (state == "UP") {
        xf.ty = -e * (r.y + r.h);  // goes back up, and stays out of sight
    }
    return xf;
}

void Renderer::buildUi(engine::World& world) {
    m_textScale = std::max(1.0f, world.presentation.textScale);
    std::vector<engine::Canvas*> roots;
    for (auto* cv : world.findComponents<engine::Canvas>()) {
        if (!cv->enabled || !cv->object().activeInHierarchy() || hasCanvasAncestor(cv->object()))
            continue;
        roots.push_back(cv);
    }
    std::stable_sort(roots.begin(), roots.end(),
                     [](auto* a, auto* b) { return a->sortingOrder < b->sortingOrder; });
    for (auto* cv : roots) drawUiObject(world, cv->object(), Xf{}, cv->scale(), 1);
}

void Renderer::drawUiObject(engine::World& world, engine::Object& obj, const Xf& parentXf,
                            float canvasScale, float uiScale) {
    if (!obj.activeInHierarchy() || obj.destroyed()) return;
    auto* canvas = obj.get<engine::Canvas>();
    if (canvas && !canvas->enabled) return;
    if (!canvas) uiScale *= obj.localScale().y;
    engine::ScreenRect r = obj.screenRect();
    Xf xf = parentXf;
    float age = 0;
    if (auto* an = obj.get<engine::Animator>(); an && an->enabled) {
        // With less motion asked for, a window stands where its motion would end.
        age = world.presentation.reducedMotion ? kWindowSeconds : an->stateTime();
        xf = windowMotion(an->current(), age, r, obj.rect.pivot, world.screenWidth)
                 .then(parentXf);
    }
    if (std::abs(xf.sx) < 1e-4f || std::abs(xf.sy) < 1e-4f) return;  // scaled to nothing
    const bool moving =
        xf.sx != parentXf.sx || xf.sy != parentXf.sy || xf.tx != parentXf.tx || xf.ty != parentXf.ty;
    if (moving && drawMoving(world, obj, parentXf, xf, age, canvasScale, uiScale)) return;
    drawUiContent(world, obj, r, xf, canvasScale, uiScale);
}

void Renderer::drawUiContent(engine::World& world, engine::Object& obj,
                             const engine::ScreenRect& r, const Xf& xf, float canvasScale,
                             float uiScale) {
    bool hasLabel = obj.get<engine::Label>() != nullptr;
    // A button that cannot be pressed greys its picture, as the player expects.
    Color tint = engine::kWhite;
    if (auto* b = obj.get<engine::Button>(); b && (!b->interactable || !b->enabled))
        tint = b->disabledColor;
    for (auto& comp : obj.components()) {
        engine::Component* c = comp.get();
        if (!c->enabled) continue;
        if (auto* img = dynamic_cast<engine::Image*>(c)) {
            drawImage(world, *img, world.coverage(r), xf, tint, canvasScale * uiScale);
        } else if (auto* label = dynamic_cast<engine::Label*>(c)) {
            drawLabel(*label, r, xf, canvasScale * uiScale);
        } else if (auto* field = dynamic_cast<engine::InputField*>(c)) {
            // A field with no label of its own shows its text (or a dim placeholder) itself.
            bool childLabel = false;
            for (auto* ch : obj.children())
                if (ch->get<engine::Label>()) childLabel = true;
            if (hasLabel || childLabel) continue;
            float px = canvasScale * uiScale;
            bool empty = field->text.empty();
            engine::ScreenRect inner{r.x + 0.04f * r.w, r.y, r.w * 0.92f, r.h};
            drawText(field, empty ? field->placeholder : field->text,
                     empty ? Color{0.35f, 0.35f, 0.35f, 0.8f} : Color{0.08f, 0.08f, 0.08f, 1},
                     std::max(1, int(r.h / std::max(px, 1e-3f) * 0.5f)),
                     engine::TextAnchor::MiddleLeft, false, false, false, inner, xf, px);
        } else if (auto* ps = dynamic_cast<engine::ParticleSystem*>(c); ps && ps->isPlaying()) {
            const Sprite* spr = ps->sprite.empty() ? nullptr : sprite(world, ps->sprite);
            Vec2 origin = xf.apply(obj.screenPosition());
            float px = canvasScale * uiScale * xf.sy;
            m_frame.begin(ps, 0, spr ? spr->texture : nullptr, spr ? spr->id : 0);
            draw::forEachParticle(*ps, [&](float a, float k, uint64_t h) {
                float az = draw::unit(h) * 2 * kPi;
                Vec2 p =
                    origin + Vec2(std::cos(az), -std::abs(std::sin(az))) * (ps->speed * a * px);
                float size = std::max(1.0f, ps->size * (1 - 0.5f * k) * px);
                Color col = ps->color;
                col.a *= 1 - k;
                m_frame.rect({p.x - size / 2, p.y - size / 2, size, size}, draw::sdlColor(col));
            });
            m_frame.end();
        }
    }
    // A scroll view's children are cut to its viewport, as it moves with its window.
    auto* view = obj.get<engine::ScrollRect>();
    const std::optional<SDL_FRect> outer = m_frame.clip();
    if (view && view->enabled) {
        Vec2 a = xf.apply({r.x, r.y}), b = xf.apply({r.x + r.w, r.y + r.h});
        SDL_FRect k{std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x),
                    std::abs(b.y - a.y)};
        if (outer) {
            float x0 = std::max(k.x, outer->x), y0 = std::max(k.y, outer->y);
            float x1 = std::min(k.x + k.w, outer->x + outer->w);
            float y1 = std::min(k.y + k.h, outer->y + outer->h);
            k = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
        }
        m_frame.setClip(k);
    }
    for (auto* ch : obj.children()) drawUiObject(world, *ch, xf, canvasScale, uiScale);
    m_frame.setClip(outer);
}

void Renderer::drawImage(engine::World& world, const engine::Image& img,
                         const engine::ScreenRect& r, const Xf& xf, Color tint, float pixelScale) {
    Color c = draw::mul(img.color, tint);
    if (c.a <= 0) return;
    const Sprite* spr = img.sprite.empty() ? nullptr : sprite(world, img.sprite);
    if (!img.sprite.empty() && !spr) c = draw::mul(c, {1, 0, 1, 1});  // missing picture: magenta
    engine::ScreenRect d = r;
    if (spr && img.preserveAspect && spr->w > 0 && spr->h > 0) {
        float s = std::min(r.w / float(spr->w), r.h / float(spr->h));
        d.w = float(spr->w) * s;
        d.h = float(spr->h) * s;
        d.x = r.x + (r.w - d.w) / 2;
        d.y = r.y + (r.h - d.h) / 2;
    }
    SDL_Texture* tex = spr ? spr->texture : nullptr;
    const uint64_t texId = spr ? spr->id : 0;
    SDL_Color sc = draw::sdlColor(c);
    float f = std::clamp(img.fillAmount, 0.0f, 1.0f);
    if (img.fillMethod == engine::FillMethod::None) f = 1;
    if (f <= 0) return;
    auto at = [&](float u, float v) { return xf.apply({d.x + u * d.w, d.y + v * d.h}); };

    if (img.fillMethod == engine::FillMethod::Radial && f < 1) {
        // Clockwise from twelve o'clock, as a fan of thin slices out to the rectangle's edge.
        int steps = std::max(2, int(std::ceil(f * 48)));
        std::vector<SDL_Vertex> v;
        std::vector<int> idx;
        v.push_back(draw::vertex(at(0.5f, 0.5f), sc, {0.5f, 0.5f}));
        for (int i = 0; i <= steps; ++i) {
            float ang = f * 2 * kPi * float(i) / float(steps);
            float dx = std::sin(ang), dy = -std::cos(ang);
            float m = std::max(std::abs(dx), std::abs(dy));
            float u = 0.5f + 0.5f * dx / m, vv = 0.5f + 0.5f * dy / m;
            v.push_back(draw::vertex(at(u, vv), sc, {u, vv}));
            if (i > 0) idx.insert(idx.end(), {0, i, i + 1});
        }
        m_frame.begin(&img, 0, tex, texId);
        m_frame.triangles(v.data(), int(v.size()), idx.data(), int(idx.size()));
        m_frame.end();
        return;
    }
    if (spr && spr->border > 0 && f >= 1 && !img.preserveAspect) {
        // Nine slices: the edges keep 1.5 canvas units per picture pixel (the size the frames
        // were drawn for), the middle stretches.
        float b = float(spr->border) * 1.5f * pixelScale;
        if (xf.sx == 1 && xf.sy == 1) {
            // Composed once per size, caching or not (slices drawn each on its own leave a
            // seam where one lies a fraction of a pixel off). A window scaled in motion, drawn
            // from its parts, draws its slices themselves, as stretching the composed picture
            // would round its edges differently.
            int pw = int(std::lround(d.w)), ph = int(std::lround(d.h));
            const SliceEntry* e =
                pw > 0 && ph > 0 ? slices(*spr, pw, ph, int(std::lround(b))) : nullptr;
            if (e) {
                const Vec2 pts[4] = {at(0, 0), at(1, 0), at(1, 1), at(0, 1)};
                const Vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
                m_frame.begin(&img, 0, e->texture, e->id);
                m_frame.quad(pts, uv, sc);
                m_frame.end();
                return;
            }
        }
        float bx = std::min(b, d.w / 2), by = std::min(b, d.h / 2);
        float us = float(spr->border) / float(spr->w), vs = float(spr->border) / float(spr->h);
        const float xs[4] = {0, bx / d.w, 1 - bx / d.w, 1}, ys[4] = {0, by / d.h, 1 - by / d.h, 1};
        const float uu[4] = {0, us, 1 - us, 1}, vv[4] = {0, vs, 1 - vs, 1};
        m_frame.begin(&img, 0, tex, texId);
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i) {
                const Vec2 pts[4] = {at(xs[i], ys[j]), at(xs[i + 1], ys[j]),
                                     at(xs[i + 1], ys[j + 1]), at(xs[i], ys[j + 1])};
                const Vec2 uv[4] = {
                    {uu[i], vv[j]}, {uu[i + 1], vv[j]}, {uu[i + 1], vv[j + 1]}, {uu[i], vv[j + 1]}};
                m_frame.quad(pts, uv, sc);
            }
        m_frame.end();
        return;
    }
    float u0 = 0, u1 = 1, v0 = 0, v1 = 1;
    if (img.fillMethod == engine::FillMethod::Horizontal)
        u1 = f;  // fills from the left
    else if (img.fillMethod == engine::FillMethod::Vertical)
        v0 = 1 - f;  // and from the bottom
    const Vec2 pts[4] = {at(u0, v0), at(u1, v0), at(u1, v1), at(u0, v1)};
    const Vec2 uv[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
    m_frame.begin(&img, 0, tex, texId);
    m_frame.quad(pts, uv, sc);
    m_frame.end();
}

Renderer::TextFit Renderer::measureLabel(engine::World& world, const engine::Label& label) {
    // The scale drawUiObject reaches the label with: the outermost canvas's factor times the
    // vertical scale of every object below it on the way down, the label's own included.
    const engine::Object& obj = label.object();
    const float pixelScale = drawnScale(obj, nullptr);
    // A label drawn in a large font and scaled down (the HUD's numbers) is laid out so its
    // rectangle after the scale is its room, as anyone else's.
    const engine::ScreenRect r = obj.screenRect();
    TextFit fit{0, 0, r.w, r.h};
    if (label.text.empty() || label.fontSize <= 0 || pixelScale <= 0) return fit;
    LabelKey key;
    key.text = label.text;
    key.fontSize = label.fontSize;
    key.scale = pixelScale;
    key.minPixels = std::max(1, minTextPixels);
    key.boxW = int(r.w);
    key.boxH = int(r.h);
    key.wrapWidth = label.wrap ? std::max(1, int(r.w)) : 0;
    key.align = int(label.alignment) % 3;
    key.bold = label.bold;
    key.rich = label.richText;
    // As drawLabel draws it at the player's text size: grown, then shrunk back to fit.
    const float base = key.scale;
    float grow = std::max(1.0f, world.presentation.textScale);
    for (int tries = 0;; ++tries) {
        key.scale = base * grow;
        const SDL_Point size = textSize(key, &fit.pixels);
        if (size.x <= 0) break;
        fit.textW = float(size.x);
        fit.textH = float(size.y);
        const bool fits = fit.textW <= r.w + 1 && fit.textH <= r.h + 1;
        if (fits || grow <= 1 || tries >= 8) break;
        const float ratio =
            std::min(r.w / std::max(1.0f, fit.textW), r.h / std::max(1.0f, fit.textH));
        grow = std::max(1.0f, std::min(grow - 0.05f, grow * ratio));
    }
    return fit;
}

void Renderer::drawLabel(const engine::Label& label, const engine::ScreenRect& r, const Xf& xf,
                         float pixelScale) {
    drawText(&label, label.text, label.color, label.fontSize, label.alignment, label.wrap,
             label.bold, label.richText, r, xf, pixelScale);
}

void Renderer::drawText(const void* owner, const std::string& text, Color color, int fontSize,
                        engine::TextAnchor anchor, bool wrap, bool bold, bool rich,
                        const engine::ScreenRect& r, const Xf& xf, float pixelScale) {
    if (text.empty() || color.a <= 0 || fontSize <= 0 || pixelScale <= 0) return;
    int a = int(anchor);
    const LabelKey key = textKey(text, color, fontSize, anchor, wrap, bold, rich, r, pixelScale);
    LabelEntry& e = m_textScale > 1 ? grownText(owner, key, r) : labelTexture(owner, key);
    e.shown = m_drawCount;
    if (!e.texture) return;
    float col = float(a % 3) * 0.5f, row = float(a / 3) * 0.5f;
    Vec2 tl = xf.apply({r.x + (r.w - float(e.w)) * col, r.y + (r.h - float(e.h)) * row});
    m_frame.begin(owner, 0, e.texture, e.id);
    m_frame.rect({tl.x, tl.y, float(e.w) * xf.sx, float(e.h) * xf.sy},
                 {255, 255, 255, draw::byte(color.a)});
    m_frame.end();
}

Renderer::LabelEntry& Renderer::grownText(const void* owner, LabelKey key,
                                          const engine::ScreenRect& room) {
    LabelKey asked = key;
    asked.scale *= m_textScale;
    const int roomW = int(room.w), roomH = int(room.h);
    if (auto it = m_labels.find(owner); it != m_labels.end() && it->second.asked == asked &&
                                        it->second.roomW == roomW && it->second.roomH == roomH) {
        it->second.lastDrawn = m_drawCount;
        return it->second;
    }
    // Wrapped in its width first; what still does not fit is drawn smaller, down to the size the
    // label has at 100% (which its box was made for).
    const float base = key.scale;
    const uint64_t deferrals = m_deferrals;
    float grow = m_textScale;
    // Laid out at each size tried, and drawn once, at the one that fits.
    for (int tries = 0;; ++tries) {
        key.scale = base * grow;
        const SDL_Point size = textSize(key);
        const bool fits = float(size.x) <= room.w + 1 && float(size.y) <= room.h + 1;
        if (fits || grow <= 1 || tries >= 8) break;
        const float ratio =
            std::min(room.w / float(std::max(1, size.x)), room.h / float(std::max(1, size.y)));
        grow = std::max(1.0f, std::min(grow - 0.05f, grow * ratio));
    }
    LabelEntry& e = labelTexture(owner, key);
    if (m_deferrals != deferrals) return e;  // not made yet: asked again next frame
    e.asked = asked;
    e.roomW = roomW;
    e.roomH = roomH;
    return e;
}

}  // namespace front
