#include "game/player/ZunoPlayerController.h"

namespace game {

void ZunoPlayerController::Reflect(engine::TypeBuilder<ZunoPlayerController>& t) {
    t.Field("groundYPos", &ZunoPlayerController::groundYPos)
        .Method("OptionSelected", &ZunoPlayerController::OptionSelected)
        .Method("ReturnToStartPosition", &ZunoPlayerController::ReturnToStartPosition);
}

void ZunoPlayerController::Setup() {
    ++setups;
    _myTransform = &transform();
}

void ZunoPlayerController::OptionSelected(int optionId) {
    selected.push_back(optionId);
}

void ZunoPlayerController::ReturnToStartPosition() {
    ++returns;
}

} // namespace game
