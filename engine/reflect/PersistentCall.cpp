#include "engine/reflect/PersistentCall.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

namespace {
struct Resolved {
    void* self = nullptr;
    const MethodInfo* method = nullptr;
    std::string error;
};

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

bool ArgumentFits(ArgKind wanted, const CallArg& arg) {
    ArgKind got = KindOf(arg);
    if (wanted == got) return true;
    if (wanted == ArgKind::Float && got == ArgKind::Int) return true;
    if (wanted == ArgKind::Object && got == ArgKind::None) return true;
    return false;
}
} // namespace

std::string ValidateCall(Object* target, const std::string& component, const std::string& method,
                         const CallArg& argument, ArgKind dynamicArgument) {
    Resolved r = Resolve(target, component, method);
    if (!r.error.empty()) return r.error;
    if (KindOf(argument) == ArgKind::None && dynamicArgument != ArgKind::None &&
        (r.method->arg == ArgKind::None || r.method->arg == dynamicArgument ||
         (r.method->arg == ArgKind::Float && dynamicArgument == ArgKind::Int)))
        return {};
    if (!ArgumentFits(r.method->arg, argument))
        return "'" + method + "' takes " + ToString(r.method->arg) + ", the call gives " +
               ToString(KindOf(argument));
    return {};
}

void PersistentCall::Invoke() const {
    Invoke(CallArg{});
}

void PersistentCall::Invoke(const CallArg& dynamicArgument) const {
    Object* t = target.get();
    Resolved r = Resolve(t, component, method);
    if (!r.error.empty()) {
        Log::Warning("A call to '" + method + "' was skipped: " + r.error);
        return;
    }
    const CallArg& arg = std::holds_alternative<std::monostate>(argument) ? dynamicArgument : argument;
    Component* owner = dynamic_cast<Component*>(t);
    World::SafeCall(owner, method.c_str(), [&] { r.method->call(r.self, arg); });
}

void InvokeAll(const std::vector<PersistentCall>& calls) {
    for (const auto& c : calls) c.Invoke();
}

void InvokeAll(const std::vector<PersistentCall>& calls, const CallArg& dynamicArgument) {
    for (const auto& c : calls) c.Invoke(dynamicArgument);
}

void JsonCodec<PersistentCall>::Read(const Json& j, PersistentCall& out, ReadContext& ctx) {
    if (!j.is_object()) return ctx.Expected("a call {\"target\", \"method\", \"argument\"}", j);
    out = PersistentCall{};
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
            if (v.is_boolean())
                out.argument = v.get<bool>();
            else if (v.is_number_integer())
                out.argument = v.get<int>();
            else if (v.is_number())
                out.argument = static_cast<float>(v.get<double>());
            else if (v.is_string())
                out.argument = v.get<std::string>();
            else if (v.is_object() && v.contains("ref")) {
                auto* slot = &out.argument;
                Ref<Object> tmp;
                ReadContext::Assign assign = [slot](Object* o) {
                    *slot = o->handle();
                    return std::string();
                };
                if (v["ref"].is_string() && v["ref"].get<std::string>().size() > 1)
                    ctx.AddReference(v["ref"].get<std::string>().substr(1), assign);
                else
                    ctx.Expected("a reference {\"ref\": \"#id\"}", v);
            } else if (!v.is_null())
                ctx.Expected("an int, float, string, bool or object reference", v);
        } else {
            ctx.Error("unknown member '" + it.key() +
                      "' (a call has target, component, method and argument)");
        }
    }
    if (out.method.empty()) ctx.Error("a call needs a \"method\"");
    if (!j.contains("target") || !j["target"].is_object()) {
        ctx.Error("a call needs a \"target\" reference");
        return;
    }
    // Once the target is known, check that it has the operation: a missing one is a load error.
    if (j["target"].contains("ref") && j["target"]["ref"].is_string()) {
        std::string id = j["target"]["ref"].get<std::string>();
        if (id.size() > 1 && id[0] == '#') {
            auto* call = &out;
            ArgKind dynamic = ctx.dynamicArgument;
            ctx.AddReference(id.substr(1), [call, dynamic](Object* o) {
                // The argument may still be a pending reference; judge its kind from the JSON side.
                CallArg probe = call->argument;
                return ValidateCall(o, call->component, call->method, probe, dynamic);
            });
        }
    }
}

Json JsonCodec<PersistentCall>::Write(const PersistentCall& call, WriteContext& ctx) {
    Json j = Json::object();
    j["target"] = WriteReference(call.target.get(), ctx);
    if (!call.component.empty()) j["component"] = call.component;
    j["method"] = call.method;
    std::visit(
        [&](const auto& a) {
            using A = std::decay_t<decltype(a)>;
            if constexpr (std::is_same_v<A, float>)
                j["argument"] = FloatToJson(a);
            else if constexpr (std::is_same_v<A, ObjectHandle>)
                j["argument"] = WriteReference(ObjectRegistry::Resolve(a), ctx);
            else if constexpr (!std::is_same_v<A, std::monostate>)
                j["argument"] = a;
        },
        call.argument);
    return j;
}

} // namespace engine
