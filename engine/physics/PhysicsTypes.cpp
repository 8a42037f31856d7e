#include "engine/physics/PhysicsTypes.h"

#include "engine/reflect/TypeBuilder.h"

namespace engine {

void RegisterPhysicsTypes() {}

} // namespace engine
