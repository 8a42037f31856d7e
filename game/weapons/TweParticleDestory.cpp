/*
 * Looks up the particle system on its own object if none was assigned, then polls it each fixed
 * step.
 */
#include "game/weapons/TweParticleDestory.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeBuilder.h"

namespace game {

using namespace engine;

void TweParticleDestory::Reflect(TypeBuilder<TweParticleDestory>& t) {
    t.Field("ps", &TweParticleDestory::ps);
}

void TweParticleDestory::Start() {
    if (!ps) ps = GetComponent<ParticleSystem>();
    if (!ps) Log::Error("ParticleDestory on an object that does not have a particle system");
}

void TweParticleDestory::FixedUpdate() {
    ParticleSystem* effect = ps.get();
    // The destroyRequested check keeps a later fixed step from asking again for an object already
    // due to be removed.
    if (effect && !effect->IsAlive() && !gameObject().destroyRequested()) Destroy(&gameObject());
}

} // namespace game
