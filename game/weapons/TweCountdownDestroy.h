#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeIdentity.h"
#include "engine/render/ParticleSystem.h"

namespace game {

class TweWeapon;

// Holds a spent projectile, hidden, until its ribbon and particle trail have faded, then hands it
// back to its weapon's pool (or destroys it when it belongs to an older pool generation).
class TweCountdownDestroy : public engine::Component {
public:
    float timer = 0;
    float particleTimer = 0;
    bool counting = false;
    int poolID = 0;
    std::shared_ptr<TweWeapon> weapon;
    engine::Ref<engine::ParticleSystem> pt;
    bool usingTrail = false;
    bool clear = false;

    void BeginCountdown(float time, int id, std::shared_ptr<TweWeapon> input);
    void BeginCountdown(float time, int id, std::shared_ptr<TweWeapon> input, engine::ParticleSystem* ps);
    void BeginCountdown(int id, std::shared_ptr<TweWeapon> input, engine::ParticleSystem* ps);
    void Update() override;

    static void Reflect(engine::TypeBuilder<TweCountdownDestroy>& t);
};

} // namespace game
