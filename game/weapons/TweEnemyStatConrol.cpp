/*
 * Keeps an enemy's health: Hit subtracts damage, and Update destroys the object once nothing is
 * left.
 */
#include "game/weapons/TweEnemyStatConrol.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeBuilder.h"

namespace game {

using namespace engine;

void TweEnemyStatConrol::Reflect(TypeBuilder<TweEnemyStatConrol>& t) {
    t.Field("enemyHP", &TweEnemyStatConrol::enemyHP)
        .Field("limitOneDamgerPerFrame", &TweEnemyStatConrol::limitOneDamgerPerFrame)
        .Field("canTakeDamage", &TweEnemyStatConrol::canTakeDamage)
        .Method("Hit", &TweEnemyStatConrol::Hit);
}

void TweEnemyStatConrol::Hit(float damage) {
    if (limitOneDamgerPerFrame && !canTakeDamage) return;
    enemyHP -= damage;
    if (limitOneDamgerPerFrame) canTakeDamage = false;
}

void TweEnemyStatConrol::Update() {
    // Death is decided here and not in Hit, so with 10 health and no limit, two hits of 6 in one
    // frame leave -2 and cause one destruction.
    if (enemyHP <= 0 && !gameObject().destroyRequested()) Destroy(&gameObject());
}

} // namespace game
