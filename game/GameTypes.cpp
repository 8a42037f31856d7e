#include "game/GameTypes.h"

#include "engine/reflect/TypeRegistry.h"
#include "game/app/DemoDirector.h"

namespace game {

void RegisterGameTypes() {
    engine::TypeRegistry::Register<DemoDirector>("DemoDirector");
}

} // namespace game
