#include "engine/render/RenderTypes.h"

#include "engine/reflect/TypeBuilder.h"

namespace engine {

void RegisterRenderTypes() {}

} // namespace engine
