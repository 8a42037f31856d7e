#include "game/ui/DamageIndicator.h"

#include "engine/reflect/TypeBuilder.h"

namespace game {

using namespace engine;

void DamageIndicator::Reflect(engine::TypeBuilder<DamageIndicator>& t) {
    t.Method("HideDamageIndicator", &DamageIndicator::HideDamageIndicator)
        .Method("StartPlaying", &DamageIndicator::StartPlaying);
}

} // namespace game
