#pragma once
// A checked handle to a scene object, or to a component, that may be destroyed while it is
// held: a combatant picked as a target, a shield on an ally, a spell in flight. It answers
// nullptr from the moment its object is marked for destruction, and never reads the freed
// object: it keeps the object's creation number, which the world never gives out twice, and
// looks that number up in the world's list.
//
//   engine::Ref<RUK_HeroBoard> target = &hero;
//   co_await engine::wait(0.7f);
//   if (!target) co_return;     // destroyed during the wait
//   target->health -= damage;   // asserts that it is still there
#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "engine/World.h"

namespace engine {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) { *this = p; }
    Ref(T& p) { *this = &p; }
    Ref& operator=(T* p) {
        m_ptr = p;
        m_world = p ? &objectOf(*p).world() : nullptr;
        m_order = p ? objectOf(*p).order() : 0;
        m_hint = 0;
        return *this;
    }

    // The target while its object lives, nullptr once it is destroyed (or when none was set).
    T* get() const {
        if (!m_ptr) return nullptr;
        const auto& objects = m_world->objects();
        // Objects stay in creation order, and a sweep only takes some out, so the last place
        // found is usually right and otherwise a binary search finds the number.
        if (m_hint >= objects.size() || objects[m_hint]->order() != m_order) {
            auto it = std::lower_bound(
                objects.begin(), objects.end(), m_order,
                [](const std::unique_ptr<Object>& o, uint64_t n) { return o->order() < n; });
            if (it == objects.end() || (*it)->order() != m_order) return nullptr;
            m_hint = size_t(it - objects.begin());
        }
        return objects[m_hint]->destroyed() ? nullptr : m_ptr;
    }
    operator T*() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    T& operator*() const {
        T* p = get();
        assert(p && "the object behind this Ref has been destroyed");
        return *p;
    }
    T* operator->() const { return &**this; }

    // True when a target was set and has been destroyed since.
    bool expired() const { return m_ptr && !get(); }
    void reset() { *this = nullptr; }

private:
    static Object& objectOf(T& p) {
        static_assert(std::is_base_of_v<Object, T> || std::is_base_of_v<Component, T>,
                      "a Ref holds a scene object or a component");
        if constexpr (std::is_base_of_v<Object, T>)
            return p;
        else
            return p.object();
    }

    T* m_ptr = nullptr;
    World* m_world = nullptr;
    uint64_t m_order = 0;
    mutable size_t m_hint = 0;
};

}  // namespace engine
