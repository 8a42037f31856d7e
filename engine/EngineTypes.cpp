#include "engine/EngineTypes.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"

namespace engine {

void RegisterEngineTypes() {
    TypeRegistry::Register<GameObject>("GameObject");
    TypeRegistry::Register<Transform>("Transform");
}

} // namespace engine
