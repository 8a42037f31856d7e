/*
 * Holds the non-template half of reading and writing values as JSON: records, floats, references,
 * assets, and the colour, rectangle and rotation forms. Readers report a bad value to the
 * ReadContext and return. The codecs fill a local array through ReadFloatArray first, so a failed
 * read leaves the caller's value as it was, and write through FloatToJson, whose finite numbers
 * read back exactly. LoadAssetFor and CheckReferenceTarget decide whether a loaded asset or a
 * scene object fits the wanted type.
 */
#include "engine/reflect/ValueCodec.h"

#include <cxxabi.h>

#include <charconv>
#include <cstdlib>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeBuilder.h"

namespace engine {

// The demangler allocates the name with malloc, so the text is copied into a string before free.
// When demangling fails, the mangled name is used instead.
void ThrowMissingReference(const char* mangledType) {
    int status = 0;
    char* name = abi::__cxa_demangle(mangledType, nullptr, nullptr, &status);
    std::string type = status == 0 && name ? name : mangledType;
    std::free(name);
    throw MissingReferenceError("a reference to a " + type + " is none: it was destroyed or never set");
}

namespace detail {
void ThrowArgumentMismatch(ArgKind wanted, const CallArg& got) {
    throw std::invalid_argument(std::string("the operation takes ") + ToString(wanted) +
                                ", the call passes " + ToString(KindOf(got)));
}
void ThrowArgumentCount(size_t wanted, size_t got) {
    throw std::invalid_argument("the operation takes " + std::to_string(wanted) +
                                " argument(s), the call passes " + std::to_string(got));
}
} // namespace detail

// The loop follows the JSON and not the type, so a field absent from j keeps the value it already
// has. object must point to an instance that matches type, because the field readers receive it as
// a plain void pointer.
void ReadRecordFields(const TypeInfo& type, void* object, const Json& j, ReadContext& ctx) {
    if (!j.is_object()) return ctx.Expected("an object", j);
    for (auto it = j.begin(); it != j.end(); ++it) {
        // "$id" names a record for sharing and is handled by ReadShared, so it must not count as
        // an unknown field here.
        if (it.key() == "$id") continue;
        const FieldInfo* f = type.FindField(it.key());
        if (!f) {
            if (ctx.strictFields) {
                ReadContext::Scope s(ctx, it.key());
                ctx.Error("unknown field '" + it.key() + "' on " + type.name);
            }
            continue;
        }
        ReadContext::Scope s(ctx, it.key());
        f->read(object, it.value(), ctx);
    }
}

Json WriteRecordFields(const TypeInfo& type, const void* object, WriteContext& ctx) {
    // Starting from an explicit object makes a type with no fields write {} and not null, which
    // ReadRecordFields would reject.
    Json out = Json::object();
    for (const FieldInfo& f : type.fields) out[f.name] = f.write(object, ctx);
    return out;
}

// "#door" gives "door". A lone "#", a missing "#" or a "ref" that is not text gives an empty
// string, which callers report as a malformed reference.
std::string ReferenceId(const Json& j) {
    if (!j.is_object()) return {};
    auto it = j.find("ref");
    if (it == j.end() || !it->is_string()) return {};
    const std::string& ref = it->get_ref<const std::string&>();
    return ref.size() >= 2 && ref[0] == '#' ? ref.substr(1) : std::string();
}

Json FloatToJson(float value) {
    if (!std::isfinite(value)) return nullptr;
    char buf[32];
    // For 0.1f this produces "0.1"; widening the float directly would store 0.10000000149011612.
    // to_chars writes no terminating zero, so the text is cut at res.ptr before strtod sees it.
    auto res = std::to_chars(buf, buf + sizeof buf, value);
    // The shortest decimal that reads back as this float, held as the double with that decimal.
    return std::strtod(std::string(buf, res.ptr).c_str(), nullptr);
}

namespace {
// A number too large for a float would be saved as null, which no longer reads back.
bool ReadFiniteFloat(const Json& j, float& out, ReadContext& ctx) {
    if (!j.is_number()) {
        ctx.Expected("a number", j);
        return false;
    }
    float v = static_cast<float>(j.get<double>());
    // The check follows the cast because a number such as 1e39 is finite as a double and becomes
    // infinite only as a float.
    if (!std::isfinite(v)) {
        ctx.Error(OutOfRange<float>(j));
        return false;
    }
    out = v;
    return true;
}
} // namespace

// Takes an array of minCount to maxCount numbers, or an object keyed by names, which must hold
// maxCount entries. minCount does not apply to the object form: members left out keep what the
// caller put in out, so callers preload it with defaults or current values.
bool ReadFloatArray(const Json& j, float* out, size_t minCount, size_t maxCount, const char* const* names,
                    ReadContext& ctx, const char* what) {
    if (j.is_array()) {
        if (j.size() < minCount || j.size() > maxCount) {
            ctx.Expected(what, j);
            return false;
        }
        for (size_t i = 0; i < j.size(); ++i) {
            ReadContext::Scope s(ctx, i);
            if (!ReadFiniteFloat(j[i], out[i], ctx)) return false;
        }
        return true;
    }
    if (j.is_object()) {
        bool ok = true;
        for (auto it = j.begin(); it != j.end(); ++it) {
            size_t k = 0;
            while (k < maxCount && it.key() != names[k]) ++k;
            ReadContext::Scope s(ctx, it.key());
            if (k == maxCount) {
                ctx.Error("unknown member '" + it.key() + "', expected " + what);
                ok = false;
            } else if (!ReadFiniteFloat(it.value(), out[k], ctx)) {
                ok = false;
            }
        }
        return ok;
    }
    ctx.Expected(what, j);
    return false;
}

std::shared_ptr<Asset> LoadAssetFor(const std::string& path, const TypeInfo& type, ReadContext& ctx) {
    if (!ctx.loadAsset) {
        ctx.Error("assets cannot be loaded here");
        return nullptr;
    }
    std::string err;
    auto asset = ctx.loadAsset(path, err);
    if (!asset) {
        ctx.Error(err.empty() ? "cannot load the asset '" + path + "'" : err);
        return nullptr;
    }
    // typeid on a reference to a polymorphic object gives its most derived type, so the check sees
    // what was really loaded and not just Asset.
    const Asset& loadedAsset = *asset;
    const std::type_info& loaded = typeid(loadedAsset);
    const TypeInfo* actual = TypeRegistry::Find(loaded);
    if (!actual || !actual->IsA(type)) {
        ctx.Error("the asset '" + path + "' is a " + (actual ? actual->name : DemangledName(loaded)) +
                  ", expected a " + type.name);
        return nullptr;
    }
    return asset;
}

// The object stored in out may differ from target: a component yields its GameObject or its
// Transform when one of those is wanted, and a GameObject yields a component.
std::string CheckReferenceTarget(Object* target, const std::type_info& wanted, Object*& out) {
    out = nullptr;
    const TypeInfo* wantedInfo = TypeRegistry::Find(wanted);
    std::string wantedName = wantedInfo ? wantedInfo->name : DemangledName(wanted);
    if (wanted == typeid(Object)) {
        out = target;
        return {};
    }
    // A reference written to an object where a component is wanted picks that object's component.
    if (auto* go = dynamic_cast<GameObject*>(target); go && wanted != typeid(GameObject)) {
        if (wantedInfo && wantedInfo->isComponent) {
            // The first match in component order wins, and IsA lets a derived component satisfy a
            // field of its base type.
            for (Component* c : go->components()) {
                if (c->type().IsA(*wantedInfo)) {
                    out = c;
                    return {};
                }
            }
        }
        return "the object '" + go->name + "' has no " + wantedName;
    }
    if (auto* c = dynamic_cast<Component*>(target); c && wanted == typeid(GameObject)) {
        out = &c->gameObject();
        return {};
    }
    // This comes before the IsA test below, so a reference to any component can fill a Transform
    // field.
    if (auto* c = dynamic_cast<Component*>(target); c && wanted == typeid(Transform)) {
        out = &c->transform();
        return {};
    }
    if (auto* c = dynamic_cast<Component*>(target)) {
        if (wantedInfo && c->type().IsA(*wantedInfo)) {
            out = c;
            return {};
        }
        return "the reference is a " + c->type().name + ", expected a " + wantedName;
    }
    if (target && wanted == typeid(GameObject)) {
        out = target;
        return {};
    }
    // A null target also ends here, unless a plain Object was wanted.
    return "the reference is not a " + wantedName;
}

Json WriteReference(const Object* target, WriteContext& ctx) {
    if (!target) return nullptr;
    if (ctx.writeReference) return ctx.writeReference(target);
    if (auto* go = dynamic_cast<const GameObject*>(target)) return go->name;
    if (auto* c = dynamic_cast<const Component*>(target)) return c->name() + ":" + c->type().name;
    return nullptr;
}

void JsonCodec<Color>::Read(const Json& j, Color& out, ReadContext& ctx) {
    if (j.is_string()) {
        const std::string& s = j.get_ref<const std::string&>();
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
            // Alpha starts at 255 so that six digits mean opaque: "#ff8000" fills 255, 128 and 0,
            // giving 1, about 0.502, 0 and alpha 1.
            unsigned v[4] = {0, 0, 0, 255};
            bool ok = true;
            for (size_t i = 0; i < (s.size() - 1) / 2; ++i) {
                auto r = std::from_chars(s.data() + 1 + i * 2, s.data() + 3 + i * 2, v[i], 16);
                // from_chars reads "1g" as 1 without an error, so only the end pointer shows that
                // the pair was not two hex digits.
                ok = ok && r.ec == std::errc() && r.ptr == s.data() + 3 + i * 2;
            }
            if (ok) {
                out = {v[0] / 255.0f, v[1] / 255.0f, v[2] / 255.0f, v[3] / 255.0f};
                return;
            }
        }
        return ctx.Expected("a colour \"#rrggbb\", \"#rrggbbaa\", [r, g, b, a] or {\"r\",\"g\",\"b\",\"a\"}",
                            j);
    }
    static const char* names[] = {"r", "g", "b", "a"};
    // A three-number array is opaque, while an object without "a" keeps the alpha the colour
    // already has.
    float v[4] = {out.r, out.g, out.b, j.is_array() ? 1.0f : out.a};
    if (ReadFloatArray(j, v, 3, 4, names, ctx, "a colour [r, g, b, a]")) out = {v[0], v[1], v[2], v[3]};
}

