#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/RawTicker.h"
#include "engine/testing/TestWorld.h"

using namespace engine;

// Named namespaces rather than anonymous ones, so that the compiler cannot see every override
// of the baseline's virtual Update and turn the plain loop into direct calls.
namespace bench_update {

struct Ticker : Component {
    int64_t ticks = 0;
    void Update() override { ++ticks; }
};

// Each frame replaces the oldest tickers: destroys one per host and adds a fresh one beside it.
struct Churner : Component {
    std::vector<Ref<GameObject>> hosts;
    std::vector<Ref<Ticker>> tickers;
    size_t next = 0;
    int perFrame = 100;
    void Update() override {
        for (int k = 0; k < perFrame; ++k) {
            size_t i = next;
            next = (next + 1) % hosts.size();
            if (Ticker* old = tickers[i].get()) engine::Destroy(old);
            tickers[i] = hosts[i]->AddComponent<Ticker>();
        }
    }
};

// Each frame switches the tickers turned off last frame back on and the next ones off.
struct Toggler : Component {
    std::vector<Ref<Ticker>> tickers;
    size_t next = 0;
    size_t previous = 0;
    int perFrame = 100;
    void Update() override {
        const size_t n = tickers.size();
        for (int k = 0; k < perFrame; ++k) tickers[(previous + k) % n]->SetEnabled(true);
        for (int k = 0; k < perFrame; ++k) tickers[(next + k) % n]->SetEnabled(false);
        previous = next;
        next = (next + perFrame) % n;
    }
};

// Spawns like a gun does: each frame perFrame new objects with a ticker, the oldest destroyed.
struct Spawner : Component {
    std::vector<Ref<GameObject>> spawned;
    size_t next = 0;
    int perFrame = 100;
    void Update() override {
        for (int k = 0; k < perFrame; ++k) {
            size_t i = next;
            next = (next + 1) % spawned.size();
            if (GameObject* old = spawned[i].get()) engine::Destroy(old);
            GameObject* fresh = GameObject::Create("Spawned");
            fresh->AddComponent<Ticker>();
            spawned[i] = fresh;
        }
    }
};

using bench_raw::RawBase;
using bench_raw::RawTicker;

void PerItem(benchmark::State& state, const char* name, double items) {
    state.counters[name] = benchmark::Counter(items, benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
}

void CheckQuiet(benchmark::State& state, test::TestWorld& tw) {
    if (!tw.log().entries.empty()) state.SkipWithError(("the world logged: " + tw.log().Text()).c_str());
}

struct TickerWorld {
    test::TestWorld tw;
    std::vector<GameObject*> hosts;
    std::vector<Ticker*> tickers;
    explicit TickerWorld(int n) {
        hosts.reserve(static_cast<size_t>(n));
        tickers.reserve(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            hosts.push_back(tw.world().CreateGameObject("Ticker"));
            tickers.push_back(hosts.back()->AddComponent<Ticker>());
        }
    }
};

void BM_WorldStep_Empty(benchmark::State& state) {
    test::TestWorld tw;
    tw.Step();
    for (auto _ : state) tw.world().Step();
    CheckQuiet(state, tw);
}
BENCHMARK(BM_WorldStep_Empty);

// The same frame while the F1 overlay reads the phase times: a clock read per phase.
void BM_WorldStep_Empty_PhaseTiming(benchmark::State& state) {
    test::TestWorld tw;
    tw.world().SetPhaseTiming(true);
    tw.Step();
    for (auto _ : state) tw.world().Step();
    CheckQuiet(state, tw);
}
BENCHMARK(BM_WorldStep_Empty_PhaseTiming);

void BM_ComponentUpdate(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    TickerWorld tw(n);
    World& w = tw.tw.world();
    w.Step();
    for (auto _ : state) w.Step();
    PerItem(state, "per_component", n);
    CheckQuiet(state, tw.tw);
}
BENCHMARK(BM_ComponentUpdate)->Arg(10000);

// The floor of a virtual-call engine: each call stays an indirect call through the vtable (the
// compiler may neither devirtualize nor inline it, though it sees the only override).
[[gnu::noinline, gnu::optimize("no-devirtualize", "no-devirtualize-speculatively")]] void
CallEach(std::vector<std::unique_ptr<RawBase>>& objects) {
    for (auto& o : objects) o->Update();
}

void BM_ComponentUpdate_RawVirtualLoop(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::vector<std::unique_ptr<RawBase>> objects;
    for (int i = 0; i < n; ++i) objects.push_back(std::make_unique<RawTicker>());
    for (auto _ : state) {
        CallEach(objects);
        benchmark::ClobberMemory();
    }
    PerItem(state, "per_component", n);
}
BENCHMARK(BM_ComponentUpdate_RawVirtualLoop)->Arg(10000);

// The lower floors: objects with the call known and inlined. Over plain tickers, and over objects
// as large as a ticker component (the engine's header and its counter): what is left between the
// second and the frame loop is the walk's own cost, what is left between the two floors is the
// memory the component header takes.
template <class T> void InlinedLoop(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::vector<std::unique_ptr<RawBase>> objects;
    for (int i = 0; i < n; ++i) objects.push_back(std::make_unique<T>());
    for (auto _ : state) {
        for (auto& o : objects) static_cast<T&>(*o).T::Update();
        benchmark::ClobberMemory();
    }
    PerItem(state, "per_component", n);
}
static_assert(sizeof(bench_raw::RawComponentSizedTicker) == sizeof(Ticker));
void BM_ComponentUpdate_RawInlinedLoop(benchmark::State& state) {
    InlinedLoop<RawTicker>(state);
}
BENCHMARK(BM_ComponentUpdate_RawInlinedLoop)->Arg(10000);
void BM_ComponentUpdate_RawInlinedLoopComponentSized(benchmark::State& state) {
    InlinedLoop<bench_raw::RawComponentSizedTicker>(state);
}
BENCHMARK(BM_ComponentUpdate_RawInlinedLoopComponentSized)->Arg(10000);

// The engine's own components in a plain loop: what is left between this and the frame loop is
// the loop's own work; what is left between this and the raw loop is where the objects live.
void BM_ComponentUpdate_PlainLoopOverComponents(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    TickerWorld tw(n);
    std::vector<Component*> components(tw.tickers.begin(), tw.tickers.end());
    for (auto _ : state) {
        for (Component* c : components) c->Update();
        benchmark::ClobberMemory();
    }
    PerItem(state, "per_component", n);
}
BENCHMARK(BM_ComponentUpdate_PlainLoopOverComponents)->Arg(10000);

// The steady count stays at n; perFrame components come and go during the Update walk.
void BM_ComponentUpdate_AddDestroy(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const int perFrame = static_cast<int>(state.range(1));
    TickerWorld tw(n);
    World& w = tw.tw.world();
    auto* churner = w.CreateGameObject("Churner")->AddComponent<Churner>();
    churner->perFrame = perFrame;
    for (int i = 0; i < n; ++i) {
        churner->hosts.emplace_back(tw.hosts[static_cast<size_t>(i)]);
        churner->tickers.emplace_back(tw.tickers[static_cast<size_t>(i)]);
    }
    // A full turn, so every host has been through one replacement before timing.
    for (int f = 0; f < n / perFrame + 1; ++f) w.Step();
    for (auto _ : state) w.Step();
    PerItem(state, "per_component", n);
    PerItem(state, "per_add_and_destroy", perFrame);
    CheckQuiet(state, tw.tw);
}
BENCHMARK(BM_ComponentUpdate_AddDestroy)->Args({10000, 100});

// Whole objects instead of components: perFrame objects made and perFrame destroyed each frame.
void BM_ComponentUpdate_SpawnDestroyObjects(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const int perFrame = static_cast<int>(state.range(1));
    test::TestWorld tw;
    World& w = tw.world();
    auto* spawner = w.CreateGameObject("Spawner")->AddComponent<Spawner>();
    spawner->perFrame = perFrame;
    for (int i = 0; i < n; ++i) {
        GameObject* go = w.CreateGameObject("Spawned");
        go->AddComponent<Ticker>();
        spawner->spawned.emplace_back(go);
    }
    for (int f = 0; f < n / perFrame + 1; ++f) w.Step();
    for (auto _ : state) w.Step();
    PerItem(state, "per_component", n);
    PerItem(state, "per_spawn_and_destroy", perFrame);
    CheckQuiet(state, tw);
}
BENCHMARK(BM_ComponentUpdate_SpawnDestroyObjects)->Args({10000, 100})->Args({1000, 100});

void BM_ComponentUpdate_EnableDisable(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const int perFrame = static_cast<int>(state.range(1));
    TickerWorld tw(n);
    World& w = tw.tw.world();
    auto* toggler = w.CreateGameObject("Toggler")->AddComponent<Toggler>();
    toggler->perFrame = perFrame;
    for (Ticker* t : tw.tickers) toggler->tickers.emplace_back(t);
    for (int f = 0; f < n / perFrame + 1; ++f) w.Step();
    for (auto _ : state) w.Step();
    PerItem(state, "per_component", n);
    PerItem(state, "per_enable_and_disable", perFrame);
    CheckQuiet(state, tw.tw);
}
BENCHMARK(BM_ComponentUpdate_EnableDisable)->Args({10000, 100});

} // namespace bench_update
