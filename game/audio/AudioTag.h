#pragma once

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/TypeIdentity.h"

namespace game {

// Marks a sound player's source with the effect it last started.
class AudioTag : public engine::Component {
public:
    int _id = -1; // -1 once the source has fallen silent

    // A copy of the "AudioSource" template as a child of parent, at its position, named name. A
    // copy missing its source or tag gets one, so that a sound player always has what it plays on.
    static engine::AudioSource* CreateSource(engine::Transform& parent, const std::string& name);

    static void Reflect(engine::TypeBuilder<AudioTag>& t);
};

} // namespace game
