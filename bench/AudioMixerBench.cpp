#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioWorld.h"
#include "engine/testing/TestWorld.h"

using namespace engine;

namespace bench_audio {

constexpr int kSources = 32;
constexpr size_t kTenMs = AudioMixer::kSampleRate / 100; // 441 stereo frames

// 32 different two-second clips at 22.05 kHz, half of them stereo, as the game's sounds are.
std::vector<PcmBuffer> Clips() {
    std::vector<PcmBuffer> clips(kSources);
    for (int c = 0; c < kSources; ++c) {
        PcmBuffer& p = clips[static_cast<size_t>(c)];
        p.sampleRate = 22050;
        p.channels = c % 2 + 1;
        p.samples.resize(static_cast<size_t>(2 * p.sampleRate * p.channels));
        for (size_t i = 0; i < p.samples.size(); ++i) p.samples[i] = 0.1f * std::sin(0.01f * (c + 1) * i);
    }
    return clips;
}

struct NullSink : AudioSink {
    float last = 0;
    void Write(const float* s, size_t frames) override { last = s[2 * frames - 1]; }
};

void PerTenMs(benchmark::State& state) {
    state.counters["sources"] = kSources;
}

// The mixer alone: 32 voices at pitches around 1, resampled and summed into 10 ms of stereo.
void BM_MixerRender(benchmark::State& state) {
    std::vector<PcmBuffer> clips = Clips();
    std::vector<MixVoice> voices;
    for (int c = 0; c < kSources; ++c)
        voices.push_back(
            {&clips[static_cast<size_t>(c)], 0.1 * c, 0.8 + 0.0125 * c, false, c % 3 == 0, 0.5f, 0.4f});
    std::vector<float> out(2 * kTenMs);
    for (auto _ : state) {
        std::fill(out.begin(), out.end(), 0.0f);
        AudioMixer::Render(voices, out.data(), kTenMs);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
        for (MixVoice& v : voices) v.position = std::fmod(v.position + 0.01 * v.speed, 1.5);
    }
    PerTenMs(state);
}
BENCHMARK(BM_MixerRender);

// The raw baseline: the same samples summed with a plain loop, no resampling, pitch or panning.
void BM_MixerRawSum(benchmark::State& state) {
    std::vector<PcmBuffer> clips = Clips();
    std::vector<float> out(2 * kTenMs);
    size_t at = 0;
    for (auto _ : state) {
        std::fill(out.begin(), out.end(), 0.0f);
        for (const PcmBuffer& p : clips) {
            const float* s = p.samples.data() + (at % (p.frames() - kTenMs)) * p.channels;
            for (size_t i = 0; i < kTenMs; ++i) {
                out[2 * i] += s[i * p.channels] * 0.5f;
                out[2 * i + 1] += s[i * p.channels + p.channels - 1] * 0.4f;
            }
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
        at += kTenMs / 2;
    }
    PerTenMs(state);
}
BENCHMARK(BM_MixerRawSum);

// A world frame of 10 ms with 32 playing sources mixed to a sink: gathering the voices from the
// sources, then the mixer. Minus an empty world's frame, it is what sound costs a frame.
void BM_MixerWorldFrame(benchmark::State& state) {
    const bool sounding = state.range(0) != 0;
    test::TestWorld tw(0.01);
    std::vector<PcmBuffer> clips = Clips();
    auto sink = std::make_shared<NullSink>();
    AudioWorld::For(tw.world()).AddSink(sink);
    for (int c = 0; sounding && c < kSources; ++c) {
        auto* s = tw.world().CreateGameObject("Speaker")->AddComponent<AudioSource>();
        s->SetClip(AudioClip::Create("Clip", clips[static_cast<size_t>(c)]));
        s->SetLoop(true);
        s->SetPitch(0.8f + 0.0125f * c);
        s->SetPanStereo(c % 2 ? 0.5f : -0.5f);
        s->Play();
    }
    tw.Step();
    for (auto _ : state) tw.Step();
    benchmark::DoNotOptimize(sink->last);
    PerTenMs(state);
}
BENCHMARK(BM_MixerWorldFrame)->Arg(0)->Arg(1);

} // namespace bench_audio
