#pragma once

#include "engine/anim/AnimatorStateInfo.h"
#include "engine/core/Component.h"

namespace engine {

class Animator;
struct TypeInfo;

// A component told when its animator enters or leaves the states that list its type in their
// "behaviours". The animator adds one to its object when the object has none of that type.
class StateMachineBehaviour : public Component {
public:
    virtual void OnStateEnter(Animator& animator, const AnimatorStateInfo& state, int layerIndex) {
        (void)animator, (void)state, (void)layerIndex;
    }
    virtual void OnStateExit(Animator& animator, const AnimatorStateInfo& state, int layerIndex) {
        (void)animator, (void)state, (void)layerIndex;
    }

    // Whether a registered type is a behaviour (derived from this class).
    static bool IsBehaviourType(const TypeInfo& type);
};

} // namespace engine
