#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeIdentity.h"
#include "engine/ui/Label.h"

namespace game {

// Where a duel option stands in the round: it can be chosen, it is the player's choice, it was
// passed over for the choice, or the round keeps it shut.
enum class OptionState : int32_t { Open, Chosen, Passed, Locked };

// The look of one duel option button, beside the marker the HUD shows on the chosen one: the
// chosen button grows and keeps its full colour, the others grey out under a veil, and one the
// round keeps shut also shows a lock and why.
class OptionLook : public engine::Component {
public:
    // Over the whole button, its label included: a button that cannot be chosen reads as grey.
    engine::Ref<engine::GameObject> greyed;
    // The lock and its reason, over the veil.
    engine::Ref<engine::GameObject> lock;
    engine::Ref<engine::Label> lockReason;
    // The chosen button's size against the others, about its pivot.
    float chosenScale = 1.08f;

    // A lock's reason may be empty when the screen says it elsewhere.
    void Show(OptionState shown, const std::string& reason);
    OptionState state() const { return state_; }

    static void Reflect(engine::TypeBuilder<OptionLook>& t);

private:
    OptionState state_ = OptionState::Open;
};

} // namespace game
