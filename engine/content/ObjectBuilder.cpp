/*
 * Turns the JSON of a scene or template into detached game objects, appended to the caller's list.
 * Both entry points read the root through a ReadContext, resolve references once the tree is
 * complete, and then either hand the objects over or discard them. BuildObject handles one node
 * and recurses through ReadChildren for children and BuildInstance for a nested template. Problems
 * are collected in the context rather than stopping the read, so one pass can report several. The
 * template stack, the depth and the object limit are shared by the whole recursion.
 */
#include "engine/content/ObjectBuilder.h"

#include <algorithm>
#include <optional>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/reflect/ValueCodec.h"

namespace engine {

namespace {
// An empty string does not count as an id, so a blank "id" is reported like one of the wrong type.
bool IsIdString(const Json& j) {
    return j.is_string() && !j.get_ref<const std::string&>().empty();
}
} // namespace

// The objects never joined a scene, so they go back to the world through DiscardDetached. The
// clear leaves the caller an empty list rather than one of moved-from pointers.
void ObjectBuilder::Fail(std::vector<std::unique_ptr<GameObject>>& out) {
    world_.DiscardDetached(std::move(out));
    out.clear();
}

// Gives the root on success, with that root and its descendants in out, still detached. On failure
// out is emptied, errors is filled and the result is null.
GameObject* ObjectBuilder::BuildTemplate(const Template& t, Transform* parent,
                                         std::vector<std::unique_ptr<GameObject>>& out,
                                         std::vector<ContentError>& errors) {
    ReadContext ctx(t.document->file);
    content_.BindAssets(ctx);
    // The outermost template goes on the stack too, so a nested instance that names it again is
    // caught as a cycle.
    templateStack_.push_back(t.name);
    GameObject* root = BuildObject(t.document->json, ctx, parent, out);
    templateStack_.pop_back();
    // References wait until the tree is read, because a field may name an id that is defined
    // further down the file. This must come before the error check, so that problems found while
    // resolving count as well.
    ctx.ResolveReferences();
    content_.Report(ctx.TakeWarnings());
    if (ctx.hasErrors() || !root) {
        errors = ctx.TakeErrors();
        Fail(out);
        return nullptr;
    }
    return root;
}

// When the document cannot be loaded, this returns before any object is built and out stays as it
// was.
bool ObjectBuilder::BuildScene(std::string_view name, std::vector<std::unique_ptr<GameObject>>& out,
                               std::vector<ContentError>& errors) {
    auto doc = content_.LoadDocument(ContentKind::Scene, name, errors);
    if (!doc) return false;
    return BuildSceneJson(doc->json, doc->file, out, errors);
}

// The file argument gives the context its name for messages. The JSON itself comes from the
// caller, which lets inline scenes and loaded ones share this path.
bool ObjectBuilder::BuildSceneJson(const Json& scene, const std::string& file,
                                   std::vector<std::unique_ptr<GameObject>>& out,
                                   std::vector<ContentError>& errors) {
    ReadContext ctx(file);
    content_.BindAssets(ctx);
    if (!scene.is_object()) {
        ctx.Expected("a scene {\"objects\": [...]}", scene);
    } else {
        for (auto it = scene.begin(); it != scene.end(); ++it) {
            ReadContext::Scope s(ctx, it.key());
            if (it.key() == "objects") {
                if (!it.value().is_array()) {
                    ctx.Expected("an array of objects", it.value());
                    continue;
                }
                for (size_t i = 0; i < it.value().size(); ++i) {
                    ReadContext::Scope si(ctx, i);
                    // Scene roots have no parent. The result is ignored because a failed object
                    // has left its error in the context, and the remaining entries are still read.
                    BuildObject(it.value()[i], ctx, nullptr, out);
                }
            } else if (it.key() != "comment") {
                ctx.Error("unknown member '" + it.key() + "' (a scene has \"objects\")");
            }
        }
    }
    ctx.ResolveReferences();
    content_.Report(ctx.TakeWarnings());
    if (ctx.hasErrors()) {
        errors = ctx.TakeErrors();
        Fail(out);
        return false;
    }
    return true;
}

// Reads the members that plain objects and template instances share. True means the key belongs
// here, even if its value was bad, and false leaves the key to the caller. The scope closes on
// return, so a caller can open its own for the same key without doubling the path.
bool ObjectBuilder::ReadCommon(const Json& j, const std::string& key, GameObject& go, ReadContext& ctx) {
    const Json& v = j[key];
    ReadContext::Scope s(ctx, key);
    if (key == "id") {
        if (!IsIdString(v))
            ctx.Expected("an id string", v);
        else
            ctx.DefineId(v.get<std::string>(), &go);
    } else if (key == "name") {
        ReadValue(v, go.name, ctx);
    } else if (key == "tag") {
        ReadValue(v, go.tag, ctx);
    } else if (key == "layer") {
        int layer = 0;
        // The error count tells whether ReadValue failed. Without it, a value that could not be
        // read would leave the 0 in place and move the object to layer 0. A readable 40 passes
        // this test but fails the range check, and the layer stays unchanged.
        size_t before = ctx.errors().size();
        ReadValue(v, layer, ctx);
        if (ctx.errors().size() == before) {
            if (layer < 0 || layer > 31)
                ctx.Error("a layer runs from 0 to 31, got " + v.dump());
            else
                go.SetLayer(layer);
        }
    } else if (key == "active") {
        bool active = true;
        ReadValue(v, active, ctx);
        // Written straight to the field, since the object is still detached and has no waking or
        // sleeping to do yet.
        go.activeSelf_ = active;
    } else if (key == "transform") {
        if (!v.is_object()) {
            ctx.Expected("an object with position, rotation and scale", v);
            // Still true: the key was recognised, and false would make the caller report it a
            // second time as unknown.
            return true;
        }
        Transform& t = go.transform();
        for (auto it = v.begin(); it != v.end(); ++it) {
            ReadContext::Scope ts(ctx, it.key());
            if (it.key() == "position") {
                // Starts from the current value, which for a template instance is the one the
                // template set. Members absent from the JSON are not touched at all, so an
                // instance can move its root and keep the template's scale.
                Vector3 p = t.localPosition();
                ReadValue(it.value(), p, ctx);
                // The value is set even after this error, which does no harm because an error in
                // the context makes the whole build fail.
                if (!p.IsFinite()) ctx.Error("the position must be finite");
                t.SetLocalPosition(p);
            } else if (it.key() == "rotation") {
                Quaternion q = t.localRotation();
                ReadValue(it.value(), q, ctx);
                t.SetLocalRotation(q);
            } else if (it.key() == "scale") {
                Vector3 sc = t.localScale();
                ReadValue(it.value(), sc, ctx);
                if (!sc.IsFinite()) ctx.Error("the scale must be finite");
                t.SetLocalScale(sc);
            } else {
                ctx.Error("unknown member '" + it.key() + "' (a transform has position, rotation and scale)");
            }
        }
    } else {
        return false;
    }
    return true;
}

// Adds one component per entry. A bad entry is reported and skipped, and the following ones are
// still read.
void ObjectBuilder::ReadComponents(const Json& list, GameObject& go, ReadContext& ctx) {
    if (!list.is_array()) return ctx.Expected("an array of components", list);
    for (size_t i = 0; i < list.size(); ++i) {
        ReadContext::Scope s(ctx, i);
        const Json& cj = list[i];
        if (!cj.is_object()) {
            ctx.Expected("a component {\"type\": ..., \"fields\": {...}}", cj);
            continue;
        }
        // The type is looked up before the other members, as the component must exist before its
        // id, enabled flag or fields can be applied. Their order in the file therefore does not
        // matter.
        if (!cj.contains("type") || !cj["type"].is_string()) {
            ctx.Error("a component needs a \"type\" name");
            continue;
        }
        const std::string& typeName = cj["type"].get_ref<const std::string&>();
        const TypeInfo* type = TypeRegistry::Find(typeName);
        if (!type || !type->isComponent) {
            // This extra scope puts the error at the "type" member instead of at the component as
            // a whole.
            ReadContext::Scope ts(ctx, "type");
            ctx.Error("unknown component type '" + typeName + "'");
            continue;
        }
        // An object has its transform from creation, so listing one here would ask for a second.
        if (typeName == "Transform") {
            ctx.Error("the transform is set with the object's \"transform\" member");
            continue;
        }
        Component* c = go.AddComponent(*type);
        if (!c) {
            ctx.Error("the component type '" + typeName + "' cannot be created from content");
            continue;
        }
        for (auto it = cj.begin(); it != cj.end(); ++it) {
            ReadContext::Scope ms(ctx, it.key());
            if (it.key() == "type") continue;
            if (it.key() == "id") {
                if (!IsIdString(it.value()))
                    ctx.Expected("an id string", it.value());
                else
                    ctx.DefineId(it.value().get<std::string>(), c);
            } else if (it.key() == "enabled") {
                bool enabled = true;
                ReadValue(it.value(), enabled, ctx);
                // SetEnabled would notify the world of the change. Writing the field only records
                // the starting state.
                c->enabled_ = enabled;
            } else if (it.key() == "fields") {
                // fromComponent turns the base pointer into the one that this type's field table
                // expects, so both must come from the same TypeInfo.
                ReadRecordFields(*type, type->fromComponent(c), it.value(), ctx);
            } else {
                ctx.Error("unknown member '" + it.key() + "' (a component has type, id, enabled and fields)");
            }
        }
    }
}

// Children go into the same flat list as their parent; the hierarchy lives in the transforms, not
// in the order of the list.
void ObjectBuilder::ReadChildren(const Json& list, GameObject& go, ReadContext& ctx,
                                 std::vector<std::unique_ptr<GameObject>>& out) {
    if (!list.is_array()) return ctx.Expected("an array of objects", list);
    for (size_t i = 0; i < list.size(); ++i) {
        ReadContext::Scope s(ctx, i);
        BuildObject(list[i], ctx, &go.transform(), out);
    }
}

// Builds one node and what lies below it. Null means nothing was built for this node itself, and
// the parent carries on with its siblings.
GameObject* ObjectBuilder::BuildObject(const Json& j, ReadContext& ctx, Transform* parent,
                                       std::vector<std::unique_ptr<GameObject>>& out) {
    if (!j.is_object()) {
        ctx.Expected("an object", j);
        return nullptr;
    }
    // Bounds keep a runaway file (deep nesting, templates that multiply) from exhausting the
    // stack or the memory; no real level comes near them.
    if (depth_ >= kMaxDepth) {
        ctx.Error("objects nest deeper than " + std::to_string(kMaxDepth) + " levels");
        return nullptr;
    }
    if (out.size() >= kMaxObjects) {
        // Reported once, because after the limit each remaining node would otherwise add the same
        // message.
        if (!tooMany_)
            ctx.Error("more than " + std::to_string(kMaxObjects) + " objects in one scene or template");
        tooMany_ = true;
        return nullptr;
    }
    Depth nested(depth_);
    // An instance node makes no object of its own: the template's root takes its place, so this
    // must come before the new object is pushed.
    if (j.contains("template")) return BuildInstance(j, ctx, parent, out);
    out.push_back(world_.NewDetachedObject("GameObject"));
    // The reference stays good while children are appended, because a growing vector moves the
    // pointers and not the objects.
    GameObject& go = *out.back();
    if (parent) go.transform().SetParent(parent, false);
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        if (ReadCommon(j, key, go, ctx) || key == "comment") continue;
        ReadContext::Scope s(ctx, key);
        if (key == "components")
            ReadComponents(it.value(), go, ctx);
        else if (key == "children")
            ReadChildren(it.value(), go, ctx, out);
        else
            ctx.Error("unknown member '" + key +
                      "' (an object has id, name, tag, layer, active, transform, components, children or "
                      "template)");
    }
    return &go;
}

