/*
 * Switches the stored haptic setting and keeps the button and the device in step with it. A press
 * flips the flag in the game data and then calls SetButton; enabling the button calls SetButton
 * alone, so a stored choice is applied without a press.
 */
#include "game/ui/HapticBtn.h"

#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/audio/MakeNoiseZuno.h"
#include "game/audio/VibrationController.h"
#include "game/data/ZunoPrefab.h"
#include "game/ui/UIShow.h"

namespace game {

using namespace engine;

void HapticBtn::Reflect(TypeBuilder<HapticBtn>& t) {
    t.Field("hapticOnOffCanvas", &HapticBtn::hapticOnOffCanvas)
        .Field("hapticOnOffText", &HapticBtn::hapticOnOffText)
        .Field("_zunoPrefab", &HapticBtn::_zunoPrefab)
        .Field("makeNoise", &HapticBtn::makeNoise)
        .Method("HapticOnOFF", &HapticBtn::HapticOnOFF)
        .Method("SetButton", &HapticBtn::SetButton);
}

void HapticBtn::OnEnable() {
    SetButton();
}

void HapticBtn::HapticOnOFF() {
    ZunoPrefab* root = FindOnce(_zunoPrefab);
    GameDatas* data = root ? root->gameData.get() : nullptr;
    // Without game data there is nothing to flip, so the press gives no sound or pulse either.
    if (!data) return;
    data->haptic = !data->haptic;
    // Has to precede the pulse below: it passes the new setting to the platform, which until then
    // still holds the old one.
    SetButton();
    if (MakeNoiseZuno* noise = makeNoise.get()) noise->PlaySFX(SoundId::SettingToggled);
    // Felt only when haptics are now on.
    if (VibrationController* v = root->vibrationController.get()) v->Vibrate(HapticKind::SoftImpact);
}

void HapticBtn::SetButton() {
    const GameDatas* data = ZunoPrefab::FindData(_zunoPrefab);
    if (!data) return;
    ui::ShowSetting(hapticOnOffCanvas, hapticOnOffText, data->haptic, "Haptic On", "Haptic Off");
    Platform::haptics().SetActive(data->haptic);
}

} // namespace game
