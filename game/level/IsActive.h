#pragma once

#include "engine/core/Component.h"
#include "engine/core/TypeIdentity.h"

namespace game {

// A marker the scene author puts on objects; nothing reads it.
class IsActive : public engine::Component {
public:
    bool isActive = true;

    void Start() override { isActive = true; }

    static void Reflect(engine::TypeBuilder<IsActive>& t);
};

} // namespace game
