/*
 * Times a frame of a world whose objects are animated by endless scale tweens, by short tweens
 * made anew each frame, or by looping sequences. Two further runs put the first figure in
 * proportion: one steps the same objects without tweens, the other computes easing and scale in a
 * plain loop. All of them divide by the number of objects, so their per_tween counters can be set
 * side by side. The tween runs also check the tween count, the callbacks or the world's log after
 * the timed loop, so that a run that did less work fails instead of looking fast.
 */
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/packages/Ease.h"
#include "engine/packages/Sequence.h"
#include "engine/packages/Tween.h"
#include "engine/packages/TweenWorld.h"
#include "engine/testing/TestWorld.h"

using namespace engine;

namespace bench_tween {

constexpr double kFrame = 1.0 / 60.0;

void PerItem(benchmark::State& state, double items) {
    state.counters["per_tween"] = benchmark::Counter(items, benchmark::Counter::kIsIterationInvariantRate |
                                                                benchmark::Counter::kInvert);
}

// The pointers lead to objects made in w, so they must not be used after that world is gone.
std::vector<Transform*> MakeObjects(World& w, int n) {
    std::vector<Transform*> out;
    out.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) out.push_back(&w.CreateGameObject("Box")->transform());
    return out;
}

// Called after the timed loop; a single log entry is enough to mark the run as failed.
void CheckQuiet(benchmark::State& state, test::TestWorld& tw) {
    if (!tw.log().entries.empty()) state.SkipWithError(("the world logged: " + tw.log().Text()).c_str());
}

// One frame of a world whose objects each pulse forever with a scale tween.
void BM_TweensRunning(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    test::TestWorld tw(kFrame);
    World& w = tw.world();
    for (Transform* t : MakeObjects(w, n))
        TweenScale(*t, 1.5f, 0.5f + 0.001f * static_cast<float>(n % 97))
            .SetEase(Ease::InOutSine)
            .SetLoops(-1, LoopType::Yoyo);
    w.Step();
    for (auto _ : state) w.Step();
    PerItem(state, n);
    // The tweens loop without end, so exactly n must still be active; fewer would make the frame
    // look cheaper than it is.
    if (TweenWorld::For(w).activeCount() != static_cast<size_t>(n)) state.SkipWithError("tweens died");
    CheckQuiet(state, tw);
}
BENCHMARK(BM_TweensRunning)->Arg(100)->Arg(1000)->Arg(10000);

// The same world without tweens: what a frame costs anyway.
void BM_TweensRunning_NoTweens(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    test::TestWorld tw(kFrame);
    World& w = tw.world();
    MakeObjects(w, n);
    w.Step();
    for (auto _ : state) w.Step();
    // There are no tweens here, but dividing by n gives the share per object that can be
    // subtracted from the per_tween figure of the run with tweens.
    PerItem(state, n);
}
BENCHMARK(BM_TweensRunning_NoTweens)->Arg(1000);

// The same easing and scale writes done by hand, as the floor for what the runner adds.
void BM_TweensRunning_Raw(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    test::TestWorld tw(kFrame);
    std::vector<Transform*> objects = MakeObjects(tw.world(), n);
    std::vector<double> elapsed(static_cast<size_t>(n), 0);
    for (auto _ : state) {
        for (size_t i = 0; i < objects.size(); ++i) {
            elapsed[i] += kFrame;
            // Each pass lasts 0.5 s, and odd passes run backwards, as a yoyo loop does. At 0.6 s
            // the quotient is 1.2, so loop is 1 and p is 0.2, turned into 0.8 on the way back. The
            // scale thus swings between 1 and 1.5.
            double loop = std::floor(elapsed[i] / 0.5);
            double p = elapsed[i] / 0.5 - loop;
            if (static_cast<int64_t>(loop) % 2 == 1) p = 1 - p;
            float e = EvaluateEase(Ease::InOutSine, static_cast<float>(p));
            objects[i]->SetLocalScale(Vector3::one() * (1 + 0.5f * e));
        }
        // Makes the compiler treat the written scales as read, so that the loop's stores are not
        // dropped.
        benchmark::ClobberMemory();
    }
    PerItem(state, n);
}
BENCHMARK(BM_TweensRunning_Raw)->Arg(1000);

// A thousand short tweens made, run to their end and freed every frame, with completion callbacks.
void BM_TweenChurn(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    test::TestWorld tw(kFrame);
    World& w = tw.world();
    std::vector<Transform*> objects = MakeObjects(w, n);
    int64_t completed = 0;
    for (auto _ : state) {
        // At 0.01 s the tween is shorter than the frame of about 0.0167 s, so the single step
        // below is enough to finish it. The count after the loop relies on this: n completions for
        // each iteration.
        for (Transform* t : objects) TweenScale(*t, 2, 0.01f).OnComplete([&completed] { ++completed; });
        w.Step();
    }
    PerItem(state, n);
    if (completed != static_cast<int64_t>(state.iterations()) * n)
        state.SkipWithError("tweens did not complete");
    CheckQuiet(state, tw);
}
BENCHMARK(BM_TweenChurn)->Arg(1000);

// Looping two-step sequences with a callback each, the shape of a flashing bomb.
void BM_SequencesRunning(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    test::TestWorld tw(kFrame);
    World& w = tw.world();
    int64_t ticks = 0;
    for (Transform* t : MakeObjects(w, n)) {
        Sequence s = Sequence::Create();
        s.Append(TweenScale(*t, 1.3f, 0.2f))
            .Append(TweenScale(*t, 1, 0.2f))
            .AppendCallback([&ticks] { ++ticks; })
            .SetLoops(-1);
    }
    w.Step();
    for (auto _ : state) w.Step();
    PerItem(state, n);
    // One pass of a sequence takes 0.4 s, or 24 frames, so 1000 sequences should give about 42
    // callbacks per frame. The added 1 stands for the untimed step before the loop, whose
    // callbacks are counted in ticks too.
    state.counters["callbacks_per_frame"] =
        static_cast<double>(ticks) / static_cast<double>(state.iterations() + 1);
    CheckQuiet(state, tw);
}
BENCHMARK(BM_SequencesRunning)->Arg(1000);

} // namespace bench_tween
