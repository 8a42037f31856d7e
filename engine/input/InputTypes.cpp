#include "engine/input/InputTypes.h"

#include "engine/reflect/TypeBuilder.h"

namespace engine {

void RegisterInputTypes() {}

} // namespace engine
