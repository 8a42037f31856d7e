/*
 * Registers the fields of the camera record under string names that match the member names. The
 * record has no logic: stages, volumes and cut scenes hold it through a shared_ptr and hand it to
 * the camera.
 */
#include "game/level/CamSetup.h"

#include "engine/reflect/TypeBuilder.h"

namespace game {

// Each string is separate from the C++ name, so renaming a member leaves its registered name as it
// was. A field added to the struct needs its own line here to be registered.
void CamSetup::Reflect(engine::TypeBuilder<CamSetup>& t) {
    t.Field("camDamp", &CamSetup::camDamp)
        .Field("camHeight", &CamSetup::camHeight)
        .Field("camDistance", &CamSetup::camDistance)
        .Field("camXOffset", &CamSetup::camXOffset)
        .Field("camOrbitRotation", &CamSetup::camOrbitRotation)
        .Field("dontMoveX", &CamSetup::dontMoveX)
        .Field("camRotationX", &CamSetup::camRotationX)
        .Field("camRotationY", &CamSetup::camRotationY)
        .Field("changeNormalCamFOV", &CamSetup::changeNormalCamFOV)
        .Field("normalCamFOV", &CamSetup::normalCamFOV)
        .Field("stillCam", &CamSetup::stillCam)
        .Field("stillCamFOV", &CamSetup::stillCamFOV)
        .Field("followX", &CamSetup::followX)
        .Field("followY", &CamSetup::followY)
        .Field("followZ", &CamSetup::followZ)
        .Field("setDefaultOnExit", &CamSetup::setDefaultOnExit)
        .Field("overWriteDefaultCamDamp", &CamSetup::overWriteDefaultCamDamp)
        .Field("LeftBound", &CamSetup::LeftBound)
        .Field("RightBound", &CamSetup::RightBound)
        .Field("TopBound", &CamSetup::TopBound)
        .Field("BottomBound", &CamSetup::BottomBound)
        .Field("rainOffset", &CamSetup::rainOffset)
        .Field("rainRotation", &CamSetup::rainRotation);
}

} // namespace game
