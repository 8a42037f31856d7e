/*
 * Turns the voices of each frame into one stereo block and hands it to every sink. MixFrame works
 * out how many samples are owed, shifts the voices to the block's first sample and lets Render add
 * them up. Render takes the fast path in Interior where it can and goes sample by sample at a
 * clip's edges. written_ counts the frames produced so far and never goes back.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

namespace engine {

void AudioMixer::AddSink(std::shared_ptr<AudioSink> sink) {
    if (sink) sinks_.push_back(std::move(sink));
}

void AudioMixer::MixFrame(double realtime, std::span<const MixVoice> voices, bool paused) {
    const double frameTime = std::max(realtime - lastRealtime_, 0.0);
    lastRealtime_ = realtime;
    // With the last frame at 0.98 s and this one at 1.00 s, the target is 1.02 * 44100 = 44982
    // frames.
    const int64_t target = std::llround((realtime + frameTime) * kSampleRate);
    // The count moves on even without sinks, so one added later is not sent the missed time as one
    // huge block.
    if (target <= written_ || sinks_.empty()) {
        written_ = std::max(written_, target);
        return;
    }
    const size_t frames = static_cast<size_t>(target - written_);
    // Render adds to what is there, so the block starts at zero. When paused it goes out as
    // silence, which keeps the sinks in step with time.
    block_.assign(frames * kChannels, 0.0f);
    if (!paused) {
        // The block starts where the last one stopped, which may lie a little before `realtime`.
        const double offset = static_cast<double>(written_) / kSampleRate - realtime;
        shifted_.assign(voices.begin(), voices.end());
        // The offset is in real seconds and the position in clip seconds, hence the factor of
        // speed.
        for (MixVoice& v : shifted_) v.position += offset * v.speed;
        Render(shifted_, block_.data(), frames);
    }
    for (auto& sink : sinks_) sink->Write(block_.data(), frames);
    written_ = target;
}

namespace {
// The stretch of a voice where each output frame reads two neighbouring samples inside the clip,
// playing forwards: no edge to look after, so the loop is plain. Returns the frames done.
template <int Channels>
size_t Interior(const MixVoice& v, const float* s, double n, double f0, double step, float* out,
                size_t frames) {
    if (v.reverse || f0 < 0 || f0 >= n - 1) return 0;
    // The estimate can be one too many: 10 samples from 0 at step 1 give 10, which the loop below
    // cuts to 9, so the last pair read is samples 8 and 9.
    size_t run = std::min(frames, static_cast<size_t>((n - 1 - f0) / step) + 1);
    while (run > 0 && f0 + static_cast<double>(run - 1) * step >= n - 1) --run;
    // In 32.32 fixed point: whole sample and fraction without a conversion per frame.
    constexpr double kOne = 4294967296.0;
    // A position of 1.5 has 1 in the upper 32 bits and one half in the lower. Truncation puts the
    // phase behind the exact position, not past the checked end.
    uint64_t phase = static_cast<uint64_t>(f0 * kOne);
    const uint64_t delta = static_cast<uint64_t>(step * kOne);
    for (size_t j = 0; j < run; ++j, phase += delta) {
        const size_t i0 = static_cast<size_t>(phase >> 32);
        const float frac = static_cast<float>(static_cast<uint32_t>(phase)) * (1.0f / 4294967296.0f);
        const float* a = s + i0 * Channels;
        const float l = a[0] + (a[Channels] - a[0]) * frac;
        const float r = Channels == 2 ? a[1] + (a[Channels + 1] - a[1]) * frac : l;
        out[2 * j] += l * v.left;
        out[2 * j + 1] += r * v.right;
    }
    return run;
}
} // namespace

void AudioMixer::Render(std::span<const MixVoice> voices, float* out, size_t frames) {
    for (const MixVoice& v : voices) {
        if (!v.pcm || v.pcm->sampleRate <= 0 || (v.left == 0 && v.right == 0)) continue;
        const PcmBuffer& pcm = *v.pcm;
        const size_t count = pcm.frames();
        // A speed of 0 or NaN would never bring the position forward.
        if (count == 0 || !(v.speed > 0)) continue;
        const double n = static_cast<double>(count);
        // Clip samples per output frame: a 22050 Hz clip at speed 1 steps by 0.5.
        const double step = v.speed * pcm.sampleRate / kSampleRate;
        double f = v.position * pcm.sampleRate;
        if (v.loop && f >= n) f = std::fmod(f, n);
        const bool stereo = pcm.channels == 2;
        const float* s = pcm.samples.data();
        for (size_t i = 0; i < frames;) {
            if (f < 0) {
                // Not begun yet: skip to its first frame.
                const size_t wait = std::max<size_t>(1, static_cast<size_t>(std::ceil(-f / step)));
                // From -2.5 at step 1 the wait is 3 frames, leaving the voice at 0.5; a shorter
                // block ends the wait early and the voice stays silent throughout.
                const size_t k = std::min(frames - i, wait);
                i += k;
                f += static_cast<double>(k) * step;
                continue;
            }
            if (f >= n) {
                if (!v.loop) break;
                f = std::fmod(f, n);
            }
            const size_t run = stereo ? Interior<2>(v, s, n, f, step, out + 2 * i, frames - i)
                                      : Interior<1>(v, s, n, f, step, out + 2 * i, frames - i);
            if (run > 0) {
                i += run;
                f += static_cast<double>(run) * step;
                continue;
            }
            // At the clip's last sample, or playing backwards: the sample after is the loop's
            // first, or silence.
            double at = v.reverse ? n - 1 - f : f;
            // Backwards, the last fraction of a pass falls before sample 0: of 10 samples, 9.5
            // gives -0.5.
            if (at < 0) at = 0;
            const size_t i0 = static_cast<size_t>(at);
            const float frac = static_cast<float>(at - static_cast<double>(i0));
            // An index of count makes sample() return 0, so a clip that does not loop fades into
            // silence.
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
            ++i;
            f += step;
        }
    }
}

} // namespace engine
