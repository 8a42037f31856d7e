#include "engine/packages/IKSolver.h"

namespace engine {

void IKSolver::Reflect(TypeBuilder<IKSolver>& t) {
    t.Field("transform", &IKSolver::transform)
        .Field("axis", &IKSolver::axis)
        .Field("ikPosition", &IKSolver::ikPosition);
}

} // namespace engine
