#include "engine/nav/NavTypes.h"

#include "engine/reflect/TypeBuilder.h"

namespace engine {

void RegisterNavTypes() {}

} // namespace engine
