#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/TypeIdentity.h"

namespace game {

class TweWeapon;

// One delayed projectile of a burst, added to the aim point's object: when its time is up it
// fires the projectile with the shot's look and shake, then removes itself.
class TweBurstSpawn : public engine::Component {
public:
    float burstTime = 0;
    std::shared_ptr<TweWeapon> weapon;
    int bulletNum = 0;

    TweBurstSpawn* Initialize(float bt, std::shared_ptr<TweWeapon> w, int bn);
    void Update() override;

    static void Reflect(engine::TypeBuilder<TweBurstSpawn>& t);
};

} // namespace game
