#include <benchmark/benchmark.h>

#include "engine/EngineTypes.h"
#include "engine/content/ContentDatabase.h"
#include "engine/content/SceneManager.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "game/GameTypes.h"
#include "game/level/GameManager.h"
#include "game/level/LevelManagerSimple.h"

namespace {

// From loading the level scene to the end of its first frame, where the level starts: the root
// object, the third level of the order (one stage, its ring and the fighters), the gold-puff pool,
// the stage record and the stage's set-up.
void BM_LevelStart(benchmark::State& state) {
    engine::RegisterEngineTypes();
    game::RegisterGameTypes();
    auto content = std::make_shared<engine::ContentDatabase>(std::string(ZUNO_SOURCE_DIR) + "/content");
    size_t stages = 0;
    for (auto _ : state) {
        state.PauseTiming();
        engine::Platform::SetStore(engine::KeyValueStore::OpenInMemory());
        engine::Platform::store().SetString("GameDatas", R"({"levelInd": 3})");
        content->ClearCache();
        {
            engine::World world(std::make_unique<engine::FixedClock>());
            SceneManager::For(world).SetContent(content);
            state.ResumeTiming();
            SceneManager::For(world).LoadSceneNow("Level");
            world.Step();
            state.PauseTiming();
            auto* lm = world.FindObjectOfType<game::LevelManagerSimple>();
            stages = lm ? lm->stages.size() : 0;
        }
        state.ResumeTiming();
    }
    if (stages != 1) state.SkipWithError("the level did not start with its stage");
    state.counters["stages"] = static_cast<double>(stages);
    engine::Platform::Reset();
}
BENCHMARK(BM_LevelStart)->Unit(benchmark::kMicrosecond);

// One frame of a duel in play: the first level with its ring of trigger volumes, the player
// character's animator and body, the countdown and the HUD, the player waiting to choose.
void BM_DuelFrame_Waiting(benchmark::State& state) {
    engine::RegisterEngineTypes();
    game::RegisterGameTypes();
    engine::Platform::SetStore(engine::KeyValueStore::OpenInMemory());
    auto content = std::make_shared<engine::ContentDatabase>(std::string(ZUNO_SOURCE_DIR) + "/content");
    engine::World world(std::make_unique<engine::FixedClock>());
    SceneManager::For(world).SetContent(content);
    SceneManager::For(world).LoadSceneNow("Level");
    for (int i = 0; i < 30; ++i) world.Step();
    auto* lm = world.FindObjectOfType<game::LevelManagerSimple>();
    for (auto _ : state) {
        // Keep the countdown from ending the level while we measure.
        if (lm) lm->countDownTimerDecrease = lm->countDownTimer;
        world.Step();
    }
    if (game::GameManager::levelFinished) state.SkipWithError("the level ended while measured");
    engine::Platform::Reset();
}
BENCHMARK(BM_DuelFrame_Waiting)->Unit(benchmark::kMicrosecond);

} // namespace
