#pragma once

#include <cstdint>

#include "engine/anim/Animator.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshPath.h"
#include "game/arena/Contestant.h"

namespace game::BombArena {

class Bomb;

enum class RivalState : int32_t { CHASING = 0, FREEZED = 1, WAIT = 2, WANDERING = 3 };

// The computer's contestant: every frame it runs for a boost on its court, else for the nearest
// bomb on its court, else wanders its court.
class Rival : public Contestant {
public:
    engine::Ref<engine::Animator> _animator;
    engine::Ref<engine::NavMeshAgent> _navMeshAgent;
    engine::Ref<Bomb> _closestBomb;
    engine::Ref<engine::Transform> BoostTransform;
    RivalState rivalState = RivalState::WAIT;
    engine::Vector3 randPos;
    float timerLimit = 2;
    float timer = 0;

    void Setup() override;
    void Update() override;
    void Freeze() override;

    Bomb* GetClosestBomb();
    void Wander();
    void ChaseBoost();
    void ChaseBomb();
    void CalculatePathToTarget(engine::Vector3 targetPos);
    float GetDistance(engine::Vector3 targetPos) const;

    static void Reflect(engine::TypeBuilder<Rival>& t);

protected:
    void Thaw() override;
    void MatchEnd() override;
    void ShowHealth(UIManager& hud, float share) override;

private:
    void RivalInit();
    void Chase(engine::Vector3 target);
    void Blend(float x, float y);

    engine::NavMeshPath path_;
};

} // namespace game::BombArena
