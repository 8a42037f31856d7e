/*
 * Leans the camera toward the pointer around the local position saved in Start. Update turns the
 * pointer into a ratio per axis and eases toward the rest position plus that ratio times
 * cameraStretch. ScreenShake moves the camera directly, and later updates ease the jolt away. With
 * no pointer reported, mouseRatio keeps its value and the lean holds.
 */
#include "game/weapons/TweCameraControl.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Screen.h"
#include "game/weapons/TweMouseAim.h"

namespace game {

using namespace engine;

void TweCameraControl::Reflect(TypeBuilder<TweCameraControl>& t) {
    t.Field("cameraStretch", &TweCameraControl::cameraStretch)
        .Field("cameraLocaiton", &TweCameraControl::cameraLocaiton)
        .Field("originalLocation", &TweCameraControl::originalLocation)
        .Field("cameraSpeed", &TweCameraControl::cameraSpeed)
        .Field("mouseRatio", &TweCameraControl::mouseRatio)
        .Field("baseDirectionalShake", &TweCameraControl::baseDirectionalShake)
        .Method("ScreenShake", &TweCameraControl::ScreenShake);
}

void TweCameraControl::Start() {
    originalLocation = transform().localPosition();
    cameraLocaiton = originalLocation;
}

void TweCameraControl::Update() {
    const int halfW = Screen::width() / 2, halfH = Screen::height() / 2;
    // Measures from the screen's centre: at width 1920, x 1440 gives (1440 - 960) / 960 = 0.5. A
    // half size of zero yields 0 instead of a division by zero.
    auto ratio = [](float at, int half) {
        return half > 0 ? std::clamp((at - static_cast<float>(half)) / static_cast<float>(half), -1.0f, 1.0f)
                        : 0.0f;
    };
    if (const auto pointer = TweMouseAim::PointerThisFrame())
        mouseRatio = {ratio(pointer->x, halfW), ratio(pointer->y, halfH)};
    cameraLocaiton = {originalLocation.x + mouseRatio.x * cameraStretch, cameraLocaiton.y,
                      originalLocation.z + mouseRatio.y * cameraStretch};
    Transform& t = transform();
    // The clamp keeps a long frame from overshooting: speed 5 over 0.3 seconds would otherwise
    // give 1.5.
    t.SetLocalPosition(
        Vector3::Lerp(t.localPosition(), cameraLocaiton, Mathf::Clamp01(cameraSpeed * Time::deltaTime())));
}

void TweCameraControl::ScreenShake(float shake) {
    Transform& t = transform();
    t.SetLocalPosition(t.localPosition() +
                       Vector3(Random::Range(-shake, shake), 0, Random::Range(-shake, shake)));
}

} // namespace game
