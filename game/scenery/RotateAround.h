#pragma once

#include "engine/core/Component.h"
#include "engine/core/TypeIdentity.h"

namespace game {

// Spins its object about the y axis for ever, one even turn every 5 seconds.
class RotateAround : public engine::Component {
public:
    void Start() override;

    static void Reflect(engine::TypeBuilder<RotateAround>& t);
};

} // namespace game
