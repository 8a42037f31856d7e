/*
 * Chases a point straight below another object, and stays put while there is none to follow.
 */
#include "game/scenery/FollowObject.h"

#include "engine/reflect/TypeBuilder.h"

namespace game {

using namespace engine;

namespace {
constexpr float kDrop = 32;
} // namespace

void FollowObject::Reflect(TypeBuilder<FollowObject>& t) {
    t.Field("following", &FollowObject::following).Field("interested", &FollowObject::interested);
}

void FollowObject::LateUpdate() {
    const GameObject* target = following.get();
    if (!target) return;
    const Vector3 goal = target->transform().position() - Vector3{0, kDrop, 0};
    // The step stops at the goal instead of passing it: 5 units away with interested at 2, the
    // moves are 2, 2 and 1.
    transform().SetPosition(Vector3::MoveTowards(transform().position(), goal, interested));
}

} // namespace game
