/*
 * Fires a call whose target is given by reference or looked up by name or type, and reads and
 * writes those three forms as JSON. Read decides the form from "target" and checks the named and
 * typed forms against the registered type, since no object is known yet. Invoke repeats the lookup
 * at each firing and hands a completed PersistentCall on; Write keeps the form recognisable to
 * Read.
 */
#include "engine/anim/RelayCall.h"

#include "engine/reflect/ValueCodec.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

namespace {
// The by-name and by-type forms cannot see their target yet; the operation is checked on the type.
std::string CheckOnType(const PersistentCall& call) {
    // Returns the error text, or an empty string when the call fits. Without a component the
    // method is looked up on GameObject itself.
    const std::string& component = call.component;
    const TypeInfo* type = component.empty() ? &TypeOf<GameObject>() : TypeRegistry::Find(component);
    if (!type) return "unknown component type '" + component + "'";
    if (!component.empty() && !type->isComponent) return "'" + component + "' is not a component type";
    const MethodInfo* m = type->FindMethod(call.method);
    if (!m) return type->name + " has no operation '" + call.method + "'";
    return CheckArguments(*m, call.argument, call.arguments);
}

// Searches in the world's object order and skips inactive objects; without a current world there
// is nothing to find.
Component* FirstActiveOfType(const TypeInfo& type) {
    World* w = World::CurrentOrNull();
    if (!w) return nullptr;
    for (const auto& go : w->objects())
        if (go->activeInHierarchy())
            if (Component* c = go->GetComponent(type)) return c;
    return nullptr;
}
} // namespace

void RelayCall::Invoke() const {
    // An authored reference stays a reference, even once its target is gone.
    if (targetName.empty() && (!call.target.handle().empty() || call.component.empty())) {
        call.Invoke();
        return;
    }
    // The lookup result goes into a copy, so the authored call stays unresolved and the next
    // firing searches again.
    PersistentCall found = call;
    if (!targetName.empty()) {
        GameObject* go = GameObject::Find(targetName);
        if (!go) {
            Log::Warning("A call to '" + call.method + "' was skipped: no active object is named '" +
                         targetName + "'");
            return;
        }
        // The component name is kept here, as the target is only the object that carries it.
        found.target = go;
    } else {
        const TypeInfo* type = TypeRegistry::Find(call.component);
        Component* c = type ? FirstActiveOfType(*type) : nullptr;
        if (!c) {
            Log::Warning("A call to '" + call.method + "' was skipped: no active " + call.component +
                         " was found");
            return;
        }
        found.target = c;
        // The target is already the component, so its type name is no longer needed to pick one.
        found.component.clear();
    }
    found.Invoke();
}

void InvokeAll(const std::vector<RelayCall>& calls) {
    for (const auto& c : calls) c.Invoke();
}

void JsonCodec<RelayCall>::Read(const Json& j, RelayCall& out, ReadContext& ctx) {
    // Starts from defaults, so nothing of an earlier value survives in members the JSON leaves
    // out.
    out = RelayCall{};
    if (!j.is_object())
        return ctx.Expected("a call {\"target\", \"component\", \"method\", \"argument\"}", j);
    const Json* target = j.contains("target") ? &j["target"] : nullptr;
    if (target && target->is_object() && target->contains("ref")) {
        // The whole object goes to the PersistentCall reader, so the checks below apply only to
        // the other two forms.
        JsonCodec<PersistentCall>::Read(j, out.call, ctx);
        return;
    }
    // A null target counts as none, which makes {"target": null, "component": "Door", "method":
    // "Open"} a call by type.
    bool byName = target && !target->is_null();
    if (j.contains("argument") && j.contains("arguments"))
        ctx.Error("a call has \"argument\" or \"arguments\", not both");
    for (auto it = j.begin(); it != j.end(); ++it) {
        ReadContext::Scope s(ctx, it.key());
        const Json& v = it.value();
        if (it.key() == "target") {
            if (v.is_null()) continue;
            // The name must be the only member and not empty, because an empty targetName marks
            // the other forms.
            if (!v.is_object() || v.size() != 1 || !v.contains("name") || !v["name"].is_string() ||
                v["name"].get_ref<const std::string&>().empty())
                ctx.Expected("a target {\"ref\": \"#id\"} or {\"name\": \"Object\"}", v);
            else
                out.targetName = v["name"].get<std::string>();
        } else if (it.key() == "component") {
            ReadValue(v, out.call.component, ctx);
        } else if (it.key() == "method") {
            ReadValue(v, out.call.method, ctx);
        } else if (it.key() == "argument") {
            ReadCallArgument(v, out.call.argument, ctx, false);
        } else if (it.key() == "arguments" && v.is_array()) {
            // Each argument is read under its own index, so an error points at the entry
            // concerned.
            for (size_t i = 0; i < v.size(); ++i) {
                ReadContext::Scope si(ctx, i);
                ReadCallArgument(v[i], out.call.arguments.emplace_back(), ctx, false);
            }
        } else if (it.key() == "arguments") {
            ctx.Expected("a list of arguments", v);
        } else {
            ctx.Error("unknown member '" + it.key() +
                      "' (a call has target, component, method and argument or arguments)");
        }
    }
    if (out.call.method.empty()) return ctx.Error("a call needs a \"method\"");
    if (!byName && out.call.component.empty())
        return ctx.Error(
            "a call needs a \"target\" ({\"ref\"} or {\"name\"}) or a \"component\" type to find");
    // The faulty target has been reported in the loop, so the call is not checked further.
    if (byName && out.targetName.empty()) return;
    if (std::string err = CheckOnType(out.call); !err.empty()) ctx.Error(err);
}

Json JsonCodec<RelayCall>::Write(const RelayCall& c, WriteContext& ctx) {
    Json j = JsonCodec<PersistentCall>::Write(c.call, ctx);
    if (!c.targetName.empty())
        j["target"] = Json{{"name", c.targetName}};
    else if (!c.call.target.get() && !c.call.component.empty())
        j.erase("target");
    return j;
}

} // namespace engine
