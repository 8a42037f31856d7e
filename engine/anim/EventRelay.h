#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/SignalBinding.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/TypeIdentity.h"

namespace engine {

// Joins a signal by name to calls on other objects. An animation event {"function": "Relay",
// "argument": "Open"} on this object runs the calls bound to "Open", in order.
class EventRelay : public Component {
public:
    std::vector<SignalBinding> signals;

    // Every binding of that name runs; a name nothing binds warns once.
    void Relay(std::string_view signal);
    bool HasSignal(std::string_view signal) const;

    static void Reflect(TypeBuilder<EventRelay>& t);

private:
    WarnOnce warnings_;
};

} // namespace engine
