/*
 * Plays the mixer's float blocks by turning them into 16-bit samples and pushing them onto SDL's
 * audio queue. Open starts the audio subsystem and then the device, the destructor ends them in
 * reverse order, and OpenSpeakers hands the output to the world's AudioWorld as a sink.
 */
#include "engine/present/SdlAudioOutput.h"

#include <SDL2/SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <optional>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioWorld.h"
#include "engine/audio/WavCodec.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
// ALSA prints a page of its own errors while SDL probes a machine without a sound card; the one
// warning line below says it all. Holds stderr on /dev/null while it lives.
class QuietStderr {
public:
    QuietStderr() : saved_(::dup(STDERR_FILENO)) {
        int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        // Redirects only when the old stderr was saved, since it could not be restored otherwise.
        if (saved_ >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
        if (null >= 0) ::close(null);
    }
    ~QuietStderr() {
        if (saved_ < 0) return;
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved_;
};
} // namespace

std::shared_ptr<SdlAudioOutput> SdlAudioOutput::Open() {
    // Held in an optional so that stderr can be restored before a warning is logged.
    std::optional<QuietStderr> quiet(std::in_place);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        quiet.reset();
        Log::Warning(std::string("No sound: SDL's audio does not start (") + SDL_GetError() + ")");
        return nullptr;
    }
    SDL_AudioSpec want{};
    want.freq = AudioMixer::kSampleRate;
    want.format = AUDIO_S16SYS;
    want.channels = AudioMixer::kChannels;
    want.samples = 1024;
    // SDL converts to whatever the device takes.
    SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    quiet.reset();
    if (device == 0) {
        Log::Warning(std::string("No sound: no audio device opens (") + SDL_GetError() + ")");
        // Balances the init above, as no object exists yet whose destructor would do it.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // SDL opens devices paused.
    SDL_PauseAudioDevice(device, 0);
    // The constructor is private, which rules out make_shared.
    return std::shared_ptr<SdlAudioOutput>(new SdlAudioOutput(device));
}

SdlAudioOutput::~SdlAudioOutput() {
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

uint32_t SdlAudioOutput::queuedBytes() const {
    return SDL_GetQueuedAudioSize(device_);
}

void SdlAudioOutput::Write(const float* samples, size_t frames) {
    buffer_.clear();
    WavCodec::AppendPcm16(samples, frames * AudioMixer::kChannels, buffer_);
    // The limit is 44100 bytes, and a block that would pass it is dropped whole: 40000 queued plus
    // 8192 new is too much.
    if (queuedBytes() + buffer_.size() > kMostQueuedBytes) return;
    SDL_QueueAudio(device_, buffer_.data(), static_cast<uint32_t>(buffer_.size()));
}

bool OpenSpeakers(World& world) {
    auto speakers = SdlAudioOutput::Open();
    if (!speakers) return false;
    AudioWorld::For(world).AddSink(std::move(speakers));
    return true;
}

} // namespace engine
