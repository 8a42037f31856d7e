#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeIdentity.h"
#include "engine/math/Vector3.h"

namespace game {

// Camera values of a stage, a camera volume or a cut scene. Shared, not copied: a stage's record
// is also the camera's default, and changes written through it last for the level.
struct CamSetup {
    // Where the follow camera sits and how it turns.
    float camDamp = 0;
    float camHeight = 0;
    float camDistance = 0;
    float camXOffset = 0;
    float camOrbitRotation = 0;
    bool dontMoveX = false;
    float camRotationX = 0;
    float camRotationY = 0;
    // The field of view, and a still camera to cut to.
    bool changeNormalCamFOV = false;
    float normalCamFOV = 0;
    engine::Ref<engine::Transform> stillCam;
    float stillCamFOV = 0;
    // The axes it follows, and what leaving the volume does.
    bool followX = false;
    bool followY = false;
    bool followZ = false;
    bool setDefaultOnExit = false;
    float overWriteDefaultCamDamp = 0;
    // The screen edges the player is kept inside.
    bool LeftBound = false;
    bool RightBound = false;
    bool TopBound = false;
    bool BottomBound = false;
    // The rain effect around the camera.
    engine::Vector3 rainOffset;
    float rainRotation = 0;

    static void Reflect(engine::TypeBuilder<CamSetup>& t);
};

} // namespace game
