/*
 * Makes clips from code, with a bare length or with samples, and completes clips read from
 * content. For the latter, AfterLoad supplies a missing name, checks the typed length and then
 * lets a decoded sound file replace it.
 */
#include "engine/audio/AudioClip.h"

#include "engine/reflect/TypeBuilder.h"

#include <cmath>

#include "engine/audio/SoundFile.h"
#include "engine/core/NumberText.h"
#include "engine/reflect/ReadContext.h"

namespace engine {

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, float length) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    // NaN, infinite and negative lengths all become 0.
    clip->length = std::isfinite(length) && length > 0 ? length : 0;
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, PcmBuffer samples) {
    // The duration must be read here, before the next line moves the samples away.
    auto clip = Create(std::move(name), static_cast<float>(samples.seconds()));
    clip->pcm = std::make_shared<const PcmBuffer>(std::move(samples));
    return clip;
}

void AudioClip::AfterLoad(ReadContext& ctx) {
    if (name.empty()) {
        const std::string& path = assetPath();
        // "Audio/Coin1" gives "Coin1"; a path without a slash is taken whole.
        name = path.substr(path.find_last_of('/') == std::string::npos ? 0 : path.find_last_of('/') + 1);
    }
    // Written as a negation so that NaN, which fails every comparison, is caught too.
    if (!(length >= 0)) {
        ReadContext::Scope s(ctx, "length");
        ctx.Error("a clip's length is a number of seconds of at least 0, got " + NumberText(length));
        length = 0;
    }
    if (file.empty() || !ctx.readFile) return;
    // A sound that does not read leaves the clip silent at its typed length: the game plays on,
    // and `zuno check` reports the file.
    ReadContext::Scope s(ctx, "file");
    std::string bytes, error;
    if (!ctx.readFile(file, bytes, error)) {
        ctx.Warning("the sound file " + error);
        return;
    }
    std::optional<PcmBuffer> decoded = SoundFile::Decode(bytes, error);
    if (!decoded) {
        ctx.Warning("the sound file '" + file + "' cannot be read: " + error);
        return;
    }
    // Reached only after a successful decode, so a failed one keeps the typed length. It has to
    // come before the move below empties the buffer.
    length = static_cast<float>(decoded->seconds());
    pcm = std::make_shared<const PcmBuffer>(std::move(*decoded));
}

void AudioClip::Reflect(TypeBuilder<AudioClip>& t) {
    t.Field("name", &AudioClip::name).Field("length", &AudioClip::length).Field("file", &AudioClip::file);
}

} // namespace engine
