/*
 * Hands a shared script to the input system of the component's own world, where it runs beside
 * whatever already plays; the component keeps no playback state.
 */
#include "engine/input/InputScriptPlayer.h"
#include "engine/reflect/TypeBuilder.h"

#include "engine/core/Log.h"
#include "engine/input/InputWorld.h"

namespace engine {

void InputScriptPlayer::Start() {
    if (playOnStart) Play();
}

void InputScriptPlayer::Play() {
    // A missing script is warned of and leaves the input untouched.
    if (!script) {
        Log::Warning("InputScriptPlayer on '" + name() + "' has no script to play");
        return;
    }
    InputWorld::For(gameObject().world()).Play(script);
}

void InputScriptPlayer::Reflect(TypeBuilder<InputScriptPlayer>& t) {
    t.Field("script", &InputScriptPlayer::script)
        .Field("playOnStart", &InputScriptPlayer::playOnStart)
        .Method("Play", &InputScriptPlayer::Play);
}

} // namespace engine
