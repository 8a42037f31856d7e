#include "engine/audio/AudioClip.h"

#include "engine/reflect/TypeBuilder.h"

#include <cmath>

#include "engine/reflect/ReadContext.h"

namespace engine {

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, float length) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->length = std::isfinite(length) && length > 0 ? length : 0;
    return clip;
}

void AudioClip::AfterLoad(ReadContext& ctx) {
    if (name.empty()) {
        const std::string& path = assetPath();
        name = path.substr(path.find_last_of('/') == std::string::npos ? 0 : path.find_last_of('/') + 1);
    }
    if (!(length >= 0)) {
        ReadContext::Scope s(ctx, "length");
        ctx.Error("a clip's length is a number of seconds of at least 0, got " + std::to_string(length));
        length = 0;
    }
}

void AudioClip::Reflect(TypeBuilder<AudioClip>& t) {
    t.Field("name", &AudioClip::name).Field("length", &AudioClip::length).Field("file", &AudioClip::file);
}

} // namespace engine
