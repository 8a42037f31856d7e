#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TypeIdentity.h"

namespace game {

// The stage music player.
class GiveMeTheMusic : public engine::Component {
public:
    bool musicEnd = false;

    void PlayMusic(int musicType);

    std::vector<int> started;

    static void Reflect(engine::TypeBuilder<GiveMeTheMusic>& t);
};

} // namespace game
