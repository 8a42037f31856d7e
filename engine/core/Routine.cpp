#include "engine/core/Routine.h"

#include "engine/core/World.h"

namespace engine {

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(Handle h) noexcept {
    promise_type& p = h.promise();
    if (!p.parent) return std::noop_coroutine();
    p.root->leaf = p.parent;
    // A child that threw takes its whole chain down; the scheduler ends it.
    if (p.root->failed) return std::noop_coroutine();
    return p.parent;
}

void Routine::promise_type::unhandled_exception() {
    root->failed = true;
    World::LogCurrentException(root->owner, "a routine");
}

Routine::promise_type::WaitAwaiter Routine::promise_type::Wait(WaitKind kind, double until) {
    const TimeState& t = World::Current().time();
    root->wait = kind;
    root->waitFrame = kind == WaitKind::FixedStep ? t.fixedStepCount : t.frameCount;
    root->waitUntil = until;
    return WaitAwaiter{root};
}

Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(NextFrame) {
    return Wait(WaitKind::NextFrame, 0);
}

Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(Seconds s) {
    const TimeState& t = World::Current().time();
    return Wait(WaitKind::Seconds, (t.inFixedStep ? t.fixedTime : t.time) + s.seconds);
}

Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(RealSeconds s) {
    return Wait(WaitKind::RealSeconds, World::Current().time().realtime + s.seconds);
}

Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(NextFixedStep) {
    return Wait(WaitKind::FixedStep, 0);
}

Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(WaitUntil w) {
    auto a = Wait(WaitKind::Until, 0);
    root->until = std::move(w.condition);
    return a;
}

std::coroutine_handle<> Routine::promise_type::ChildAwaiter::await_suspend(Handle parent) noexcept {
    promise_type& cp = child.promise();
    cp.parent = parent;
    cp.root = parent.promise().root;
    cp.root->leaf = child;
    return child;
}

} // namespace engine
