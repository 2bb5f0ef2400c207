#pragma once
// Timed sequences: C++20 coroutines that the world resumes between frames.
//
//   Sequence RUK_Menu::closeShopWindow() {
//       uiMenu->shopAnimator->crossFade("CLOSE", 0);
//       co_await wait(0.22f);
//       uiMenu->canvasShop->enabled = false;
//   }
//
// Starting a sequence (Component::startSequence) runs it at once up to its first wait. A wait
// of s seconds resumes in the first later frame whose scaled time has passed s since the wait
// began (a wait of 0 or less goes straight on); nextFrame() resumes in the next frame. Sequences
// due in one frame resume at step 4, in the order they were started.
//
// Lifetime. A sequence has an owner, the component that started it, and may have a body, the
// component it runs on: `*this` of a member coroutine of a component, or the first parameter of
// a free coroutine when that is a component reference. The world ends a sequence, without ever
// resuming it again, when its owner or its body is destroyed, whichever comes first; its frame
// is freed at the end of that frame, before the components' memory. So a member coroutine of a
// combatant started by the battle dies with the combatant and never touches it afterwards.
//
// Awaiting. `co_await child()` starts the child at once (same owner) and goes on when it ends,
// in the same step, exactly as if the child's body were written in its place; a child that ends
// at once does not suspend the parent, and an exception escaping the child comes out of the
// co_await. If the world ends an awaited child (its body went), the parent's wait is over: it
// goes on in the next frame. If the world ends the parent, its awaited child ends with it.
// `co_await waitUntil(condition)` goes straight on when the condition holds; otherwise the
// world checks it at step 4 of every later frame and resumes the sequence when it holds.
#include <cstdint>
#include <exception>
#include <type_traits>
#include <utility>

#include "engine/Coroutine.h"

namespace engine {

class World;
class Component;

class Sequence {
public:
    enum class WaitKind : uint8_t { None, Scaled, Real, Frame, Child, Condition };
    struct promise_type {
        World* world = nullptr;
        Component* owner = nullptr;
        Component* body = nullptr;
        WaitKind kind = WaitKind::None;
        bool ended = false;  // the world ended it: it is never resumed again
        double began = 0;
        double duration = 0;
        uint64_t beganFrame = 0;
        std::coroutine_handle<promise_type> parent;  // the sequence awaiting this one
        std::coroutine_handle<promise_type> child;   // the sequence this one awaits
        bool (*condition)(void*) = nullptr;
        void* conditionArg = nullptr;
        std::exception_ptr error;
        std::exception_ptr childError;  // a child's exception, rethrown by the co_await

        // The coroutine's parameters come here first: a component in front is its body.
        promise_type() = default;
        // (GCC deduces First as a reference for `*this`, hence remove_cvref.)
        template <class First, class... Rest>
        explicit promise_type(First& first, Rest&...) {
            if constexpr (std::is_base_of_v<Component, std::remove_cvref_t<First>>)
                body = const_cast<Component*>(static_cast<const Component*>(&first));
        }

        Sequence get_return_object() {
            return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : m_h(h) {}
    Sequence(Sequence&& o) noexcept : m_h(std::exchange(o.m_h, {})) {}
    Sequence& operator=(Sequence&& o) noexcept {
        if (this != &o) {
            if (m_h) m_h.destroy();
            m_h = std::exchange(o.m_h, {});
        }
        return *this;
    }
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence() {
        if (m_h) m_h.destroy();
    }
    Handle release() { return std::exchange(m_h, {}); }

    struct ChildAwaiter {
        Handle child;
        promise_type* parent = nullptr;
        bool await_ready() const noexcept { return !child; }
        bool await_suspend(Handle h);  // false: the child ended at once
        void await_resume();
    };
    // Awaiting a sequence starts it as a child; the world owns its frame from then on.
    ChildAwaiter operator co_await() && { return {release()}; }

private:
    Handle m_h;
};

struct WaitAwaiter {
    double seconds;
    Sequence::WaitKind kind;
    // A wait of no time does not suspend; nextFrame() always does.
    bool await_ready() const noexcept { return kind != Sequence::WaitKind::Frame && seconds <= 0; }
    void await_suspend(Sequence::Handle h) const;
    void await_resume() const noexcept {}
};

// Waits `seconds` of scaled game time.
inline WaitAwaiter wait(float seconds) {
    return {seconds, Sequence::WaitKind::Scaled};
}
// Waits `seconds` of real time, unaffected by the time scale.
inline WaitAwaiter waitRealtime(float seconds) {
    return {seconds, Sequence::WaitKind::Real};
}
// Waits until the next frame.
inline WaitAwaiter nextFrame() {
    return {0, Sequence::WaitKind::Frame};
}

// Notes a condition wait; the awaiter lives in the waiting frame, so no copy is made.
void beginConditionWait(Sequence::Handle h, bool (*check)(void*), void* arg);

template <class F>
struct ConditionAwaiter {
    F condition;
    bool await_ready() { return condition(); }
    void await_suspend(Sequence::Handle h) { beginConditionWait(h, &check, this); }
    void await_resume() const noexcept {}
    static bool check(void* self) { return static_cast<ConditionAwaiter*>(self)->condition(); }
};

// Waits until `condition()` holds; checked once a frame, at step 4.
template <class F>
ConditionAwaiter<std::decay_t<F>> waitUntil(F&& condition) {
    return {std::forward<F>(condition)};
}

}  // namespace engine
