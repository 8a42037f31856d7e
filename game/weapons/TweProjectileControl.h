#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeIdentity.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"

namespace game {

class TweWeapon;

// The flight of one projectile: launch spread and speed, its own kinematics (speed, spin, sink,
// ground sticking, homing), a sphere swept along each frame's travel, and the weapon's tag rules
// in their fixed order: damage, break, bounce. A spent projectile goes back to its weapon's pool,
// after its trails have faded.
class TweProjectileControl : public engine::Component {
public:
    std::shared_ptr<TweWeapon> weapon;
    engine::Vector3 rotationSpeed;
    engine::Vector3 futurePosition;
    engine::Quaternion futureRotation = engine::Quaternion::identity();
    float speedForward = 0;
    bool stick = false;
    int bounces = 0;
    float life = 0;
    bool alive = true;
    int poolID = 0;
    bool trail = false;
    engine::Ref<engine::TrailRenderer> tr;
    engine::Ref<engine::ParticleSystem> particleTrailRef;
    float currentTime = 0;
    bool damagehit = false;
    bool bouncehit = false;
    bool breakhit = false;
    bool other = true;
    engine::Ref<engine::Transform> aimpoint;
    int bulletNum = 0;
    engine::Ref<engine::GameObject> homingTarget;
    float homingInterval = 0;
    float currentHomingAcceleration = 0;
    bool homingGizmoFlash = false;

    void OnEnable() override;
    void Start() override;
    void Update() override;

    void Initialize();
    void HomingCheck(float range);
    engine::Vector3 ProjectileStick();
    void newCollision();
    void ProjectileDestory();
    void DamageLook(const engine::RaycastHit& hit);
    void BreakLook(const engine::RaycastHit& hit);
    void BounceLook(const engine::RaycastHit& hit);
    void FizzleLook();

    static void Reflect(engine::TypeBuilder<TweProjectileControl>& t);

private:
    // The launch values drawn again on every launch: bounces, speed, sticking, life.
    void DrawFlight();
    void DrawRotationSpeed();
    void Spread();
    // The tag rules for one hit; true when the pass is over (the projectile ended or bounced).
    bool ApplyRules(const engine::RaycastHit& hit, float& distanceLeft);
    void Bounce(const engine::RaycastHit& hit, float& distanceLeft);
    void SetMeshVisible(bool visible);

    std::vector<engine::RaycastHit> hits_;
};

} // namespace game
