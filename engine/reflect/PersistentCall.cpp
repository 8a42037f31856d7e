/*
 * Finds, checks and runs calls that content describes by target, component and method name, and
 * converts them to and from JSON. Reading a call registers callbacks with the ReadContext: they
 * fill in object arguments and validate the call once its target is known. Validation and
 * invocation share Resolve, so both find the method by the same rules. Nothing found is cached,
 * and every invocation looks the method up again.
 */
#include "engine/reflect/PersistentCall.h"

#include "engine/reflect/ValueCodec.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

namespace {
// Outcome of a lookup. self and method may be used only when error is empty: an unknown method
// leaves self set and method null.
struct Resolved {
    void* self = nullptr;
    const MethodInfo* method = nullptr;
    std::string error;
};

// On a GameObject, component selects the object itself (empty or "GameObject") or one of its
// components. When the target is already a Component, the component name is not consulted.
Resolved Resolve(Object* target, const std::string& component, const std::string& method) {
    Resolved r;
    if (!target) {
        r.error = "the target is none";
        return r;
    }
    const TypeInfo* type = nullptr;
    if (auto* go = dynamic_cast<GameObject*>(target)) {
        if (component.empty() || component == "GameObject") {
            type = &TypeOf<GameObject>();
            r.self = go;
        } else {
            const TypeInfo* wanted = TypeRegistry::Find(component);
            if (!wanted) {
                r.error = "unknown component type '" + component + "'";
                return r;
            }
            Component* c = go->GetComponent(*wanted);
            if (!c) {
                r.error = "the object '" + go->name + "' has no " + component;
                return r;
            }
            // The method is looked up on the component's own type, not on the one asked for by
            // name, and self is converted by that same type so that the two match.
            type = &c->type();
            r.self = type->fromComponent(c);
        }
    } else if (auto* c = dynamic_cast<Component*>(target)) {
        type = &c->type();
        r.self = type->fromComponent(c);
    }
    if (!type) {
        r.error = "the target cannot be called";
        return r;
    }
    r.method = type->FindMethod(method);
    if (!r.method) r.error = type->name + " has no operation '" + method + "'";
    return r;
}

// An int is accepted for a float, but not a float for an int. No argument is accepted for an
// object, which stands for a null reference.
bool ArgumentFits(ArgKind wanted, const CallArg& arg) {
    ArgKind got = KindOf(arg);
    if (wanted == got) return true;
    if (wanted == ArgKind::Float && got == ArgKind::Int) return true;
    if (wanted == ArgKind::Object && got == ArgKind::None) return true;
    return false;
}

// "an object and a float"
std::string Describe(const std::vector<ArgKind>& kinds) {
    if (kinds.empty()) return ToString(ArgKind::None);
    std::string out;
    for (size_t i = 0; i < kinds.size(); ++i) {
        if (i > 0) out += i + 1 == kinds.size() ? " and " : ", ";
        out += ToString(kinds[i]);
    }
    return out;
}
} // namespace

// Uses the list rules when the call gives a list or the method takes more than one argument, and
// otherwise compares the single argument. What the sender passes counts only in the single case.
std::string CheckArguments(const MethodInfo& m, const CallArg& argument,
                           const std::vector<CallArg>& arguments, ArgKind dynamicArgument) {
    if (!arguments.empty() || m.args.size() > 1) {
        std::vector<ArgKind> given;
        for (const CallArg& a : arguments) given.push_back(KindOf(a));
        // With no list, the single argument is named in the message, so the text shows what the
        // call did give.
        if (arguments.empty()) given.push_back(KindOf(argument));
        bool fits = arguments.size() == m.args.size();
        // Sizes are compared first and fits guards the loop, so i never runs past the end of
        // m.args.
        for (size_t i = 0; fits && i < arguments.size(); ++i) fits = ArgumentFits(m.args[i], arguments[i]);
        if (fits) return {};
        return "'" + m.name + "' takes " + Describe(m.args) + ", the call gives " + Describe(given) +
               (arguments.empty() ? " (several go in \"arguments\": [...])" : "");
    }
    // The call leaves its argument to the sender. If the sender passes an int, a method taking an
    // int, a float or nothing is accepted.
    if (KindOf(argument) == ArgKind::None && dynamicArgument != ArgKind::None &&
        (m.arg == ArgKind::None || m.arg == dynamicArgument ||
         (m.arg == ArgKind::Float && dynamicArgument == ArgKind::Int)))
        return {};
    if (!ArgumentFits(m.arg, argument))
        return "'" + m.name + "' takes " + ToString(m.arg) + ", the call gives " + ToString(KindOf(argument));
    return {};
}

