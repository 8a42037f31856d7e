/*
 * Makes a wall wiggle when a collider tagged Bomb enters its trigger.
 */
#include "game/scenery/WallEffect.h"

#include "engine/reflect/TypeBuilder.h"

#include "engine/core/GameObject.h"

#include "engine/physics/Collider.h"

namespace game {

using namespace engine;

void WallEffect::Reflect(TypeBuilder<WallEffect>& t) {
    t.Field("_animator", &WallEffect::_animator);
}

void WallEffect::Start() {
    // Replaces whatever the reflected field held; with no Animator on this object, bombs have no
    // effect here.
    _animator = GetComponent<Animator>();
}

void WallEffect::OnTriggerEnter(Collider& other) {
    if (!other.CompareTag("Bomb")) return;
    if (Animator* a = _animator.get()) a->SetTrigger("Wiggle");
}

} // namespace game
