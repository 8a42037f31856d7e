#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/content/Asset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeIdentity.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Gradient.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/TrailRenderer.h"

namespace game {

class TweCameraControl;

// A weapon type: how many projectiles a shot fires and in what pattern, how they look, fly and
// collide, and the pool they are reused from. One asset is shared by everything that fires it.
// Particle effects and spawned objects are templates named from content/Resources/.
class TweWeapon : public engine::Asset, public std::enable_shared_from_this<TweWeapon> {
public:
    static constexpr int kMaxPoolID = 1000000;

    int openTab = 0;
    std::string weaponName = "NewWeapon";
    std::string selfTag;
    int layer = 0;
    int bullets = 1;
    bool burst = false;
    float burstDelay = 0.1f;
    int bulletsPerBurst = 3;
    float fireRate = 0.1f;
    float damage = 1;
    bool breakOnHit = true;
    float lifetime = 0.5f;
    engine::Vector3 innacuracy;
    bool evenInnacuracy = false;
    bool reverseSweep = false;
    engine::Vector2 randomVelocityMultiplier{1, 1};
    bool bounce = false;
    bool stopStickOnBounce = true;
    int bounces = 1;
    float bounceFriction = 0;
    engine::Vector2 randomBounceAngle;
    std::vector<std::string> bounceTags;
    std::shared_ptr<engine::AudioClip> bounceSound;
    std::string bounceParticle;
    std::string bounceSpawn;
    std::vector<std::string> damageTags;
    std::shared_ptr<engine::AudioClip> damageSound;
    std::string damageParticle;
    std::string damageSpawn;
    std::vector<std::string> breakTags;
    std::shared_ptr<engine::AudioClip> breakSound;
    std::string breakParticle;
    std::string breakSpawn;
    std::string fizzleParticle;
    std::string fizzleSpawn;
    std::shared_ptr<engine::AudioClip> fizzleSound;
    bool homing = false;
    std::vector<std::string> homingTags;
    float homingCheckInterval = 0.5f;
    bool homingCheckInitialOnly = false;
    float homingCheckInitialRange = 10;
    float homingCheckIntervalRange = 5;
    float homingSpeed = 1;
    float homingAcceleration = 1;
    bool showHomingGizmo = false;
    std::shared_ptr<engine::AudioClip> fireSound;
    std::string fireParticle;
    float screenShake = 0;
    std::shared_ptr<engine::Mesh> projectileMesh;
    engine::Vector3 projectileScale = engine::Vector3::one();
    float hitboxRadius = 1;
    bool showCollisionDebug = false;
    std::shared_ptr<engine::Material> material;
    bool receiveShadows = true;
    bool trail = false;
    std::string particleTrail;
    std::shared_ptr<engine::Material> trailMaterial;
    float trailTime = 5;
    float trailMinVertexDistance = 0.1f;
    bool trailAutodestruct = false;
    bool trailEmitting = true;
    engine::AnimationCurve trailWidthCurve;
    engine::Gradient trailColorGradient;
    engine::LineAlignment trailAlignment = engine::LineAlignment::View;
    engine::LineTextureMode trailTextureMode = engine::LineTextureMode::Stretch;
    float initalForwardSpeed = 0;
    bool limitSpeed = false;
    float maxForwardSpeed = 1000;
    float minForwardSpeed = -1000;
    float forwardAcceleration = 0;
    engine::Vector3 rotationSpeed;
    bool randomRotationSpeed = false;
    float angularDrag = 0;
    engine::Vector3 angularTurbulance;
    float gravity = 0;
    bool destoryOnZeroSpeed = true;
    bool projectileStick = false;
    bool interpolateStick = true;
    std::vector<std::string> projectileStickTags;
    float projectileHeight = 1;
    float projectileStickSpeed = 10;
    bool usePool = true;
    std::deque<engine::Ref<engine::GameObject>> objectPool;
    int poolSize = 20;
    int autoExpansion = 15;
    int poolID = 1;
    engine::Ref<TweCameraControl> cameraControlRefernece;

    // Fires one shot from the aim point and returns the shake amplitude of a shot.
    float FireWeapon(engine::Transform& aimpoint, TweCameraControl* cc = nullptr);
    // One new inactive projectile of the current pool generation.
    engine::GameObject* Projectile();
    void CreatePool();
    void AddToPool() { AddToPool(autoExpansion); }
    void AddToPool(int input);
    void DeletePool();
    void ScreenShake();
    void OnInspectorChange();

    // A projectile for one shot: from the queue (grown first when empty) or, without a pool, a
    // new one. Null only when a pooling weapon adds nothing to an empty queue.
    engine::GameObject* TakeProjectile();
    // Places a projectile at the aim point and starts its flight.
    void Launch(engine::Transform& aimpoint, int bulletNum);
    // Back into the queue when it belongs to the current generation of a pooling weapon; true
    // when it went back, false when the caller must destroy it.
    bool ReturnToPool(engine::GameObject& projectile, int id);
    // The fire sound and the fire effect at a node.
    void FireLook(const engine::Transform& at);
    void AdvancePoolID() { poolID = poolID >= kMaxPoolID ? 1 : poolID + 1; }
    static bool HasTag(const std::vector<std::string>& tags, const std::string& tag);

    void AfterLoad(engine::ReadContext& ctx) override;
    static void Reflect(engine::TypeBuilder<TweWeapon>& t);
};

} // namespace game
