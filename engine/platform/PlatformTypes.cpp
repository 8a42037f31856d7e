#include "engine/platform/PlatformTypes.h"

#include "engine/platform/HapticsService.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

void RegisterPlatformTypes() {
    TypeRegistry::RegisterEnum<HapticPattern>({{"Selection", 0},
                                               {"Success", 1},
                                               {"Warning", 2},
                                               {"Failure", 3},
                                               {"LightImpact", 4},
                                               {"MediumImpact", 5},
                                               {"HeavyImpact", 6},
                                               {"RigidImpact", 7},
                                               {"SoftImpact", 8},
                                               {"None", 9}});
}

} // namespace engine
