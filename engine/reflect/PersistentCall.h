#pragma once

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/reflect/JsonFwd.h"
#include "engine/reflect/TypeInfo.h"

namespace engine {

// A call authored in content: an operation by name on a target, with an optional argument, or
// a list of them for an operation that takes more than one.
// Buttons, sliders, animation events and relays carry lists of them.
//   {"target": {"ref": "#hud"}, "component": "UIManager", "method": "Pause", "argument": 1}
//   {"target": {"ref": "#hero"}, "component": "Hero", "method": "LeapTo", "arguments": [{"ref": "#ledge"},
//   0.8]}
struct PersistentCall {
    Ref<Object> target;
    std::string component; // the component type on the target object; empty for the object itself
    std::string method;
    CallArg argument;
    std::vector<CallArg> arguments; // instead of argument, for an operation of several

    // Runs the call; a missing target is skipped with a warning, as a destroyed listener is.
    void Invoke() const;
    // The call with an argument given by the sender (a slider's value) when it authored none.
    void Invoke(const CallArg& dynamicArgument) const;
};

void InvokeAll(const std::vector<PersistentCall>& calls);
void InvokeAll(const std::vector<PersistentCall>& calls, const CallArg& dynamicArgument);

// Checks that what a call gives fits the operation; empty when it does. A call without an
// argument of its own fits an operation that takes what the sender passes (dynamicArgument).
std::string CheckArguments(const MethodInfo& m, const CallArg& argument,
                           const std::vector<CallArg>& arguments, ArgKind dynamicArgument = ArgKind::None);

// Checks that the target has the operation and that the arguments fit; empty when they do.
std::string ValidateCall(Object* target, const PersistentCall& call, ArgKind dynamicArgument = ArgKind::None);

// One argument of a call as content gives it: a number, string, bool or null, and with
// objectRefs set an {"ref": "#id"}, which fills `out` once the reference resolves.
void ReadCallArgument(const Json& v, CallArg& out, ReadContext& ctx, bool objectRefs);
Json WriteCallArgument(const CallArg& arg, WriteContext& ctx);

template <> struct JsonCodec<PersistentCall> {
    static void Read(const Json& j, PersistentCall& out, ReadContext& ctx);
    static Json Write(const PersistentCall& call, WriteContext& ctx);
};

} // namespace engine
