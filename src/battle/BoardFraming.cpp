/*
 * Moves the camera so that the whole board fits the free band of screen between the panels above
 * and below it. frame() measures the band and, when it or the screen size has changed, hands the
 * board's corners to framePoints(), which tries camera positions and projects the corners from
 * each. start() also enlarges the colliders of the outer tiles.
 */
#include "battle/BoardFraming.h"

#include <algorithm>
#include <cmath>

#include "battle/RUK_Battle.h"
#include "engine/World.h"

using engine::ScreenRect;
using engine::Vec3;

namespace {

// The screen box of `points` seen from `cam`; false when one of them is not in front of it.
bool screenBox(const engine::Camera& cam, const std::vector<Vec3>& points, ScreenRect& box) {
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (const Vec3& p : points) {
        const Vec3 s = cam.worldToScreenPoint(p);
        // One point at or behind the near plane spoils the whole box, as its projection there
        // means nothing.
        if (s.z <= cam.nearClip) return false;
        x0 = std::min(x0, s.x);
        y0 = std::min(y0, s.y);
        x1 = std::max(x1, s.x);
        y1 = std::max(y1, s.y);
    }
    box = {x0, y0, x1 - x0, y1 - y0};
    return true;
}

}  // namespace

// Keeps the camera's rotation and searches only for a position. The camera is moved for each try
// and put back at the end, so the caller has to apply the result. Unusable input, or no fit,
// returns the current position.
Vec3 framePoints(engine::Camera& cam, const std::vector<Vec3>& points, const ScreenRect& band) {
    engine::Object& o = cam.object();
    const Vec3 start = o.position();
    const int screenH = cam.world().screenHeight;
    if (points.empty() || band.w < 1 || band.h < 1 || cam.orthographic || screenH <= 0)
        return start;
    const engine::Quat rot = o.rotation();
    const Vec3 forward = rot * Vec3(0, 0, 1), right = rot * Vec3(1, 0, 0), up = rot * Vec3(0, 1, 0);
    Vec3 centre(0, 0, 0);
    for (const Vec3& p : points) centre += p;
    centre /= float(points.size());
    // Half the field of view in radians: 60 degrees gives tan 30°, about 0.577.
    const float tanHalf = std::tan(cam.fieldOfView * 3.14159265f / 360);
    const float bandX = band.x + band.w / 2, bandY = band.y + band.h / 2;

    // At `d` along the view from the points' centre, shifted sideways and up until their box is
    // centred in the band; whether the box fits there.
    auto place = [&](float d, Vec3& at) {
        at = centre - forward * d;
        ScreenRect box;
        // Repeated because a shift in perspective also changes the box's shape, so one correction
        // rarely centres it. A quarter of a pixel is close enough.
        for (int i = 0; i < 12; ++i) {
            o.setPosition(at);
            if (!screenBox(cam, points, box)) return false;
            const float dx = bandX - (box.x + box.w / 2), dy = bandY - (box.y + box.h / 2);
            if (std::abs(dx) < 0.25f && std::abs(dy) < 0.25f) break;
            // World units per pixel at the distance of the points' centre.
            const float k = 2 * d * tanHalf / float(screenH);
            // The camera moves against the wanted shift: left to push the box right, and up to
            // push it down, as screen y grows downwards.
            at += right * (-dx * k) + up * (dy * k);
        }
        // The last correction may not have been applied yet, so the camera is set and the box
        // measured once more.
        o.setPosition(at);
        return screenBox(cam, points, box) && box.w <= band.w && box.h <= band.h &&
               box.x >= band.x - 0.5f && box.y >= band.y - 0.5f &&
               box.x + box.w <= band.x + band.w + 0.5f && box.y + box.h <= band.y + band.h + 0.5f;
    };

    float radius = 0;
    for (const Vec3& p : points) radius = std::max(radius, glm::length(p - centre));
    // At `lo` no point can be nearer than the near plane. With radius 2 the first try is at 10,
    // then 20, 40 and so on until the box fits.
    float lo = cam.nearClip + radius, hi = std::max(4 * radius, 10.0f);
    Vec3 best = start, at;
    bool found = false;
    for (int i = 0; i < 20 && !found; ++i, hi *= 2) found = place(hi, best);
    if (found) {
        // Halves the range towards the nearest distance that fits. Tries go into `at`, so a failed
        // one leaves `best` alone.
        for (int i = 0; i < 40 && hi - lo > 1e-3f; ++i) {
            const float mid = (lo + hi) / 2;
            if (place(mid, at)) {
                hi = mid;
                best = at;
            } else {
                lo = mid;
            }
        }
    }
    o.setPosition(start);
    return found ? best : start;
}

