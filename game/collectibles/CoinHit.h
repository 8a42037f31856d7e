#pragma once

#include "engine/core/Component.h"
#include "engine/core/TypeIdentity.h"

namespace game {

// Marks an object that coins hit; it has no behaviour of its own.
class CoinHit : public engine::Component {
public:
    static void Reflect(engine::TypeBuilder<CoinHit>&) {}
};

} // namespace game
