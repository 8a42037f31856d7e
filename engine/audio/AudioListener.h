#pragma once

#include "engine/core/Component.h"
#include "engine/core/TypeIdentity.h"

namespace engine {

// The ears of the scene, usually on the main camera. Its volume and pause are global: they act on
// every source of the running world.
class AudioListener : public Component {
public:
    // 0 to 1; values outside are clamped. 1 when no world runs.
    static float volume();
    static void SetVolume(float volume);
    // While paused, every source stands still where it is.
    static bool pause();
    static void SetPause(bool paused);

    static void Reflect(TypeBuilder<AudioListener>& t);
};

} // namespace engine
