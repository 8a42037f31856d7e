#include "game/audio/AudioClipsZuno.h"

#include "engine/reflect/TypeBuilder.h"

namespace game {

using namespace engine;

void AudioClipsZuno::Reflect(engine::TypeBuilder<AudioClipsZuno>& t) {
    t.Field("name", &AudioClipsZuno::name)
        .Field("id", &AudioClipsZuno::id)
        .Field("volume", &AudioClipsZuno::volume)
        .Field("pitch", &AudioClipsZuno::pitch)
        .Field("loop", &AudioClipsZuno::loop)
        .Field("lastPlayed", &AudioClipsZuno::lastPlayed)
        .Field("clip", &AudioClipsZuno::clip);
}

} // namespace game
