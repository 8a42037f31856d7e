#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "engine/EngineTypes.h"
#include "engine/content/ContentDatabase.h"
#include "engine/content/SceneManager.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "game/GameTypes.h"
#include "game/app/Black.h"
#include "game/data/ZunoPrefab.h"
#include "game/level/GameManager.h"

namespace {

// From the level-completed panel's next-level press (the fade to black) to the next level playing
// with its fade cleared: the fade, the scene load, the level start. Cold: the content cache is
// emptied first, as after a start; warm: the level was loaded before. The worst frame of the
// change is what a player would see as a dropped frame.
void BM_SceneChange_NextLevel(benchmark::State& state) {
    const bool cold = state.range(0) == 0;
    engine::RegisterEngineTypes();
    game::RegisterGameTypes();
    auto content = std::make_shared<engine::ContentDatabase>(std::string(ZUNO_SOURCE_DIR) + "/content");
    double worst = 0;
    int frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        engine::Platform::SetStore(engine::KeyValueStore::OpenInMemory());
        engine::World world(std::make_unique<engine::FixedClock>());
        engine::SceneManager::For(world).SetContent(content);
        engine::SceneManager::For(world).LoadSceneNow("Level");
        for (int i = 0; i < 30; ++i) world.Step();
        const game::GameManager* before = world.FindObjectOfType<game::GameManager>();
        game::Black* black = world.FindObjectOfType<game::ZunoPrefab>()->black.get();
        if (cold) content->ClearCache();
        state.ResumeTiming();
        black->BlackIn("Level");
        // Until the next level has started and its fade has cleared (0.4 s of the "OUT" animation).
        int afterStart = -1;
        frames = 0;
        while (afterStart < 25 && frames < 600) {
            const auto t0 = std::chrono::steady_clock::now();
            world.Step();
            worst = std::max(
                worst,
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
            ++frames;
            const game::GameManager* gm = world.FindObjectOfType<game::GameManager>();
            if (afterStart >= 0 || (gm && gm != before && gm->_zunoPrefab)) ++afterStart;
        }
        state.PauseTiming();
        if (afterStart < 25) state.SkipWithError("the next level did not start");
        state.ResumeTiming();
    }
    state.counters["worstFrameMs"] = worst;
    state.counters["frames"] = frames;
    engine::Platform::Reset();
}
BENCHMARK(BM_SceneChange_NextLevel)->Arg(0)->Arg(1)->ArgName("warm")->Unit(benchmark::kMillisecond);

} // namespace
