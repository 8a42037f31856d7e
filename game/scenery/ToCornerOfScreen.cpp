/*
 * Turns a screen corner into a world point and nudges the icon inward from it. This happens once,
 * so a later camera move or change of screen size does not shift the icon.
 */
#include "game/scenery/ToCornerOfScreen.h"

#include "engine/reflect/TypeBuilder.h"

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"

namespace game {

using namespace engine;

namespace {
constexpr float kDepth = 24;
} // namespace

void ToCornerOfScreen::Reflect(TypeBuilder<ToCornerOfScreen>& t) {
    t.Field("collectibleType", &ToCornerOfScreen::collectibleType);
}

void ToCornerOfScreen::Start() {
    const Camera* camera = Camera::main();
    if (!camera) return;
    // Screen y grows upward, so h is the top edge: on a 1080 by 1920 screen a gem starts from
    // (1080, 1920).
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    if (collectibleType == CollectibleType::Key)
        transform().SetPosition(camera->ScreenToWorldPoint({0, h, kDepth}) + Vector3{1, -2, 0});
    else if (collectibleType == CollectibleType::Gem)
        transform().SetPosition(camera->ScreenToWorldPoint({w, h, kDepth}) + Vector3{-1, -1, 0});
}

} // namespace game
