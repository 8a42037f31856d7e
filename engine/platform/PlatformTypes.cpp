/*
 * Hands HapticPattern's reflected values to TypeRegistry; callers must run it before looking them
 * up.
 */
#include "engine/platform/PlatformTypes.h"

#include "engine/platform/HapticsService.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

void RegisterPlatformTypes() {
    TypeRegistry::RegisterEnum<HapticPattern>();
}

} // namespace engine
