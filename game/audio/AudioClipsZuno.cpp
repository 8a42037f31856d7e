/*
 * Picks which of a sound entry's clips plays next, avoiding the same one twice in a row.
 */
#include "game/audio/AudioClipsZuno.h"

#include "engine/reflect/TypeBuilder.h"

#include "engine/core/Random.h"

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

std::shared_ptr<AudioClip> AudioClipsZuno::PickClip() {
    const int count = static_cast<int>(clip.size());
    if (count == 0) return nullptr;
    if (count == 1) return clip[0];
    int pick;
    // With 3 clips and lastPlayed 1, the loop ends on 0 or 2. It needs at least two clips to end,
    // which the returns above ensure. As lastPlayed defaults to 0, a fresh entry does not begin
    // with its first clip.
    do pick = Random::Range(0, count);
    while (pick == lastPlayed);
    lastPlayed = pick;
    return clip[static_cast<size_t>(pick)];
}

} // namespace game
