#pragma once
// The back button (Escape, the phone's back, the browser's Escape): it closes the window or
// question on top, one per press, newest first, in every scene.
//
// A window joins once, where it is built, with the operation that closes it; the stack then
// watches it. Whatever shows it (a button, a sequence, a script), it goes on top when it
// becomes shown and leaves when it is hidden or destroyed, so the order is the order of
// opening, but for a window drawn over a newer one: what is drawn on top closes first. With
// nothing open a press does what the scene's controller asked (`whenBare`).
//
//   w.back.join(*win.root, [&menu] { menu.closeShop(); });
//   w.back.join(*language.root, {});   // must be answered: a press is taken, nothing happens
//   w.back.whenBare(menu, [&menu] { menu.openQuit(); });
#include <functional>
#include <string>
#include <vector>

namespace engine {

class Object;
class Component;

class BackStack {
public:
    using Action = std::function<void()>;
    // `window` is open while it is active in the hierarchy and no canvas on it or above it is
    // switched off. An empty `close` takes the press and does nothing.
    void join(Object& window, Action close);
    // The same for a window that may refuse to close (an advert still counting down): `close`
    // says whether it closed; a refusal takes the press, and the next press tries again.
    void joinRefusing(Object& window, std::function<bool()> close);
    // What a press does while nothing joined is open, as long as `owner` lives; the newest
    // registered wins.
    void whenBare(Component& owner, Action f);

    // Called by the world: notes the windows shown or hidden since the last look (at the end
    // of every frame and before a press), and answers a press.
    void observe();
    void press();
    // Forgets destroyed windows and owners (before their memory goes).
    void dropDestroyed();

    // The open windows' names, the one under all first: the last is what the next press
    // closes, unless it is already closing.
    std::vector<std::string> openNames() const;

private:
    struct Entry {
        Object* window;
        std::function<bool()> close;  // empty: must be answered
        bool open = false;
        bool closing = false;   // its close was called; the next press goes under it
        uint64_t openedAt = 0;  // when it was seen opening, for the order
    };
    // Whether `a` closes before `b` (their places in the drawing's order given).
    static bool above(const Entry& a, long rankA, const Entry& b, long rankB);
    struct Bare {
        Component* owner;
        Action f;
    };
    std::vector<Entry> m_entries;
    std::vector<Bare> m_bare;
    uint64_t m_clock = 0;
};

}  // namespace engine
