#pragma once
// The check a scene makes once it is built: every element a holder (RUK_UIBattle, RUK_UIMenu) or
// a controller refers to is there. A holder lists its wired fields once, in a member
//
//   template <class Check> void wiring(Check& c) { c("canvasHUD", canvasHUD); ... }
//
// and the scene's assembly calls checkWiring("RUK_UIBattle", ui) after its builders. A missing
// element is a WiringError naming the holder and each field, so the components that use them
// do not guard every use.
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include <fmt/format.h>

#include "engine/Math.h"
#include "engine/World.h"

namespace scenes {

struct WiringError : std::logic_error {
    using std::logic_error::logic_error;
};

class WiringCheck {
public:
    // With a world, template names are checked against its registered prefabs.
    explicit WiringCheck(std::string holder, const engine::World* world = nullptr)
        : m_holder(std::move(holder)), m_world(world) {}

    template <class T>
    void operator()(const char* field, T* p) {
        if (!p) m_missing.push_back(field);
    }
    // A list of `count` elements, each present.
    template <class T>
    void operator()(const char* field, const std::vector<T*>& v, size_t count) {
        if (v.size() != count)
            m_missing.push_back(fmt::format("{} ({} of {})", field, v.size(), count));
        for (size_t i = 0; i < v.size(); ++i)
            if (!v[i]) m_missing.push_back(fmt::format("{}[{}]", field, i));
    }
    // A list as long as the builders make it (one entry per hero, slot or level): some
    // entries, none of them missing.
    template <class T>
    void operator()(const char* field, const std::vector<T>& v) {
        if (v.empty()) m_missing.push_back(fmt::format("{} (none)", field));
        for (size_t i = 0; i < v.size(); ++i) {
            bool hole = false;
            if constexpr (std::is_pointer_v<T>) hole = !v[i];
            if constexpr (std::is_same_v<T, std::string>) hole = v[i].empty();
            if (hole) m_missing.push_back(fmt::format("{}[{}]", field, i));
        }
    }
    // A picture, clip or template name.
    void operator()(const char* field, const std::string& name) {
        if (name.empty()) m_missing.push_back(field);
    }
    // `count` picture or clip names.
    void operator()(const char* field, const std::vector<std::string>& names, size_t count) {
        if (names.size() < count)
            m_missing.push_back(fmt::format("{} ({} of {})", field, names.size(), count));
        for (size_t i = 0; i < names.size(); ++i)
            if (names[i].empty()) m_missing.push_back(fmt::format("{}[{}]", field, i));
    }
    // The name of a template the holder copies into the scene.
    void prefab(const char* field, const std::string& name) {
        if (name.empty() || (m_world && !m_world->hasPrefab(name)))
            m_missing.push_back(fmt::format("{} (template \"{}\")", field, name));
    }
    // A palette the code indexes up to `count` - 1.
    void operator()(const char* field, const std::vector<engine::Color>& v, size_t count) {
        if (v.size() < count)
            m_missing.push_back(fmt::format("{} ({} of {} colours)", field, v.size(), count));
    }

    // Throws WiringError naming every missing element.
    void done() const {
        if (m_missing.empty()) return;
        std::string list;
        for (const auto& m : m_missing) list += (list.empty() ? "" : ", ") + m;
        throw WiringError(fmt::format("{}: not wired: {}", m_holder, list));
    }

private:
    std::string m_holder;
    const engine::World* m_world;
    std::vector<std::string> m_missing;
};

template <class Holder>
void checkWiring(const std::string& name, const Holder& holder,
                 const engine::World* world = nullptr) {
    WiringCheck check(name, world);
    holder.wiring(check);
    check.done();
}

}  // namespace scenes
