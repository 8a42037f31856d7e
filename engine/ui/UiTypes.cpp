#include "engine/ui/UiTypes.h"

#include "engine/reflect/TypeBuilder.h"

namespace engine {

void RegisterUiTypes() {}

} // namespace engine
