/*
 * Passes the global volume and pause through to the current world's AudioWorld, which holds both.
 * Without a world, setters do nothing; getters then report full volume and not paused, as they do
 * when Find returns no AudioWorld.
 */
#include "engine/audio/AudioListener.h"

#include "engine/reflect/TypeBuilder.h"

#include "engine/audio/AudioWorld.h"

namespace engine {

float AudioListener::volume() {
    World* w = World::CurrentOrNull();
    AudioWorld* audio = w ? AudioWorld::Find(*w) : nullptr;
    return audio ? audio->volume() : 1.0f;
}

void AudioListener::SetVolume(float volume) {
    if (World* w = World::CurrentOrNull()) AudioWorld::For(*w).SetVolume(volume);
}

bool AudioListener::pause() {
    World* w = World::CurrentOrNull();
    AudioWorld* audio = w ? AudioWorld::Find(*w) : nullptr;
    return audio && audio->paused();
}

void AudioListener::SetPause(bool paused) {
    if (World* w = World::CurrentOrNull()) AudioWorld::For(*w).SetPaused(paused);
}

// No fields, because the component holds no state.
void AudioListener::Reflect(TypeBuilder<AudioListener>& t) {
    (void)t;
}

} // namespace engine