// Call it once per board: each call adds another half tile to the outer colliders.
void widenEdgeTiles(RUK_Battle& battle) {
    const std::vector<engine::Object*>& tiles = battle.boardPositions;
    if (tiles.empty()) return;
    float x0 = 1e30f, x1 = -1e30f, z0 = 1e30f, z1 = -1e30f;
    for (const engine::Object* t : tiles) {
        const Vec3 p = t->position();
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
        z0 = std::min(z0, p.z), z1 = std::max(z1, p.z);
    }
    const float edge = battle.distance * 0.01f;  // positions on one line, give or take rounding
    for (engine::Object* t : tiles) {
        auto* box = t->get<engine::BoxCollider>();
        if (!box) continue;
        const Vec3 p = t->position();
        // A corner tile gets two directions, an inner tile none.
        const Vec3 outward[] = {{p.x - x0 < edge ? -1.0f : 0, 0, 0},
                                {x1 - p.x < edge ? 1.0f : 0, 0, 0},
                                {0, 0, p.z - z0 < edge ? -1.0f : 0},
                                {0, 0, z1 - p.z < edge ? 1.0f : 0}};
        // The offset is multiplied with w = 0, so the tile's rotation and scale count but its
        // position does not.
        const glm::mat4 toLocal = glm::inverse(t->localToWorld());
        for (const Vec3& out : outward) {
            if (out == Vec3(0, 0, 0)) continue;
            // Half a tile more on that side: the box grows and its centre moves out by a quarter.
            const Vec3 local = Vec3(toLocal * glm::vec4(out * (battle.distance * 0.5f), 0));
            // Size needs the absolute value, the centre the signed one. Unscaled, a distance of 2
            // adds 1 to the size and 0.5 to the centre, so the inner face stays in place.
            box->size += glm::abs(local);
            box->center += local * 0.5f;
        }
    }
}

void BoardFraming::start() {
    if (battle) widenEdgeTiles(*battle);
    frame();
}

void BoardFraming::frame() {
    engine::World& w = world();
    if (!battle || !camera || battle->boardPositions.empty()) return;
    const ScreenRect area = w.layoutArea();
    float scale = 1, canvasH = 0;
    for (const Panel& a : above)
        if (a.object->canvasFrame(scale, canvasH)) break;
    // Each shown panel can only narrow the band. One marked onlyWhileShown counts only while
    // active.
    float top = area.y, bottom = area.y + area.h;
    for (const Panel& a : above)
        if (!a.onlyWhileShown || a.object->activeInHierarchy()) {
            const ScreenRect r = a.object->screenRect();
            top = std::max(top, r.y + r.h);
        }
    for (const Panel& b : below)
        if (!b.onlyWhileShown || b.object->activeInHierarchy())
            bottom = std::min(bottom, b.object->screenRect().y);
    // The margin is in canvas units and is scaled to pixels by the first panel above that reports
    // a canvas.
    const float m = margin * scale;
    const ScreenRect band{area.x + m, top + m, area.w - 2 * m, bottom - top - 2 * m};
    // Nothing is searched while the band and screen stay the same, so a board moved later would
    // not be followed by itself.
    if (band.x == m_band.x && band.y == m_band.y && band.w == m_band.w && band.h == m_band.h &&
        w.screenWidth == m_screenW && w.screenHeight == m_screenH)
        return;
    m_band = band;
    m_screenW = w.screenWidth;
    m_screenH = w.screenHeight;

    // The board's outer corners, and over its far corners the heads of the models there.
    float x0 = 1e30f, x1 = -1e30f, z0 = 1e30f, z1 = -1e30f, y = 0;
    for (const engine::Object* t : battle->boardPositions) {
        const Vec3 p = t->position();
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        z0 = std::min(z0, p.z);
        z1 = std::max(z1, p.z);
        y = p.y;
    }
    // Positions are tile centres, so the board reaches half a tile further on each side.
    const float half = battle->distance / 2;
    x0 -= half;
    x1 += half;
    z0 -= half;
    z1 += half;
    const std::vector<Vec3> points{{x0, y, z0},
                                   {x1, y, z0},
                                   {x0, y, z1},
                                   {x1, y, z1},
                                   {x0, y + modelHeight, z1},
                                   {x1, y + modelHeight, z1}};
    camera->object().setPosition(framePoints(*camera, points, band));
}
