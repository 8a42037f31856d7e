#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeIdentity.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Label.h"

namespace game {

class ZunoPrefab;
class MakeNoiseZuno;

// The stand-alone sound switch: it always shows the stored setting.
class SoundBtn : public engine::Component {
public:
    engine::Ref<engine::CanvasGroup> soundOnOffCanvas;
    engine::Ref<engine::Label> soundOnOffText;
    engine::Ref<ZunoPrefab> _zunoPrefab;
    engine::Ref<MakeNoiseZuno> makeNoise;

    void OnEnable() override;

    void SoundOnOFF();
    void SetButton();
    // Every output of the game, the music's as well: silent while sound is off, full while on.
    static void ApplyOutput(bool soundOn);

    static void Reflect(engine::TypeBuilder<SoundBtn>& t);
};

} // namespace game
