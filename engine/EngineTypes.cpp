/*
 * Gathers the engine's type registrations behind one call: two core types are registered here
 * directly, and the other areas add theirs through their own Register functions. A new type in one
 * of those areas belongs in that area's function, not here.
 */
#include "engine/EngineTypes.h"

#include "engine/anim/AnimTypes.h"
#include "engine/audio/AudioTypes.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/InputTypes.h"
#include "engine/nav/NavTypes.h"
#include "engine/packages/PackageTypes.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/platform/PlatformTypes.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/UiTypes.h"

namespace engine {

void RegisterEngineTypes() {
    TypeRegistry::Register<GameObject>("GameObject");
    TypeRegistry::Register<Transform>("Transform");
    RegisterPhysicsTypes();
    RegisterNavTypes();
    RegisterAnimTypes();
    RegisterAudioTypes();
    RegisterRenderTypes();
    RegisterUiTypes();
    RegisterInputTypes();
    RegisterPackageTypes();
    RegisterPlatformTypes();
}

} // namespace engine
