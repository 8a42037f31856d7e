#include "engine/packages/PackageTypes.h"

#include "engine/reflect/TypeBuilder.h"

namespace engine {

void RegisterPackageTypes() {}

} // namespace engine
