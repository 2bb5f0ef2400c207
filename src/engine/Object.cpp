/*
 * Places objects in the parent tree and joins components to them. World positions, rotations and
 * UI rectangles are worked out on request by walking up the parents, so a moved parent needs no
 * update of its children. Active state is instead stored per object, and refreshActive pushes it
 * down the tree after a switch or a change of parent. UI elements go through layout for canvas
 * units, then rectInCanvas for the scaling of their parents, then screenRect for pixels with y
 * turned downwards.
 */
#include "engine/Object.h"

#include <algorithm>
#include <cassert>

#include "engine/Ui.h"
#include "engine/World.h"

namespace engine {

World& Component::world() const {
    return m_object->world();
}

void Component::moveWithEngine() {
    // A second call must not add the component to the world's steppers again.
    if (m_engineStep) return;
    m_engineStep = true;
    // In a constructor m_object is still null, so world() can't be used yet.
    if (m_object) world().addStepper(*this);  // otherwise when it is attached
}

void Component::startSequence(Sequence s) {
    world().startSequence(*this, std::move(s));
}

Object::Object(World& world, std::string n, uint64_t order)
    : name(std::move(n)), m_world(&world), m_order(order) {}

Object::~Object() = default;

void Object::attach(std::unique_ptr<Component> c) {
    // The owner is set before registration, because the component's world() goes through it.
    c->m_object = this;
    Component& ref = *c;
    m_components.push_back(std::move(c));
    m_world->registerComponent(ref);
}

void Object::setActive(bool active) {
    if (m_active == active) return;
    m_active = active;
    refreshActive();
}

void Object::refreshActive() {
    // The parent's flag must already be up to date, so the walk runs from the top down.
    m_activeInHierarchy = m_active && (!m_parent || m_parent->m_activeInHierarchy);
    for (auto* c : m_children) c->refreshActive();
}

Mat4 Object::localToWorld() const {
    Mat4 m = glm::translate(Mat4(1), m_localPosition) * glm::mat4_cast(m_localRotation) *
             glm::scale(Mat4(1), m_localScale);
    return m_parent ? m_parent->localToWorld() * m : m;
}

Vec3 Object::position() const {
    if (!m_parent) return m_localPosition;
    return Vec3(m_parent->localToWorld() * Vec4(m_localPosition, 1));
}

void Object::setPosition(const Vec3& p) {
    if (!m_parent) {
        m_localPosition = p;
        return;
    }
    m_localPosition = Vec3(glm::inverse(m_parent->localToWorld()) * Vec4(p, 1));
}

Quat Object::rotation() const {
    return m_parent ? m_parent->rotation() * m_localRotation : m_localRotation;
}

void Object::setRotation(const Quat& q) {
    m_localRotation = m_parent ? glm::inverse(m_parent->rotation()) * q : q;
}

void Object::setParent(Object* parent, Keep keep) {
    if (parent == m_parent) return;
    // A cycle would make the recursive walks up the parents endless.
    for (Object* p = parent; p; p = p->m_parent) assert(p != this && "parent cycle");
    // The world placement is read while the old parent is still linked; after the relink these
    // calls would answer for the new one.
    Vec3 wp = position();
    Quat wr = rotation();
    Vec3 ws = m_localScale;
    if (m_parent) {
        // The length of each matrix column is the parent's world scale on that axis. A local scale
        // of 3 under a parent of 2 gives 6, and under a new parent of 4 it becomes 1.5.
        Vec3 ps = Vec3(glm::length(Vec3(m_parent->localToWorld()[0])),
                       glm::length(Vec3(m_parent->localToWorld()[1])),
                       glm::length(Vec3(m_parent->localToWorld()[2])));
        ws = m_localScale * ps;
        auto& sib = m_parent->m_children;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    }
    m_parent = parent;
    if (parent) parent->m_children.push_back(this);
    if (keep == Keep::World) {
        setPosition(wp);
        setRotation(wr);
        if (parent) {
            Mat4 pm = parent->localToWorld();
            Vec3 ps(glm::length(Vec3(pm[0])), glm::length(Vec3(pm[1])), glm::length(Vec3(pm[2])));
            // An axis the new parent scales to zero can't be divided by, so it takes the world
            // scale as it is.
            m_localScale = Vec3(ps.x ? ws.x / ps.x : ws.x, ps.y ? ws.y / ps.y : ws.y,
                                ps.z ? ws.z / ps.z : ws.z);
        } else {
            m_localScale = ws;
        }
    }
    // Needed for either Keep mode, since the new parent may be inactive.
    refreshActive();
}

Object* Object::findChild(const std::string& childName) const {
    for (auto* c : m_children)
        if (!c->m_destroyed && c->name == childName) return c;
    return nullptr;
}

void Object::setSiblingIndex(size_t index) {
    if (!m_parent) return;
    auto& sib = m_parent->m_children;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    // Clamped after the removal, so setAsLastSibling can pass the full child count.
    index = std::min(index, sib.size());
    sib.insert(sib.begin() + long(index), this);
}

// Canvas layout. A canvas fills the screen; its units scale with the screen against the
// canvas's reference resolution.
bool Object::canvasFrame(float& scale, float& canvasH) const {
    for (const Object* o = this; o; o = o->m_parent) {
        if (auto* cv = o->get<Canvas>()) {
            scale = cv->scale();
            canvasH = m_world->layoutArea().h / scale;
            return true;
        }
    }
    return false;
}

// Layout rectangle (unscaled, in the parent's layout space) and the map from this object's
// layout space to canvas units: scaling an element scales its children about its pivot.
void Object::layout(float& x, float& y, float& w, float& h, Vec2& mapScale, Vec2& mapOffset) const {
    // The recursion ends at a canvas or a root, which fills the layout area from (0, 0).
    if (get<Canvas>() || !m_parent) {
        const ScreenRect area = m_world->layoutArea();
        float scale = 1;
        if (auto* cv = get<Canvas>()) scale = cv->scale();
        x = 0;
        y = 0;
        w = area.w / scale;
        h = area.h / scale;
        mapScale = {1, 1};
        mapOffset = {0, 0};
        return;
    }
    float px, py, pw, ph;
    Vec2 ps, po;
    m_parent->layout(px, py, pw, ph, ps, po);
    float ax0 = px + rect.anchorMin.x * pw, ay0 = py + rect.anchorMin.y * ph;
    float ax1 = px + rect.anchorMax.x * pw, ay1 = py + rect.anchorMax.y * ph;
    w = (ax1 - ax0) + rect.sizeDelta.x;
    h = (ay1 - ay0) + rect.sizeDelta.y;
    // The local position is the pivot's offset from the anchor point that the pivot marks.
    float pivotX = ax0 + (ax1 - ax0) * rect.pivot.x + m_localPosition.x;
    // With anchors and pivot at the top (1), a parent 1080 high, local y -135 and height 260, the
    // pivot is at 945 and the bottom edge at 685.
    float pivotY = ay0 + (ay1 - ay0) * rect.pivot.y + m_localPosition.y;
    x = pivotX - rect.pivot.x * w;
    y = pivotY - rect.pivot.y * h;
    Vec2 sc(m_localScale.x, m_localScale.y);
    mapScale = ps * sc;
    // The offset keeps the pivot in place: at scale 0.5 a pivot at 100 gives offset 50, and 50 +
    // 0.5 * 100 is 100 again.
    mapOffset = po + ps * Vec2(pivotX, pivotY) * (Vec2(1, 1) - sc);
}

void Object::rectInCanvas(float& x, float& y, float& w, float& h) const {
    Vec2 s, o;
    layout(x, y, w, h, s, o);
    x = o.x + s.x * x;
    y = o.y + s.y * y;
    w *= s.x;
    h *= s.y;
}

ScreenRect Object::screenRect() const {
    float scale, ch;
    if (!canvasFrame(scale, ch)) return {};
    float x, y, w, h;
    rectInCanvas(x, y, w, h);
    const ScreenRect area = m_world->layoutArea();
    // Canvas y points up and screen y down, so the top edge y + h is taken from the canvas height:
    // 1080 - 945 puts it 135 units below the top.
    return {area.x + x * scale, area.y + (ch - (y + h)) * scale, w * scale, h * scale};
}

Vec2 Object::screenPosition() const {
    ScreenRect r = screenRect();
    return {r.x + rect.pivot.x * r.w, r.y + (1 - rect.pivot.y) * r.h};
}

void Object::setScreenPosition(Vec2 pixel) {
    Vec2 now = screenPosition();
    float scale, ch;
    if (!canvasFrame(scale, ch)) return;
    Vec2 d = (pixel - now) / scale;
    m_localPosition.x += d.x;
    // Moving down the screen raises pixel y but lowers canvas y, hence the minus.
    m_localPosition.y -= d.y;
}

}  // namespace engine
