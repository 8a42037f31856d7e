#include "game/camera/CamShake.h"

#include "engine/reflect/TypeBuilder.h"

namespace game {

using namespace engine;

void CamShake::Reflect(engine::TypeBuilder<CamShake>& t) {
    t.Field("_time", &CamShake::_time);
}

} // namespace game
