#include "engine/audio/AudioMixer.h"

#include <cmath>

namespace engine {

void AudioMixer::AddSink(std::shared_ptr<AudioSink> sink) {
    if (sink) sinks_.push_back(std::move(sink));
}

void AudioMixer::MixFrame(double realtime, std::span<const MixVoice> voices, bool paused) {
    const double frameTime = std::max(realtime - lastRealtime_, 0.0);
    lastRealtime_ = realtime;
    const int64_t target = std::llround((realtime + frameTime) * kSampleRate);
    if (target <= written_ || sinks_.empty()) {
        written_ = std::max(written_, target);
        return;
    }
    const size_t frames = static_cast<size_t>(target - written_);
    block_.assign(frames * kChannels, 0.0f);
    if (!paused) {
        // The block starts where the last one stopped, which may lie a little before `realtime`.
        const double offset = static_cast<double>(written_) / kSampleRate - realtime;
        shifted_.assign(voices.begin(), voices.end());
        for (MixVoice& v : shifted_) v.position += offset * v.speed;
        Render(shifted_, block_.data(), frames);
    }
    for (auto& sink : sinks_) sink->Write(block_.data(), frames);
    written_ = target;
}

void AudioMixer::Render(std::span<const MixVoice> voices, float* out, size_t frames) {
    for (const MixVoice& v : voices) {
        if (!v.pcm || v.pcm->sampleRate <= 0 || (v.left == 0 && v.right == 0)) continue;
        const PcmBuffer& pcm = *v.pcm;
        const size_t count = pcm.frames();
        if (count == 0) continue;
        const double n = static_cast<double>(count);
        const double step = v.speed * pcm.sampleRate / kSampleRate;
        double f = v.position * pcm.sampleRate;
        if (v.loop && f >= n) f = std::fmod(f, n);
        const bool stereo = pcm.channels == 2;
        const float* s = pcm.samples.data();
        for (size_t i = 0; i < frames; ++i, f += step) {
            if (f < 0) continue;
            if (f >= n) {
                if (!v.loop) break;
                f = std::fmod(f, n);
            }
            double at = v.reverse ? n - 1 - f : f;
            if (at < 0) at = 0;
            const size_t i0 = static_cast<size_t>(at);
            const float frac = static_cast<float>(at - static_cast<double>(i0));
            // The sample after the last is the loop's first, or silence.
            const size_t i1 = i0 + 1 < count ? i0 + 1 : (v.loop ? 0 : count);
            auto sample = [&](size_t k, int ch) { return k < count ? s[k * pcm.channels + ch] : 0.0f; };
            const float l0 = sample(i0, 0), l1 = sample(i1, 0);
            const float l = l0 + (l1 - l0) * frac;
            float r = l;
            if (stereo) {
                const float r0 = sample(i0, 1), r1 = sample(i1, 1);
                r = r0 + (r1 - r0) * frac;
            }
            out[2 * i] += l * v.left;
            out[2 * i + 1] += r * v.right;
        }
    }
}

} // namespace engine
