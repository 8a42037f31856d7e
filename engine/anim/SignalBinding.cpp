/*
 * Describes a signal's name and the calls bound to it for reflection.
 */
#include "engine/anim/SignalBinding.h"

#include "engine/reflect/TypeBuilder.h"

namespace engine {

void SignalBinding::Reflect(TypeBuilder<SignalBinding>& t) {
    t.Field("name", &SignalBinding::name).Field("calls", &SignalBinding::calls);
}

} // namespace engine
