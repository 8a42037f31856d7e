#include "engine/anim/AnimTypes.h"

#include "engine/reflect/TypeBuilder.h"

namespace engine {

void RegisterAnimTypes() {}

} // namespace engine
