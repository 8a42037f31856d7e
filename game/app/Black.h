#pragma once

#include "engine/core/Component.h"
#include "engine/core/TypeIdentity.h"

namespace game {

// The full-screen fade and scene loader.
class Black : public engine::Component {
public:
    int blackOuts = 0;
    void BlackOut();

    static void Reflect(engine::TypeBuilder<Black>& t);
};

} // namespace game
