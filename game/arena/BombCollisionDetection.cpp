/*
 * Moves a bomb in answer to touches. The first collision with the boundary layer settles it and
 * later ones show a bump, while a trigger contact with a contestant goes through Push, which
 * knocks it away from them. Start must have found the body on the same object, or Push does
 * nothing.
 */
#include "game/arena/BombCollisionDetection.h"

#include "engine/reflect/TypeBuilder.h"

#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "game/arena/ArenaLayers.h"
#include "game/level/GameManager.h"

namespace game::BombArena {

using namespace engine;

void BombCollisionDetection::Reflect(TypeBuilder<BombCollisionDetection>& t) {
    t.Field("playerForce", &BombCollisionDetection::playerForce)
        .Field("rivalForce", &BombCollisionDetection::rivalForce)
        .Field("wallBumpParticlePrefab", &BombCollisionDetection::wallBumpParticlePrefab,
               ContentKind::Template)
        .Field("_loaded", &BombCollisionDetection::_loaded)
        .Field("kickSoundId", &BombCollisionDetection::kickSoundId);
}

void BombCollisionDetection::Start() {
    _rb = GetComponent<Rigidbody>();
    _sphereCollider = GetComponent<SphereCollider>();
}

void BombCollisionDetection::OnCollisionEnter(const Collision& collision) {
    if (!collision.gameObject || collision.gameObject->layer() != ArenaLayers::kBoundary) return;
    // The Y axis is not frozen here, since Push spins the bomb about it.
    if (!_loaded) {
        // The first touch is the landing: it steadies the bomb and shows no bump.
        if (Rigidbody* body = _rb.get())
            body->constraints = body->constraints | RigidbodyConstraints::FreezeRotationX |
                                RigidbodyConstraints::FreezeRotationZ;
        _loaded = true;
        return;
    }
    if (wallBumpParticlePrefab.empty() || collision.contacts.empty()) return;
    if (auto tpl = Resources::Load(wallBumpParticlePrefab))
        Instantiate(tpl, collision.contacts.front().point, Quaternion::identity());
}

void BombCollisionDetection::OnTriggerEnter(Collider& other) {
    const int layer = other.gameObject().layer();
    float force = 0;
    if (layer == ArenaLayers::kPlayer)
        force = playerForce;
    else if (layer == ArenaLayers::kRival)
        force = rivalForce;
    else
        return;
    // A force of zero switches the knock off for that contestant, and its sound with it.
    if (force == 0) return;
    Push(other.transform().position(), force);
    if (kickSoundId != 0)
        if (GameManager* gm = FindObjectOfType<GameManager>()) gm->PlaySFX(kickSoundId);
}

void BombCollisionDetection::Push(Vector3 pos, float force) {
    Rigidbody* body = _rb.get();
    if (!body) return;
    // Earlier motion is dropped, so that it neither adds to the knock nor weakens it.
    body->SetVelocity(Vector3::zero());
    Vector3 d = -(pos - transform().position()).normalized();
    // Flattened after normalizing, so a height difference weakens the push: from (0, 0, 0) to a
    // bomb at (3, 4, 0) the direction is (0.6, 0.8, 0), and a force of 10 pushes sideways with 6.
    d.y = 0;
    body->AddTorque({0, Random::Range(-1.0f, 1.0f) * 15, 0}, ForceMode::Force);
    body->AddForce(d * force, ForceMode::Impulse);
    body->AddForce({0, 300, 0}, ForceMode::Force);
}

} // namespace game::BombArena
