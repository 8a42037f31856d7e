#pragma once

#include <string>
#include <vector>

#include "engine/anim/RelayCall.h"
#include "engine/core/TypeIdentity.h"

namespace engine {

// What a named signal does: {"name": "Open", "calls": [{"target": {"name": "Door"}, "method": "Open"}]}
struct SignalBinding {
    std::string name;
    std::vector<RelayCall> calls;

    static void Reflect(TypeBuilder<SignalBinding>& t);
};

} // namespace engine
