#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "engine/platform/KeyValueStore.h"

namespace {

namespace fs = std::filesystem;

// A player record of the size the game saves (about 500 bytes of JSON).
std::string Record(int64_t n) {
    return R"({"coinCount":)" + std::to_string(n) +
           R"(,"gemCount":42,"soundOn":true,"haptic":true,"music":true,"notification":true,)"
           R"("musicVolume":0.5,"soundFXVolume":1.0,"levelInd":7,"lastPlayedLevelInd":6,)"
           R"("randomizeLevel":false,"totalSeconds":12345.678,"sessionSeconds":321.5,)"
           R"("levelGameOverSeconds":0.0,"levelCompletedSeconds":0.0,"lastLoginTime":"20270103063000",)"
           R"("secretButtonClickCount":0})";
}

fs::path TempFolder() {
    std::string pattern = (fs::temp_directory_path() / "zuno-save-bench-XXXXXX").string();
    return mkdtemp(pattern.data()) ? fs::path(pattern) : fs::path();
}

// The time the frame that saves a level's end spends on it: on the game's thread (arg 0, the
// commit with its fsyncs) or handed to the commit's own thread (arg 1, the frame only sets the value
// and starts it). The background commit is waited for outside the timing, as the frames that follow
// would.
void BM_SaveAtLevelEnd(benchmark::State& state) {
    const bool background = state.range(0) == 1;
    const fs::path dir = TempFolder();
    {
        auto store = engine::KeyValueStore::Open(dir);
        int64_t n = 0;
        for (auto _ : state) {
            store->SetString("GameDatas", Record(++n));
            if (background)
                store->SaveInBackground();
            else
                store->Save();
            state.PauseTiming();
            while (store->saving()) std::this_thread::yield();
            store->Poll();
            state.ResumeTiming();
        }
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
    state.SetLabel(background ? "beside the frame" : "on the frame");
}
BENCHMARK(BM_SaveAtLevelEnd)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
