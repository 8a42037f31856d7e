/*
 * Switches the stored sound setting and applies it as the listener's volume. SoundOnOFF flips the
 * flag and SetButton carries it to the button and the output; OnEnable runs SetButton too, so the
 * stored setting takes effect whenever the button appears.
 */
#include "game/ui/SoundBtn.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/audio/MakeNoiseZuno.h"
#include "game/audio/VibrationController.h"
#include "game/data/ZunoPrefab.h"
#include "game/ui/UIShow.h"

namespace game {

using namespace engine;

void SoundBtn::Reflect(TypeBuilder<SoundBtn>& t) {
    t.Field("soundOnOffCanvas", &SoundBtn::soundOnOffCanvas)
        .Field("soundOnOffText", &SoundBtn::soundOnOffText)
        .Field("_zunoPrefab", &SoundBtn::_zunoPrefab)
        .Field("makeNoise", &SoundBtn::makeNoise)
        .Method("SoundOnOFF", &SoundBtn::SoundOnOFF)
        .Method("SetButton", &SoundBtn::SetButton);
}

void SoundBtn::OnEnable() {
    SetButton();
}

void SoundBtn::SoundOnOFF() {
    ZunoPrefab* root = FindOnce(_zunoPrefab);
    GameDatas* data = root ? root->gameData.get() : nullptr;
    if (!data) return;
    if (VibrationController* v = root->vibrationController.get()) v->Vibrate(HapticKind::SoftImpact);
    data->soundOn = !data->soundOn;
    SetButton();
    // Played after SetButton has set the new volume: turning sound on makes this audible, turning
    // it off plays it at volume 0.
    if (MakeNoiseZuno* noise = makeNoise.get()) noise->PlaySFX(SoundId::SettingToggled);
}

void SoundBtn::SetButton() {
    const GameDatas* data = ZunoPrefab::FindData(_zunoPrefab);
    if (!data) return;
    ui::ShowSetting(soundOnOffCanvas, soundOnOffText, data->soundOn, "Sound On", "Sound Off");
    ApplyOutput(data->soundOn);
}

// Works on the listener, not on single sources, so sounds started while the setting is off still
// run, unheard.
void SoundBtn::ApplyOutput(bool soundOn) {
    AudioListener::SetVolume(soundOn ? 1.0f : 0.0f);
}

} // namespace game
