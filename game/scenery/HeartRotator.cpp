/*
 * Spins an object in small steps scaled by frame time, so its speed does not depend on the frame
 * rate; a 0.02 s frame turns it 0.6 degrees.
 */
#include "game/scenery/HeartRotator.h"

#include "engine/reflect/TypeBuilder.h"

#include "engine/core/Transform.h"

#include "engine/core/Time.h"

namespace game {

using namespace engine;

namespace {
constexpr float kDegreesPerSecond = 30;
} // namespace

void HeartRotator::Reflect(TypeBuilder<HeartRotator>&) {}

void HeartRotator::Update() {
    transform().Rotate(Vector3::up(), kDegreesPerSecond * Time::deltaTime(), Space::Self);
}

} // namespace game
