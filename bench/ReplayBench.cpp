#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/input/InputScript.h"
#include "engine/input/InputWorld.h"
#include "engine/reflect/ReadContext.h"
#include "engine/testing/TestWorld.h"

using namespace engine;

namespace bench_replay {

// A replay whose every frame holds the most a frame may: ten fingers landing on even frames and
// lifting on odd ones, and the rest of the frame's events pressing or releasing buttons of their own.
std::shared_ptr<InputScript> FullFrames(int frames) {
    auto script = std::make_shared<InputScript>();
    const size_t buttons = InputScript::kMostFrameEvents - InputScript::kMostFingers;
    for (int f = 0; f < frames; ++f) {
        script->At(f);
        for (size_t finger = 0; finger < InputScript::kMostFingers; ++finger)
            if (f % 2 == 0)
                script->BeginTouch(static_cast<int>(finger), {10.0f * static_cast<float>(finger), 20});
            else
                script->EndTouch(static_cast<int>(finger));
        for (size_t b = 0; b < buttons; ++b) {
            std::string name = "B";
            name += std::to_string(b);
            if (f % 2 == 0)
                script->PressButton(std::move(name));
            else
                script->ReleaseButton(std::move(name));
        }
    }
    return script;
}

// One frame of a replay at the limits, its input phase and all.
void BM_ReplayFrameAtTheLimits(benchmark::State& state) {
    test::TestWorld tw;
    InputWorld& input = InputWorld::For(tw.world());
    const auto script = FullFrames(32);
    for (auto _ : state) {
        if (!input.isPlayingScript()) input.Replay(script);
        tw.Step();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(InputScript::kMostFrameEvents));
}
BENCHMARK(BM_ReplayFrameAtTheLimits)->Unit(benchmark::kMillisecond);

// Reading a replay file: one frame at the limits, and one frame of 100,000 fingers, which is refused.
void BM_ReadReplay(benchmark::State& state) {
    // Ten fingers over and over, or (past a frame's worth) a new finger each time.
    std::string json = "[";
    for (int64_t i = 0; i < state.range(0); ++i) {
        const int64_t finger = state.range(0) > 4096 ? i : i % 10;
        json += i ? ", " : "";
        json += R"({"frame": 3, "action": "BeginTouch", "finger": )";
        json += std::to_string(finger);
        json += R"(, "position": [1, 2]})";
    }
    json += "]";
    for (auto _ : state) {
        std::vector<ContentError> errors;
        benchmark::DoNotOptimize(InputScript::Parse(json, "replay.json", errors));
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(json.size()));
}
BENCHMARK(BM_ReadReplay)->Arg(4096)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace bench_replay
