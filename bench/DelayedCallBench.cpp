/*
 * Times frames that keep a fixed number of delayed calls pending, once through the world's Invoke
 * and once on a std::priority_queue doing the same bookings. Both benchmarks stagger the first
 * calls over one period, run one frame untimed, then time whole frames in which each fired call
 * books its successor. That rebooking keeps the load the same however many iterations run, so the
 * two per_call figures can be set side by side.
 */
#include <benchmark/benchmark.h>

#include <cstdint>
#include <queue>
#include <vector>

#include "engine/reflect/TypeBuilder.h"
#include "engine/testing/TestWorld.h"

using namespace engine;

namespace bench_delayed {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kPingers = 100;

// Every ping books the next one a period later, so the pending count and the firing rate hold.
struct Pinger : Component {
    int64_t pings = 0;
    float period = 1;
    void Ping() {
        ++pings;
        // The string has to match the name given to Method in Reflect and the one used for the
        // first bookings.
        Invoke("Ping", period);
    }
    static void Reflect(TypeBuilder<Pinger>& t) { t.Method("Ping", &Pinger::Ping); }
};

struct RawPinger {
    virtual ~RawPinger() = default;
    virtual void Ping() { ++pings; }
    int64_t pings = 0;
};

struct RawCall {
    double due;
    uint64_t seq;
    RawPinger* target;
};

// std::priority_queue keeps its greatest element on top, so ordering by "later" puts the earliest
// call there. Equal due times fall back to the lower seq, which keeps booking order.
struct RawLater {
    bool operator()(const RawCall& a, const RawCall& b) const {
        return a.due > b.due || (a.due == b.due && a.seq > b.seq);
    }
};

void PerItem(benchmark::State& state, const char* name, double items) {
    state.counters[name] = benchmark::Counter(items, benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
}

// Args: calls pending, calls fired per second. The delays are spread evenly over one period.
void BM_DelayedCalls(benchmark::State& state) {
    const int pending = static_cast<int>(state.range(0));
    const double rate = static_cast<double>(state.range(1));
    // With 10000 pending at 100 per second each call waits 100 s, and about 1.7 fire per frame.
    const double period = pending / rate;
    test::TestWorld tw(kFrame);
    World& w = tw.world();
    TypeRegistry::Register<Pinger>("BenchPinger");
    std::vector<Pinger*> pingers;
    for (int i = 0; i < kPingers; ++i) {
        pingers.push_back(w.CreateGameObject("Pinger")->AddComponent<Pinger>());
        pingers.back()->period = static_cast<float>(period);
    }
    // Call k is due after (k + 0.5) / rate seconds: at 100 per second that is 0.005, 0.015, 0.025
    // and so on.
    for (int k = 0; k < pending; ++k)
        pingers[static_cast<size_t>(k % kPingers)]->Invoke("Ping",
                                                           static_cast<float>(period * (k + 0.5) / pending));
    w.Step();
    int64_t before = 0;
    for (Pinger* p : pingers) before += p->pings;
    for (auto _ : state) w.Step();
    // Starting at minus the earlier pings leaves only those of the timed frames.
    int64_t fired = -before;
    for (Pinger* p : pingers) fired += p->pings;
    state.counters["fired_per_frame"] = static_cast<double>(fired) / static_cast<double>(state.iterations());
    state.counters["per_call"] = benchmark::Counter(
        static_cast<double>(fired), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    if (w.delayedCalls().count() != static_cast<size_t>(pending))
        state.SkipWithError("the pending count drifted");
    if (!tw.log().entries.empty()) state.SkipWithError(("the world logged: " + tw.log().Text()).c_str());
}
BENCHMARK(BM_DelayedCalls)->Args({100, 100})->Args({10000, 100})->Args({100, 1000})->Args({10000, 1000});

// The same pops and pushes on a bare heap, with the engine's float frame time and delays.
void BM_DelayedCalls_RawHeap(benchmark::State& state) {
    const int pending = static_cast<int>(state.range(0));
    const double rate = static_cast<double>(state.range(1));
    const double period = pending / rate;
    const auto frame = static_cast<float>(kFrame);
    const auto delay = static_cast<float>(period);
    std::vector<RawPinger> pingers(kPingers);
    std::priority_queue<RawCall, std::vector<RawCall>, RawLater> heap;
    uint64_t seq = 0;
    for (int k = 0; k < pending; ++k)
        heap.push({static_cast<float>(period * (k + 0.5) / pending), seq++,
                   &pingers[static_cast<size_t>(k % kPingers)]});
    double now = 0;
    int64_t fired = 0;
    auto runFrame = [&] {
        now += frame;
        while (!heap.empty() && heap.top().due <= now) {
            // A copy, because pop destroys the element that top refers to.
            RawCall c = heap.top();
            heap.pop();
            c.target->Ping();
            ++fired;
            // The shortest delay in the args, 0.1 s, is longer than a frame, so the new entry is
            // not yet due and the loop ends. A zero delay would keep it going forever.
            heap.push({now + delay, seq++, c.target});
        }
    };
    runFrame();
    fired = 0;
    for (auto _ : state) {
        runFrame();
        benchmark::ClobberMemory();
    }
    state.counters["fired_per_frame"] = static_cast<double>(fired) / static_cast<double>(state.iterations());
    state.counters["per_call"] = benchmark::Counter(
        static_cast<double>(fired), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DelayedCalls_RawHeap)
    ->Args({100, 100})
    ->Args({10000, 100})
    ->Args({100, 1000})
    ->Args({10000, 1000});

} // namespace bench_delayed
