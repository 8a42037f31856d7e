#pragma once

#include <string>
#include <vector>

#include "engine/anim/RelayCall.h"
#include "engine/reflect/TypeBuilder.h"

namespace engine {

// What a named signal does: {"name": "Open", "calls": [{"target": {"name": "Door"}, "method": "Open"}]}
struct SignalBinding {
    std::string name;
    std::vector<RelayCall> calls;

    static void Reflect(TypeBuilder<SignalBinding>& t) {
        t.Field("name", &SignalBinding::name).Field("calls", &SignalBinding::calls);
    }
};

} // namespace engine
