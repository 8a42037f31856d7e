#pragma once

#include <string>
#include <vector>

#include "engine/reflect/PersistentCall.h"

namespace engine {

// A persistent call whose target may also be found when it fires, so that content outside a
// scene (or far from the target) can name it:
//   by reference  {"target": {"ref": "#door"}, "component": "Door", "method": "Open"}
//   by name       {"target": {"name": "Level/Door"}, "component": "Door", "method": "Open"}
//   by type       {"component": "GameManager", "method": "ReturnStartPosition", "argument": 1}
// (by type: the first active component of that type in the world). The reference form is read
// and checked exactly as a PersistentCall; the others are checked against the component type.
struct RelayCall {
    PersistentCall call;    // target, component, method and argument
    std::string targetName; // set for the by-name form

    void Invoke() const;
};

void InvokeAll(const std::vector<RelayCall>& calls);

template <> struct JsonCodec<RelayCall> {
    static void Read(const Json& j, RelayCall& out, ReadContext& ctx);
    static Json Write(const RelayCall& call, WriteContext& ctx);
};

} // namespace engine
