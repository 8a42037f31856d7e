/*
 * Looks up a signal's bindings by name and invokes their calls in the order of the list.
 */
#include "engine/anim/EventRelay.h"

#include "engine/reflect/TypeBuilder.h"

#include "engine/core/Log.h"

namespace engine {

bool EventRelay::HasSignal(std::string_view signal) const {
    for (const SignalBinding& b : signals)
        if (b.name == signal) return true;
    return false;
}

void EventRelay::Relay(std::string_view signal) {
    if (!HasSignal(signal)) {
        // Keyed by the signal, so each unknown name gets a warning of its own.
        warnings_.Warn(signal, "The relay on '" + name() + "' has no signal '" + std::string(signal) + "'");
        return;
    }
    // Copied: a call may change this relay's bindings or destroy it.
    std::vector<SignalBinding> bound;
    // Several bindings may share the name; one binding's calls are invoked before the next one's.
    for (const SignalBinding& b : signals)
        if (b.name == signal) bound.push_back(b);
    for (const SignalBinding& b : bound) InvokeAll(b.calls);
}

void EventRelay::Reflect(TypeBuilder<EventRelay>& t) {
    t.Field("signals", &EventRelay::signals).Method("Relay", &EventRelay::Relay);
}

} // namespace engine
