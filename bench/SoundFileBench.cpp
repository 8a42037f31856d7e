#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/audio/SoundFile.h"

namespace {

// Decoding a shipped music loop from its bytes in memory, as a level's clips are on load: one
// benchmark a file in content/Audio/Music/, whatever kind it is.
void DecodeMusic(benchmark::State& state, const std::string& bytes) {
    size_t frames = 0;
    for (auto _ : state) {
        std::string error;
        auto pcm = engine::SoundFile::Decode(bytes, error);
        if (!pcm) {
            state.SkipWithError(error.c_str());
            return;
        }
        frames = pcm->frames();
        benchmark::DoNotOptimize(pcm->samples.data());
    }
    state.counters["frames"] = static_cast<double>(frames);
    state.counters["bytes"] = static_cast<double>(bytes.size());
}

const bool registered = [] {
    std::vector<std::filesystem::path> files;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(ZUNO_SOURCE_DIR) / "content/Audio/Music"))
        files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        benchmark::RegisterBenchmark(("BM_SoundFileDecode/" + file.filename().string()).c_str(), DecodeMusic,
                                     bytes.str())
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

} // namespace
