#pragma once
// Timed sequences: C++20 coroutines that the world resumes between frames.
//
//   Sequence RUK_Logo::load() {
//       co_await wait(timer);
//       startSequence(AsynchronousLoad("MENU"));
//   }
//
// Starting a sequence (Component::startSequence) runs it at once up to its first wait. A wait
// of s seconds resumes in the first later frame whose scaled time has passed s since the wait
// began (a wait of 0 or less goes straight on); nextFrame() resumes in the next frame. Sequences
// due in one frame resume in the order they were started. A sequence ends when it returns or when
// its owner is destroyed.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

namespace engine {

class World;
class Component;

class Sequence {
public:
    enum class WaitKind { None, Scaled, Real, Frame };
    struct promise_type {
        World* world = nullptr;
        WaitKind kind = WaitKind::None;
        double began = 0;
        double duration = 0;
        uint64_t beganFrame = 0;
        std::exception_ptr error;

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

}  // namespace engine
