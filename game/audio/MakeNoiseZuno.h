#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TypeIdentity.h"

namespace game {

// The sound-effect player: sounds by id.
class MakeNoiseZuno : public engine::Component {
public:
    void PlaySFX(int id);

    // Ids asked for, in order.
    std::vector<int> played;

    static void Reflect(engine::TypeBuilder<MakeNoiseZuno>& t);
};

} // namespace game
