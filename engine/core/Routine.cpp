/*
 * Hands control down to an awaited routine and back to its parent when it ends, keeping the root's
 * leaf on the innermost one.
 */
#include "engine/core/Routine.h"

#include "engine/core/World.h"

namespace engine {

Handover Routine::promise_type::FinalAwaiter::await_suspend(Handle h) noexcept {
    promise_type& p = h.promise();
    if (!p.parent) {
        p.ended = true;
        return HandOver(std::noop_coroutine());
    }
    p.root->leaf = p.parent;
    // A child that threw takes its whole chain down; the scheduler ends it.
    if (p.root->ended) return HandOver(std::noop_coroutine());
    return HandOver(p.parent);
}

void Routine::promise_type::unhandled_exception() {
    // Runs before the final suspend, which reads this flag and leaves the parent suspended.
    root->ended = true;
    World::LogCurrentException(root->owner, "a routine");
}

Handover Routine::promise_type::ChildAwaiter::await_suspend(Handle parent) noexcept {
    promise_type& cp = child.promise();
    cp.parent = parent;
    // Copied down, so a grandchild's waits also land on the outermost promise.
    cp.root = parent.promise().root;
    cp.root->leaf = child;
    return HandOver(child);
}

} // namespace engine
