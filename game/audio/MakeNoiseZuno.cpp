#include "game/audio/MakeNoiseZuno.h"

#include "engine/reflect/TypeBuilder.h"

namespace game {

void MakeNoiseZuno::Reflect(engine::TypeBuilder<MakeNoiseZuno>& t) {
    t.Method("PlaySFX", &MakeNoiseZuno::PlaySFX);
}

void MakeNoiseZuno::PlaySFX(int id) {
    played.push_back(id);
}

} // namespace game