// A null target is allowed and comes back as an error text from Resolve.
std::string ValidateCall(Object* target, const PersistentCall& call, ArgKind dynamicArgument) {
    Resolved r = Resolve(target, call.component, call.method);
    if (!r.error.empty()) return r.error;
    return CheckArguments(*r.method, call.argument, call.arguments, dynamicArgument);
}

void PersistentCall::Invoke() const {
    Invoke(CallArg{});
}

// Argument kinds are compared by ValidateCall, not here; this only looks up the method and picks
// which argument to pass.
void PersistentCall::Invoke(const CallArg& dynamicArgument) const {
    Object* t = target.get();
    Resolved r = Resolve(t, component, method);
    if (!r.error.empty()) {
        Log::Warning("A call to '" + method + "' was skipped: " + r.error);
        return;
    }
    Component* owner = dynamic_cast<Component*>(t);
    // An authored list is passed as it stands, and the sender's value is dropped.
    if (!arguments.empty()) {
        World::SafeCall(owner, method.c_str(), [&] { r.method->callWith(r.self, arguments); });
        return;
    }
    // The authored argument wins: with 0.5 in the content and 0.8 from a slider the method gets
    // 0.5, and with none authored it gets 0.8.
    const CallArg& arg = std::holds_alternative<std::monostate>(argument) ? dynamicArgument : argument;
    World::SafeCall(owner, method.c_str(), [&] { r.method->call(r.self, arg); });
}

// Runs the calls in list order, and one whose target is missing does not stop the rest. The list
// must not change size meanwhile, as the loop holds iterators into it.
void InvokeAll(const std::vector<PersistentCall>& calls) {
    for (const auto& c : calls) c.Invoke();
}

void InvokeAll(const std::vector<PersistentCall>& calls, const CallArg& dynamicArgument) {
    for (const auto& c : calls) c.Invoke(dynamicArgument);
}

// Null leaves out as it is, so callers pass an empty CallArg to have null mean no argument.
void ReadCallArgument(const Json& v, CallArg& out, ReadContext& ctx, bool objectRefs) {
    // The library counts unsigned values as integers too, so the signed branch must exclude them:
    // read as int64_t, 18446744073709551615 would become -1 and pass the range test. Parsed text
    // gives 5 as unsigned and -5 as signed, hence the two branches.
    if (v.is_boolean()) {
        out = v.get<bool>();
    } else if (v.is_number_integer() && !v.is_number_unsigned() &&
               v.get<int64_t>() >= std::numeric_limits<int>::min() &&
               v.get<int64_t>() <= std::numeric_limits<int>::max()) {
        out = static_cast<int>(v.get<int64_t>());
    } else if (v.is_number_unsigned() && v.get<uint64_t>() <= std::numeric_limits<int>::max()) {
        // An integer beyond int, such as 3000000000, matches no branch and is reported; it is not
        // turned into a float.
        out = static_cast<int>(v.get<uint64_t>());
    } else if (v.is_number_float() && std::isfinite(static_cast<float>(v.get<double>()))) {
        out = static_cast<float>(v.get<double>());
    } else if (v.is_string()) {
        out = v.get<std::string>();
    } else if (objectRefs && v.is_object() && v.contains("ref")) {
        // The callback keeps this address, so out must stay where it is until the reference
        // resolves.
        CallArg* slot = &out;
        if (v["ref"].is_string() && v["ref"].get<std::string>().size() > 1)
            ctx.AddReference(v["ref"].get<std::string>().substr(1), [slot](Object* o) {
                *slot = o->handle();
                // An empty string tells the context that the reference raised no error.
                return std::string();
            });
        else
            ctx.Expected("a reference {\"ref\": \"#id\"}", v);
    } else if (!v.is_null()) {
        ctx.Expected(objectRefs
                         ? "an int, float, string, bool or object reference"
                         : "an int, float, string or bool (a call found by name or type takes no object "
                           "argument)",
                     v);
    }
}

