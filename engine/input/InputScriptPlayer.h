#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/input/InputScript.h"

namespace engine {

// Replays an input script from content when the scene starts, so a scene can carry its own
// scripted play: {"type": "InputScriptPlayer", "fields": {"script": {"asset": "Input/Drag"}}}.
class InputScriptPlayer : public Component {
public:
    std::shared_ptr<InputScript> script;
    bool playOnStart = true;

    void Start() override;
    // From the next frame on; playing it again while it runs plays a second copy alongside.
    void Play();

    static void Reflect(TypeBuilder<InputScriptPlayer>& t);
};

} // namespace engine
