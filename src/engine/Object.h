#pragma once
// Scene objects and components.
//
// Lifecycle of a component, in the order the world calls it:
//   created()  when its object is made (for a scene load, once the whole scene is built)
//   start()    once, in the first frame in which its object is active and it is enabled
//   frame()    every frame while its object is active and it is enabled
// A destroyed object gets no more handlers. Sequences end with it, never to resume: those its
// components started, and those that run on its components (their member coroutines), whoever
// started them. Its memory goes at step 5, after those sequences' frames.
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/Math.h"
#include "engine/Sequence.h"

namespace engine {

class World;
class Object;

class Component {
public:
    virtual ~Component() = default;
    virtual void created() {}
    virtual void start() {}
    // A component without a frame handler of its own is left out of later frames' handlers.
    virtual void frame() { m_noFrame = true; }

    // The automation dump: a component that names a section adds its public fields there.
    // A repeated section collects one entry per component (combatants, floating texts).
    virtual const char* dumpSection() const { return nullptr; }
    virtual bool dumpRepeated() const { return false; }
    virtual void dumpFields(nlohmann::json&) const {}

    Object& object() const { return *m_object; }
    World& world() const;
    // Runs the sequence at once up to its first wait. It then ends with this component or with
    // the component it runs on, whichever goes first (Sequence.h).
    void startSequence(Sequence s);
    bool started() const { return m_started; }

    bool enabled = true;

protected:
    // Engine components that move things (nav agents, animators, fades) opt in to a step run
    // after all frame handlers, so game code sees one consistent state per frame.
    // Called in the constructor, or later once there is something to move.
    void moveWithEngine();
    virtual void engineStep() {}

private:
    friend class World;
    friend class Object;
    bool m_engineStep = false;
    Object* m_object = nullptr;
    uint64_t m_order = 0;
    bool m_started = false;
    bool m_createdRun = false;
    bool m_destroyed = false;
    bool m_noFrame = false;
};

// Layout of a UI element inside its parent, in canvas units with y pointing up, as the
// original engine's rectangles work: anchors and pivot are fractions of the parent's rectangle.
struct RectData {
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 sizeDelta{100, 100};
};

// A screen rectangle in pixels, origin top left.
struct ScreenRect {
    float x = 0, y = 0, w = 0, h = 0;
    bool contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
};

class Object {
public:
    Object(World& world, std::string name, uint64_t order);
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    ~Object();

    std::string name;
    RectData rect;  // used when the object is a UI element under a canvas

    World& world() const { return *m_world; }
    uint64_t order() const { return m_order; }

    // Shown or hidden.
    bool activeSelf() const { return m_active; }
    bool activeInHierarchy() const { return m_activeInHierarchy; }
    void setActive(bool active);
    bool destroyed() const { return m_destroyed; }

    template <class T, class... Args>
    T& add(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        attach(std::move(c));
        return ref;
    }
    template <class T>
    T* get() const {
        for (auto& c : m_components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->m_destroyed) return t;
        return nullptr;
    }
    template <class T>
    T* getInChildren() const {
        if (auto* t = get<T>()) return t;
        for (auto* ch : m_children)
            if (auto* t = ch->getInChildren<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return m_components; }

    // Transform. Positions, rotations and scales are local to the parent unless named world.
    Vec3 localPosition() const { return m_localPosition; }
    void setLocalPosition(const Vec3& p) { m_localPosition = p; }
    Quat localRotation() const { return m_localRotation; }
    void setLocalRotation(const Quat& q) { m_localRotation = q; }
    Vec3 localEulerAngles() const { return quatToEuler(m_localRotation); }
    void setLocalEulerAngles(const Vec3& e) { m_localRotation = eulerToQuat(e); }
    Vec3 localScale() const { return m_localScale; }
    void setLocalScale(const Vec3& s) { m_localScale = s; }

    Vec3 position() const;
    void setPosition(const Vec3& world);
    Quat rotation() const;
    void setRotation(const Quat& world);
    Vec3 eulerAngles() const { return quatToEuler(rotation()); }
    void setEulerAngles(const Vec3& e) { setRotation(eulerToQuat(e)); }
    Mat4 localToWorld() const;
    Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }

    Object* parent() const { return m_parent; }
    // Attaches to `parent` (nullptr: the scene root), keeping the world placement by default.
    enum class Keep { World, Local };
    void setParent(Object* parent, Keep keep = Keep::World);
    const std::vector<Object*>& children() const { return m_children; }
    size_t childCount() const { return m_children.size(); }
    Object* child(size_t i) const { return i < m_children.size() ? m_children[i] : nullptr; }
    Object* findChild(const std::string& childName) const;  // direct children, any state
    void setSiblingIndex(size_t index);
    void setAsLastSibling() { setSiblingIndex(m_parent ? m_parent->m_children.size() : 0); }

    // UI elements: the rectangle on screen, and placing the pivot at a screen pixel.
    ScreenRect screenRect() const;
    Vec2 screenPosition() const;
    void setScreenPosition(Vec2 pixel);
    // Parent rectangle in canvas units plus the canvas scale; false when not under a canvas.
    bool canvasFrame(float& scale, float& canvasH) const;

private:
    friend class World;
    void attach(std::unique_ptr<Component> c);
    void refreshActive();
    void rectInCanvas(float& x, float& y, float& w, float& h) const;  // y up, canvas units
    void layout(float& x, float& y, float& w, float& h, Vec2& mapScale, Vec2& mapOffset) const;

    World* m_world;
    uint64_t m_order;
    bool m_active = true;
    bool m_activeInHierarchy = true;
    bool m_destroyed = false;
    bool m_persistent = false;
    Vec3 m_localPosition{0, 0, 0};
    Quat m_localRotation{1, 0, 0, 0};
    Vec3 m_localScale{1, 1, 1};
    Object* m_parent = nullptr;
    std::vector<Object*> m_children;
    std::vector<std::unique_ptr<Component>> m_components;
};

}  // namespace engine
