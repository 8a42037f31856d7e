/*
 * Measures what it costs per frame to resume a coroutine that waits for the next frame, once
 * through the engine's world and once as bare handles in a plain loop. Both benchmarks start n
 * endless coroutines before the timing begins, step them in the timed loop and report under the
 * same counter name, so the difference between the two figures is what the engine adds.
 */
#include <benchmark/benchmark.h>

#include <coroutine>
#include <exception>
#include <vector>

#include "engine/testing/TestWorld.h"

using namespace engine;

namespace bench_routine {

struct Looper : Component {
    static Routine EveryFrame() {
        while (true) co_await NextFrame{};
    }
};

// The least a coroutine can be: resumed by hand, no waits, no owner.
struct BareRoutine {
    struct promise_type {
        BareRoutine get_return_object() { return {std::coroutine_handle<promise_type>::from_promise(*this)}; }
        std::suspend_always initial_suspend() noexcept { return {}; }
        // Keeps a finished frame allocated until destroy() is called on its handle.
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    std::coroutine_handle<promise_type> handle;
};

BareRoutine BareEveryFrame() {
    while (true) co_await std::suspend_always{};
}

void PerItem(benchmark::State& state, const char* name, double items) {
    // The rate flag multiplies items by the iterations and divides by the time; the invert flag
    // turns that into seconds per item. With 1000 items, 2000 iterations in one second give 0.5
    // microseconds.
    state.counters[name] = benchmark::Counter(items, benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
}

void BM_RoutineResume(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    test::TestWorld tw;
    World& w = tw.world();
    // Ten owners, as a scene spreads its routines over several components.
    std::vector<Looper*> owners;
    for (int i = 0; i < 10; ++i) owners.push_back(w.CreateGameObject("Looper")->AddComponent<Looper>());
    for (int i = 0; i < n; ++i) owners[static_cast<size_t>(i % 10)]->StartCoroutine(Looper::EveryFrame());
    // Untimed, so that one-off work of the first frame stays out of the figure.
    w.Step();
    for (auto _ : state) w.Step();
    PerItem(state, "per_resume", n);
    if (w.routines().count() != static_cast<size_t>(n)) state.SkipWithError("routines ended early");
    if (!tw.log().entries.empty()) state.SkipWithError(("the world logged: " + tw.log().Text()).c_str());
}
BENCHMARK(BM_RoutineResume)->Arg(100)->Arg(1000)->Arg(10000);

void BM_RoutineResume_RawCoroutineLoop(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::vector<std::coroutine_handle<BareRoutine::promise_type>> handles;
    for (int i = 0; i < n; ++i) handles.push_back(BareEveryFrame().handle);
    for (auto _ : state)
        for (auto h : handles) h.resume();
    PerItem(state, "per_resume", n);
    // BareRoutine has no destructor, so its frames are freed only here. Each is suspended at its
    // co_await, the state in which destroy() is allowed.
    for (auto h : handles) h.destroy();
}
BENCHMARK(BM_RoutineResume_RawCoroutineLoop)->Arg(100)->Arg(1000)->Arg(10000);

} // namespace bench_routine
