#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/core/Time.h"
#include "engine/platform/compat/Handover.h"

namespace engine {

class Component;

// What a routine can wait for. Every wait lasts at least until the next frame.
struct NextFrame {};
struct Seconds {
    float seconds = 0; // game time: stretched by the time scale, frozen at 0
};
struct RealSeconds {
    float seconds = 0; // real time, ignores the time scale
};
struct NextFixedStep {};
struct WaitUntil {
    std::function<bool()> condition;
};

enum class WaitKind : uint8_t { None, NextFrame, Seconds, RealSeconds, FixedStep, Until };

// Identifies a started routine so that it can be stopped.
struct Coroutine {
    uint32_t id = 0;
    explicit operator bool() const { return id != 0; }
};

// A resumable routine: a C++20 coroutine owned by a component and resumed by the frame loop.
//   Routine Blink() { while (true) { Toggle(); co_await Seconds{0.5f}; } }
// A routine can await another one; the inner one starts at once and the outer goes on when it ends.
class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct promise_type {
        // Fields read on every resume come first, to keep them on the frame's first cache line.
        promise_type* root = this;
        // The time of the world the routine runs in, set when it starts.
        const TimeState* time = nullptr;
        // Only meaningful on the root: the innermost running routine and what it waits for.
        Handle leaf;
        double waitUntil = 0;
        WaitKind wait = WaitKind::None;
        bool ended = false; // finished or threw: the scheduler destroys the chain
        Handle parent;
        Component* owner = nullptr;
        // Lives in the waiting awaiter, so the frame of a routine that never waits on one stays small.
        const std::function<bool()>* until = nullptr;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            Handover await_suspend(Handle h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        struct WaitAwaiter {
            promise_type* root;
            bool await_ready() const noexcept { return false; }
            void await_suspend(std::coroutine_handle<>) const noexcept {}
            void await_resume() const noexcept {}
        };
        // Inline, as most routines wait a frame or a few seconds every time they run.
        WaitAwaiter await_transform(NextFrame) noexcept { return Wait(WaitKind::NextFrame, 0); }
        WaitAwaiter await_transform(Seconds s) noexcept {
            const TimeState& t = *root->time;
            return Wait(WaitKind::Seconds, (t.inFixedStep ? t.fixedTime : t.time) + s.seconds);
        }
        WaitAwaiter await_transform(RealSeconds s) noexcept {
            return Wait(WaitKind::RealSeconds, root->time->realtime + s.seconds);
        }
        WaitAwaiter await_transform(NextFixedStep) noexcept { return Wait(WaitKind::FixedStep, 0); }
        struct UntilAwaiter {
            promise_type* root;
            std::function<bool()> condition;
            bool await_ready() const noexcept { return false; }
            void await_suspend(std::coroutine_handle<>) noexcept { root->until = &condition; }
            void await_resume() const noexcept { root->until = nullptr; }
        };
        UntilAwaiter await_transform(WaitUntil w) noexcept {
            Wait(WaitKind::Until, 0);
            return UntilAwaiter{root, std::move(w.condition)};
        }
        template <class Op>
        requires requires(const Op& op) { op.isDone(); }
        UntilAwaiter await_transform(std::shared_ptr<Op> op) {
            return await_transform(WaitUntil{[op] { return op->isDone(); }});
        }

        struct ChildAwaiter {
            Handle child;
            bool await_ready() const noexcept { return !child || child.done(); }
            Handover await_suspend(Handle parent) noexcept;
            void await_resume() const noexcept {}
        };
        ChildAwaiter await_transform(Routine&& child) { return ChildAwaiter{child.handle_}; }
        ChildAwaiter await_transform(Routine& child) { return ChildAwaiter{child.handle_}; }

    private:
        // The scheduler notes the frame the wait began in once the routine has suspended.
        WaitAwaiter Wait(WaitKind kind, double until) noexcept {
            root->wait = kind;
            root->waitUntil = until;
            return WaitAwaiter{root};
        }
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    Handle release() { return std::exchange(handle_, {}); }
    explicit operator bool() const { return static_cast<bool>(handle_); }

private:
    explicit Routine(Handle h) : handle_(h) {}
    Handle handle_;
};

} // namespace engine
