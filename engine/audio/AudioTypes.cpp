/*
 * Enters the clip, source and listener types in TypeRegistry by name, the table ContentDatabase
 * searches for an asset's "type".
 */
#include "engine/audio/AudioTypes.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/reflect/TypeBuilder.h"

namespace engine {

void RegisterAudioTypes() {
    TypeRegistry::Register<AudioClip>("AudioClip");
    TypeRegistry::Register<AudioSource>("AudioSource");
    TypeRegistry::Register<AudioListener>("AudioListener");
}

} // namespace engine
