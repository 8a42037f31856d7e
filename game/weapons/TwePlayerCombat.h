#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeIdentity.h"

namespace game {

class TweWeapon;
class TweCameraControl;

// The fire button and fire rate: holding "Fire1", or a finger on the screen, fires a shot every
// fireRate seconds; "Jump" re-creates the weapon's pool.
class TwePlayerCombat : public engine::Component {
public:
    std::shared_ptr<TweWeapon> weapon;
    engine::Ref<engine::Transform> aimPoint;
    float shotTimer = 0;
    bool isFiring = false;
    engine::Ref<engine::GameObject> Camera;
    engine::Ref<TweCameraControl> cc;

    void Start() override;
    void Update() override;

    static void Reflect(engine::TypeBuilder<TwePlayerCombat>& t);
};

} // namespace game
