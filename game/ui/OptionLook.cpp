/*
 * Dresses a duel option button for its state, setting veil, lock, reason and size afresh on each
 * call so that nothing of the previous state lingers.
 */
#include "game/ui/OptionLook.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/ui/UIShow.h"

namespace game {

using namespace engine;

void OptionLook::Reflect(TypeBuilder<OptionLook>& t) {
    t.Field("greyed", &OptionLook::greyed)
        .Field("lock", &OptionLook::lock)
        .Field("lockReason", &OptionLook::lockReason)
        .Field("chosenScale", &OptionLook::chosenScale);
}

void OptionLook::Show(OptionState shown, const std::string& reason) {
    state_ = shown;
    const bool locked = shown == OptionState::Locked;
    ui::Show(greyed, shown == OptionState::Passed || locked);
    ui::Show(lock, locked);
    // Cleared when not locked, so a button that opens again drops its old reason.
    ui::SetText(lockReason, locked ? reason : "");
    const float scale = shown == OptionState::Chosen ? chosenScale : 1.0f;
    transform().SetLocalScale({scale, scale, 1});
}

} // namespace game