Json WriteCallArgument(const CallArg& arg, WriteContext& ctx) {
    // The constexpr branches let each alternative compile only its own conversion. A float goes
    // through FloatToJson, a handle is resolved and written as a reference, and an empty argument
    // becomes null, which reads back as empty.
    return std::visit(
        [&](const auto& a) -> Json {
            using A = std::decay_t<decltype(a)>;
            if constexpr (std::is_same_v<A, float>)
                return FloatToJson(a);
            else if constexpr (std::is_same_v<A, ObjectHandle>)
                return WriteReference(ObjectRegistry::Resolve(a), ctx);
            else if constexpr (std::is_same_v<A, std::monostate>)
                return nullptr;
            else
                return a;
        },
        arg);
}

void JsonCodec<PersistentCall>::Read(const Json& j, PersistentCall& out, ReadContext& ctx) {
    if (!j.is_object()) return ctx.Expected("a call {\"target\", \"method\", \"argument\"}", j);
    // Starts from an empty call, so members missing from the JSON do not keep earlier values.
    out = PersistentCall{};
    if (j.contains("argument") && j.contains("arguments"))
        ctx.Error("a call has \"argument\" or \"arguments\", not both");
    for (auto it = j.begin(); it != j.end(); ++it) {
        ReadContext::Scope s(ctx, it.key());
        const Json& v = it.value();
        if (it.key() == "target") {
            ReadValue(v, out.target, ctx);
        } else if (it.key() == "component") {
            ReadValue(v, out.component, ctx);
        } else if (it.key() == "method") {
            ReadValue(v, out.method, ctx);
        } else if (it.key() == "argument") {
            ReadCallArgument(v, out.argument, ctx, true);
        } else if (it.key() == "arguments") {
            if (!v.is_array()) {
                ctx.Expected("a list of arguments", v);
                continue;
            }
            // Sized first: references fill their places once they resolve.
            out.arguments.resize(v.size());
            for (size_t i = 0; i < v.size(); ++i) {
                ReadContext::Scope si(ctx, i);
                ReadCallArgument(v[i], out.arguments[i], ctx, true);
            }
        } else {
            ctx.Error("unknown member '" + it.key() +
                      "' (a call has target, component, method and argument or arguments)");
        }
    }
    if (out.method.empty()) ctx.Error("a call needs a \"method\"");
    // Reported even if other members failed; without a target object there is nothing to validate
    // later.
    if (!j.contains("target") || !j["target"].is_object()) {
        ctx.Error("a call needs a \"target\" reference");
        return;
    }
    // Once the target is known, check that it has the operation: a missing one is a load error.
    if (j["target"].contains("ref") && j["target"]["ref"].is_string()) {
        // "#hud" is registered as "hud"; a lone "#" or a text without the mark adds no check here.
        std::string id = j["target"]["ref"].get<std::string>();
        if (id.size() > 1 && id[0] == '#') {
            // The callback runs after this function has returned, so it holds the call's address
            // and its own copy of the sender's argument kind. The call must not move before then;
            // a vector of calls that grew in between would leave the pointer dangling.
            auto* call = &out;
            ArgKind dynamic = ctx.dynamicArgument;
            // Arguments that are references may still be pending: they count as objects.
            ctx.AddReference(id.substr(1),
                             [call, dynamic](Object* o) { return ValidateCall(o, *call, dynamic); });
        }
    }
}

// Leaves out an empty component and an empty argument, which read back the same. A list takes
// precedence over the single argument, as in Invoke, so the result never has both members, which
// Read would refuse.
Json JsonCodec<PersistentCall>::Write(const PersistentCall& call, WriteContext& ctx) {
    Json j = Json::object();
    j["target"] = WriteReference(call.target.get(), ctx);
    if (!call.component.empty()) j["component"] = call.component;
    j["method"] = call.method;
    if (!call.arguments.empty()) {
        Json list = Json::array();
        for (const CallArg& a : call.arguments) list.push_back(WriteCallArgument(a, ctx));
        j["arguments"] = std::move(list);
    } else if (!std::holds_alternative<std::monostate>(call.argument)) {
        j["argument"] = WriteCallArgument(call.argument, ctx);
    }
    return j;
}

} // namespace engine