Json JsonCodec<Color>::Write(const Color& c, WriteContext&) {
    return Json{
        {"r", FloatToJson(c.r)}, {"g", FloatToJson(c.g)}, {"b", FloatToJson(c.b)}, {"a", FloatToJson(c.a)}};
}

void JsonCodec<Rect>::Read(const Json& j, Rect& out, ReadContext& ctx) {
    static const char* names[] = {"x", "y", "width", "height"};
    // Preloaded with the current values, so {"width": 5} changes the width alone; an array must
    // give all four.
    float v[4] = {out.x, out.y, out.width, out.height};
    if (ReadFloatArray(j, v, 4, 4, names, ctx, "a rectangle [x, y, width, height]"))
        out = {v[0], v[1], v[2], v[3]};
}

Json JsonCodec<Rect>::Write(const Rect& r, WriteContext&) {
    return Json{{"x", FloatToJson(r.x)},
                {"y", FloatToJson(r.y)},
                {"width", FloatToJson(r.width)},
                {"height", FloatToJson(r.height)}};
}

void JsonCodec<Quaternion>::Read(const Json& j, Quaternion& out, ReadContext& ctx) {
    // Three numbers are Euler angles in degrees; four are the quaternion itself.
    static const char* names[] = {"x", "y", "z", "w"};
    // Unlike Color and Rect, this starts from the identity and not from out, so members left out
    // do not inherit the old rotation.
    float v[4] = {0, 0, 0, 1};
    bool isObject = j.is_object();
    if (!ReadFloatArray(j, v, 3, 4, names, ctx,
                        "a rotation [x, y, z] in degrees or {\"x\",\"y\",\"z\",\"w\"}"))
        return;
    // The presence of "w" decides how an object is read: {"y": 90} is a turn of 90 degrees about
    // y, while {"y": 1, "w": 0} is a quaternion.
    if ((j.is_array() && j.size() == 3) || (isObject && !j.contains("w"))) {
        out = Quaternion::Euler(v[0], v[1], v[2]);
    } else {
        // Normalising an already unit quaternion again may move its last bit, and a save
        // followed by a load must give back the same numbers.
        Quaternion q{v[0], v[1], v[2], v[3]};
        out = std::abs(Quaternion::Dot(q, q) - 1.0f) <= 1e-6f ? q : q.normalized();
    }
}

Json JsonCodec<Quaternion>::Write(const Quaternion& q, WriteContext&) {
    // "w" must be in the output, or Read would take the other three as degrees.
    return Json{
        {"x", FloatToJson(q.x)}, {"y", FloatToJson(q.y)}, {"z", FloatToJson(q.z)}, {"w", FloatToJson(q.w)}};
}

} // namespace engine
