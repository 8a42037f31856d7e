#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/TypeIdentity.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace game::BombArena {

// On a bomb: a contestant running into it knocks it away, and it bumps off the arena's walls.
class BombCollisionDetection : public engine::Component {
public:
    float playerForce = 10;
    float rivalForce = 10;
    std::string wallBumpParticlePrefab;
    engine::Ref<engine::Rigidbody> _rb;
    engine::Ref<engine::SphereCollider> _sphereCollider;
    bool _loaded = false;
    int kickSoundId = 0; // the sound effect of a contestant knocking it away; 0 none

    void Start() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnTriggerEnter(engine::Collider& other) override;
    void Push(engine::Vector3 pos, float force);

    static void Reflect(engine::TypeBuilder<BombCollisionDetection>& t);
};

} // namespace game::BombArena
