/*
 * Binds the solver's bone, axis and aim point to their names for reflection.
 */
#include "engine/packages/IKSolver.h"

#include "engine/reflect/TypeBuilder.h"

namespace engine {

void IKSolver::Reflect(TypeBuilder<IKSolver>& t) {
    t.Field("transform", &IKSolver::transform)
        .Field("axis", &IKSolver::axis)
        .Field("ikPosition", &IKSolver::ikPosition);
}

} // namespace engine
