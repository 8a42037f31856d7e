#pragma once

#include "engine/core/Component.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/audio/MakeNoiseZuno.h"

namespace game {

// A stage's sound: plays through the sound-effect player it is handed at level start.
class PlaySound : public engine::Component {
public:
    engine::Ref<MakeNoiseZuno> makeNoise;

    static void Reflect(engine::TypeBuilder<PlaySound>& t) { t.Field("makeNoise", &PlaySound::makeNoise); }
};

} // namespace game
