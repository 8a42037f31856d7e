/*
 * Registers a signal's time and name under the field names timeline assets use.
 */
#include "engine/anim/TimelineSignal.h"

#include "engine/reflect/TypeBuilder.h"

namespace engine {

void TimelineSignal::Reflect(TypeBuilder<TimelineSignal>& t) {
    t.Field("time", &TimelineSignal::time).Field("name", &TimelineSignal::name);
}

} // namespace engine
