#pragma once

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/reflect/ValueCodec.h"

namespace engine {

// A call authored in content: an operation by name on a target, with an optional argument.
// Buttons, sliders, animation events and relays carry lists of them.
//   {"target": {"ref": "#hud"}, "component": "UIManager", "method": "Pause", "argument": 1}
struct PersistentCall {
    Ref<Object> target;
    std::string component; // the component type on the target object; empty for the object itself
    std::string method;
    CallArg argument;

    // Runs the call; a missing target is skipped with a warning, as a destroyed listener is.
    void Invoke() const;
    // The call with an argument given by the sender (a slider's value) when it authored none.
    void Invoke(const CallArg& dynamicArgument) const;
};

void InvokeAll(const std::vector<PersistentCall>& calls);
void InvokeAll(const std::vector<PersistentCall>& calls, const CallArg& dynamicArgument);

// Checks that the target has the operation and that the argument fits; empty when it does.
// A call without an argument of its own fits an operation that takes what the sender passes.
std::string ValidateCall(Object* target, const std::string& component, const std::string& method,
                         const CallArg& argument, ArgKind dynamicArgument = ArgKind::None);

template <> struct JsonCodec<PersistentCall> {
    static void Read(const Json& j, PersistentCall& out, ReadContext& ctx);
    static Json Write(const PersistentCall& call, WriteContext& ctx);
};

} // namespace engine
