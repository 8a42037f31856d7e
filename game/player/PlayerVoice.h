#pragma once

#include "engine/core/Component.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/player/ZunoPlayerController.h"

namespace game {

// The player character's voice.
class PlayerVoice : public engine::Component {
public:
    engine::Ref<ZunoPlayerController> _player;

    static void Reflect(engine::TypeBuilder<PlayerVoice>& t) { t.Field("_player", &PlayerVoice::_player); }
};

} // namespace game
