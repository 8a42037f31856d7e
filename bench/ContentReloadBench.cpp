#include <benchmark/benchmark.h>

#include <chrono>

#include "engine/EngineTypes.h"
#include "engine/content/ContentCheck.h"
#include "engine/content/ContentDatabase.h"
#include "engine/content/ContentReload.h"
#include "engine/content/SceneManager.h"
#include "engine/core/World.h"
#include "engine/platform/FileWatcher.h"
#include "engine/platform/Platform.h"
#include "game/GameTypes.h"

namespace {

const std::string kContent = std::string(ZUNO_SOURCE_DIR) + "/content";

// One look over the shipped content folder for changed files, as a real-time window takes four
// times a second.
void BM_ContentReload_Look(benchmark::State& state) {
    engine::FileWatcher watcher(kContent);
    auto now = engine::FileWatcher::Clock::now();
    for (auto _ : state) {
        now += engine::FileWatcher::kInterval;
        benchmark::DoNotOptimize(watcher.Poll(now));
    }
}
BENCHMARK(BM_ContentReload_Look)->Unit(benchmark::kMicrosecond);

// From a saved edit of the level scene and its level template to the new objects standing in the
// world: what read the two files forgotten, the template checked, the scene built and switched in
// at the next frame with the level start that follows.
void BM_ContentReload_LevelScene(benchmark::State& state) {
    engine::RegisterEngineTypes();
    game::RegisterGameTypes();
    engine::Platform::SetStore(engine::KeyValueStore::OpenInMemory());
    engine::World world(std::make_unique<engine::FixedClock>());
    engine::SceneManager::For(world).SetContent(std::make_shared<engine::ContentDatabase>(kContent));
    engine::SceneManager::For(world).LoadSceneNow("Level");
    for (int i = 0; i < 30; ++i) world.Step();
    engine::ContentCheck check(world, engine::SceneManager::For(world).content());
    engine::ContentReload reload(world, check);
    for (auto _ : state) {
        if (!reload.Reload({"Resources/Levels/Level1.json", "Scenes/Level.json"}))
            state.SkipWithError("the level scene did not reload");
        world.Step();
    }
    engine::Platform::Reset();
}
BENCHMARK(BM_ContentReload_LevelScene)->Unit(benchmark::kMillisecond);

} // namespace
