#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeIdentity.h"
#include "engine/math/Vector3.h"

namespace engine {

// What an IK stand-in turns and where it aims.
struct IKSolver {
    // The bone that turns; none: the object the solver sits on.
    Ref<Transform> transform;
    // The bone's own axis that should point at the target.
    Vector3 axis = Vector3::forward();
    // The world point aimed at; follows the target while there is one.
    Vector3 ikPosition;

    static void Reflect(TypeBuilder<IKSolver>& t);
};

} // namespace engine
