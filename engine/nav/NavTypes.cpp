/*
 * Registers the navigation components and the path status enum by name.
 */
#include "engine/nav/NavTypes.h"

#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/reflect/TypeBuilder.h"

namespace engine {

void RegisterNavTypes() {
    TypeRegistry::Register<NavMeshSurface>("NavMeshSurface");
    TypeRegistry::Register<NavMeshAgent>("NavMeshAgent");
    // The numbers repeat the enum's values by hand and must change with them.
    TypeRegistry::RegisterEnum<NavMeshPathStatus>(
        {{"PathComplete", 0}, {"PathPartial", 1}, {"PathInvalid", 2}});
}

} // namespace engine
