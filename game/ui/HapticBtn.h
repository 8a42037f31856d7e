/*
 * Declares a button component that keeps no setting of its own: the flag lives in the game data
 * reached through _zunoPrefab.
 */
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeIdentity.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Label.h"

namespace game {

class ZunoPrefab;
class MakeNoiseZuno;

// The stand-alone haptic switch: it always shows the stored setting.
class HapticBtn : public engine::Component {
public:
    engine::Ref<engine::CanvasGroup> hapticOnOffCanvas;
    engine::Ref<engine::Label> hapticOnOffText;
    engine::Ref<ZunoPrefab> _zunoPrefab;
    engine::Ref<MakeNoiseZuno> makeNoise;

    void OnEnable() override;

    void HapticOnOFF();
    // Call this after the stored flag has changed, to bring the label and the platform back in
    // step.
    void SetButton();

    static void Reflect(engine::TypeBuilder<HapticBtn>& t);
};

} // namespace game
