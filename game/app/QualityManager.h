#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TypeIdentity.h"
#include "game/data/Enums.h"

namespace engine {
class QualityProfile;
}

namespace game {

class ZunoPrefab;

// Switches the render quality for the kind of scene that starts.
class QualityManager : public engine::Component {
public:
    engine::Ref<ZunoPrefab> _zunoPrefab;

    void SetQuality(SceneNames sceneName);

    // Applies element 2 of a profile list (the high profile), or warns once per call that the
    // list is too short; textures always go to full resolution.
    static void ApplyProfile(const std::vector<std::shared_ptr<engine::QualityProfile>>& profiles,
                             const char* listName);

    static void Reflect(engine::TypeBuilder<QualityManager>& t);
};

} // namespace game
