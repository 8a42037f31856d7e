#pragma once

#include <atomic>

namespace engine::test {

// Counts heap allocations: everything that goes through the global operator new, which the
// engine's containers use and Bullet, Recast and Detour too (the engine routes their heaps there).
// It sees them only in a binary that replaces the operator with the counting one: exactly one
// source file of a test or benchmark binary includes "engine/testing/CountingOperatorNew.h".
class AllocationCounter {
public:
    // The allocations f makes.
    template <class F> static long During(F&& f) {
        count_.store(0, std::memory_order_relaxed);
        on_.store(true, std::memory_order_relaxed);
        f();
        on_.store(false, std::memory_order_relaxed);
        return count_.load(std::memory_order_relaxed);
    }
    static void Note() {
        if (on_.load(std::memory_order_relaxed)) count_.fetch_add(1, std::memory_order_relaxed);
    }

private:
    inline static std::atomic<bool> on_{false};
    inline static std::atomic<long> count_{0};
};

} // namespace engine::test