// Builds the named template under parent, then applies the instance's members to its root. The
// template is read in a context of its own, so its ids stay apart from those of the outer file and
// of other instances.
GameObject* ObjectBuilder::BuildInstance(const Json& j, ReadContext& ctx, Transform* parent,
                                         std::vector<std::unique_ptr<GameObject>>& out) {
    // Errors about the template itself sit at "template"; the instance's other members have their own.
    std::optional<ReadContext::Scope> atName(std::in_place, ctx, "template");
    const Json& name = j["template"];
    if (!name.is_string()) {
        ctx.Expected("a template name", name);
        return nullptr;
    }
    const std::string& n = name.get_ref<const std::string&>();
    // The stack holds the templates being read at this moment. If A holds B and B holds A, the
    // stack is A, B when A comes up again, and the message shows A -> B -> A. Using one template
    // twice side by side is fine, as its name is popped in between.
    for (const auto& open : templateStack_)
        if (open == n) {
            std::string chain;
            for (const auto& t : templateStack_) chain += t + " -> ";
            ctx.Error("the template '" + n + "' contains itself (" + chain + n + ")");
            return nullptr;
        }
    std::vector<ContentError> loadErrors;
    auto t = content_.LoadTemplate(n, loadErrors);
    if (!t) {
        ctx.Error("missing template '" + n +
                  "': " + (loadErrors.empty() ? "not found" : loadErrors.front().message) + " (" +
                  std::string(ContentDatabase::FolderOf(ContentKind::Template)) + "/" + n + ".json)");
        return nullptr;
    }
    ReadContext inner(t->document->file);
    content_.BindAssets(inner);
    templateStack_.push_back(n);
    GameObject* root = BuildObject(t->document->json, inner, parent, out);
    templateStack_.pop_back();
    // The template's references are resolved before its problems are passed on, so that failed
    // ones reach the outer context, the one the entry points check.
    inner.ResolveReferences();
    ctx.AddProblemsOf(inner);
    if (!root) return nullptr;
    atName.reset();
    // The instance's own members override the template's root, resolved in the outer file.
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        // ReadCommon does its work inside this condition; what gets past it is left to the
        // branches below.
        if (key == "template" || key == "comment" || ReadCommon(j, key, *root, ctx)) continue;
        ReadContext::Scope ks(ctx, key);
        if (key == "overrides") {
            if (!it.value().is_object()) {
                ctx.Expected("an object {\"ComponentType\": {fields}}", it.value());
                continue;
            }
            // A base and a derived type name the same component; reading its fields twice would
            // leave the first read's pending references pointing into replaced lists.
            std::vector<Component*> overridden;
            for (auto o = it.value().begin(); o != it.value().end(); ++o) {
                ReadContext::Scope os(ctx, o.key());
                const TypeInfo* type = TypeRegistry::Find(o.key());
                Component* c = type ? root->GetComponent(*type) : nullptr;
                if (!type)
                    ctx.Error("unknown component type '" + o.key() + "'");
                else if (!c)
                    ctx.Error("the template '" + n + "' has no " + o.key() + " on its root");
                else if (std::find(overridden.begin(), overridden.end(), c) != overridden.end())
                    ctx.Error("'" + o.key() + "' names the " + c->type().name +
                              " that another override of this instance already sets");
                else {
                    overridden.push_back(c);
                    // Read with the type named by the key, which may be a base of the component's
                    // own type, and in the outer context, so references use the ids of the outer
                    // file.
                    ReadRecordFields(*type, type->fromComponent(c), o.value(), ctx);
                }
            }
        } else if (key == "children") {
            // These are added beside the children that came with the template and replace none of
            // them.
            ReadChildren(it.value(), *root, ctx, out);
        } else if (key == "components") {
            ReadComponents(it.value(), *root, ctx);
        } else {
            ctx.Error("unknown member '" + key + "' on a template instance");
        }
    }
    return root;
}

} // namespace engine
