#pragma once

#include "engine/core/Component.h"
#include "engine/core/TypeIdentity.h"

namespace game {

// The no-connection notice: hides itself while the device is online.
class InternetCheck : public engine::Component {
public:
    void Update() override;

    static void Reflect(engine::TypeBuilder<InternetCheck>&) {}
};

} // namespace game
