#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "bench/PhysicsArena.h"
#include "game/GameTypes.h"
#include "game/collectibles/Collector.h"

// A stage strewn with dollars, all of which take off at once and fly into the one collector
// volume: the moment a level's pickups crowd together. The shipped dollar template and physics
// settings; the keepers come after the items, as the shipped levels place them.
namespace bench_pickups {

using namespace engine;
using bench_physics::Clock;
using bench_physics::kDt;
using bench_physics::Seconds;

// Long enough for every flight to reach the collector.
constexpr int kMostFrames = 600;

// Bytes the process holds on the heap now (glibc's count: its arenas and its mapped blocks).
double HeapBytes() {
    const struct mallinfo2 m = mallinfo2();
    return static_cast<double>(m.uordblks + m.hblkhd);
}

struct PickupField {
    test::TestWorld tw{kDt};
    int items = 0;

    explicit PickupField(int n) : items(n) {
        game::RegisterGameTypes();
        tw.UseContent(std::filesystem::path(ZUNO_SOURCE_DIR) / "content");
        tw.world().MakeCurrent();
        // A square of dollars 1 apart (radius 0.4: none touches another where it lies).
        const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
        std::vector<game::Collector*> collectors;
        for (int i = 0; i < n; ++i) {
            GameObject* item = tw.Instantiate("Collectibles/Dollar");
            item->transform().SetPosition(
                {static_cast<float>(i % side - side / 2), 0.5f, static_cast<float>(i / side) + 5});
            collectors.push_back(item->GetComponent<game::Collector>());
        }
        tw.LoadJson(R"({"objects": [{"name": "Keepers", "transform": {"position": [0, 5, 0]}, "children": [
            {"name": "DollarCollector", "tag": "DollarCollector", "components": [{"type": "BoxCollider", "fields": {"isTrigger": true, "size": [1, 1, 1]}}]},
            {"name": "DollarTarget"}, {"name": "GemKeeper"}, {"name": "KeyKeeper"}]}]})");
        GameObject* target = tw.Find("DollarTarget");
        for (game::Collector* c : collectors) c->dollarCollectorGO = target;
    }
    int Counted() {
        int n = 0;
        for (const auto& go : tw.world().objects())
            if (auto* c = go->GetComponent<game::Collector>(); c && c->isTriggeredWithDollarCollector) ++n;
        return n;
    }
    int Pairs() {
        return PhysicsWorld::For(tw.world())
            .scene()
            .dynamics()
            .getBroadphase()
            ->getOverlappingPairCache()
            ->getNumOverlappingPairs();
    }
};

// From the frame the items start (finding their keepers) to the frame the last one is counted.
// Counters: the first frame alone, the frames the flights took, the most pairs Bullet held at the
// end of a frame and the most heap above what the field took before its first frame.
void BM_PickupsCollectedAtOnce(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    double startSeconds = 0, peakBytes = 0;
    int frames = 0, pairs = 0, counted = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto field = std::make_unique<PickupField>(n);
        const double before = HeapBytes();
        double peak = 0;
        state.ResumeTiming();
        const auto t0 = Clock::now();
        field->tw.Step();
        startSeconds = Seconds(t0, Clock::now());
        for (frames = 1; frames < kMostFrames; ++frames) {
            field->tw.Step();
            state.PauseTiming();
            peak = std::max(peak, HeapBytes() - before);
            pairs = std::max(pairs, field->Pairs());
            counted = field->Counted();
            state.ResumeTiming();
            if (counted == n) break;
        }
        state.PauseTiming();
        peakBytes = peak;
        if (counted != n) {
            state.SkipWithError(("only " + std::to_string(counted) + " of the pickups were counted").c_str());
            break;
        }
        field.reset();
        state.ResumeTiming();
    }
    state.counters["start_ms"] = startSeconds * 1e3;
    state.counters["frames"] = frames;
    state.counters["pairs"] = pairs;
    state.counters["peak_MB"] = peakBytes / (1024.0 * 1024.0);
}

BENCHMARK(BM_PickupsCollectedAtOnce)
    ->Arg(1000)
    ->Arg(3000)
    ->Arg(5000)
    ->ArgName("pickups")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace bench_pickups
