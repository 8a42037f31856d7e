#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TypeIdentity.h"
#include "engine/math/Color.h"
#include "engine/packages/Sequence.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"

namespace game {
class GameManager;
}

namespace game::BombArena {

class Player;
class Rival;

// A bomb of the arena: it grows while its fuse burns, flashes from three seconds before the end
// and explodes at the end of a flash, hurting the contestant whose court it lies on.
class Bomb : public engine::Component {
public:
    engine::Color explosionColor = engine::Color::red();
    float scaleUpMaxSize = 2;
    float scaleUpDuration = 0.25f;
    float scaleDownDuration = 0.25f;
    float explosionCountdownMin = 6;
    float explosionCountdownMax = 10;
    std::vector<std::string> explosionParticlePrefabs;
    engine::Ref<engine::Rigidbody> rb;
    engine::Ref<engine::SphereCollider> sphereCollider;
    engine::Ref<engine::MeshRenderer> meshRenderer;
    bool isExploded = false;
    engine::Ref<GameManager> _gameManager;
    engine::Ref<Player> _player;
    engine::Ref<Rival> _rival;
    engine::Color _startColor = engine::Color::white();
    float _explosionCountdown = 0;
    bool _isTweenTriggered = false;
    bool isOnRivalsCourt = false;
    engine::Sequence _scaleUpSeq;
    engine::Sequence _scaleDownSeq;

    void Start() override { Init(); }
    void Update() override;
    void FixedUpdate() override;

    void Init();
    void ScaleUp();
    void ScaleDown();
    void SelfExplosion();

    static void Reflect(engine::TypeBuilder<Bomb>& t);

private:
    engine::Sequence Flash(engine::Color to, float duration, void (Bomb::*next)());
};

} // namespace game::BombArena
