#pragma once

#include "engine/core/Component.h"
#include "engine/core/TypeIdentity.h"

namespace game {

// The hit points of a target; with the limit on it takes at most one damage per frame, however
// many projectiles hit it. At 0 or below it is destroyed.
class TweEnemyStatConrol : public engine::Component {
public:
    float enemyHP = 0;
    bool limitOneDamgerPerFrame = true;
    bool canTakeDamage = true;

    void Hit(float damage);
    void Update() override;
    void LateUpdate() override { canTakeDamage = true; }

    static void Reflect(engine::TypeBuilder<TweEnemyStatConrol>& t);
};

} // namespace game
