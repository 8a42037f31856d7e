/*
 * Binds a stage root's music number, content object and event script by name; the header only
 * forward-declares EventingScript, so its full type is included here.
 */
#include "game/level/StageSetupSimple.h"

#include "engine/reflect/TypeBuilder.h"

#include "game/level/EventingScript.h"

namespace game {

void StageSetupSimple::Reflect(engine::TypeBuilder<StageSetupSimple>& t) {
    t.Field("musicType", &StageSetupSimple::musicType)
        .Field("stageObjects", &StageSetupSimple::stageObjects)
        .Field("eventing", &StageSetupSimple::eventing);
}

} // namespace game
