/*
 * Converts C++ values to JSON and back, picking the form at compile time from the value's type.
 * ReadValue and WriteValue are the entry points: they test the type in a fixed order, JsonCodec
 * specialisations first, and recurse into vectors and reflected records. Failed reads are recorded
 * in the ReadContext and not returned. References to scene objects and shared records are
 * registered as callbacks that hold the address of their destination, so a value being read must
 * stay at that address until they have run.
 */
#pragma once

#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/content/Asset.h"
#include "engine/core/NumberText.h"
#include "engine/core/Ref.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/math/Gradient.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/reflect/Json.h"
#include "engine/reflect/ReadContext.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

template <class T> const TypeInfo& TypeOf();

// Types with a hand-written JSON form specialise this with static Read and Write.

template <class T>
concept HasJsonCodec = requires(const Json& j, T& v, const T& cv, ReadContext& r, WriteContext& w) {
    JsonCodec<T>::Read(j, v, r);
    { JsonCodec<T>::Write(cv, w) } -> std::convertible_to<Json>;
};

// Having a codec puts a type ahead of the other branches in ReadValue and WriteValue, so its
// hand-written form wins even if the type is also reflected.
template <> struct JsonCodec<Color> {
    static void Read(const Json& j, Color& out, ReadContext& ctx);
    static Json Write(const Color& c, WriteContext& ctx);
};
template <> struct JsonCodec<Rect> {
    static void Read(const Json& j, Rect& out, ReadContext& ctx);
    static Json Write(const Rect& r, WriteContext& ctx);
};
template <> struct JsonCodec<Quaternion> {
    static void Read(const Json& j, Quaternion& out, ReadContext& ctx);
    static Json Write(const Quaternion& q, WriteContext& ctx);
};

template <> struct JsonCodec<AnimationCurve> {
    static void Read(const Json& j, AnimationCurve& out, ReadContext& ctx);
    static Json Write(const AnimationCurve& c, WriteContext& ctx);
};
template <> struct JsonCodec<Gradient> {
    static void Read(const Json& j, Gradient& out, ReadContext& ctx);
    static Json Write(const Gradient& g, WriteContext& ctx);
};

template <class T> struct IsVector : std::false_type {};
template <class T, class A> struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T> struct IsSharedPtr : std::false_type {};
template <class T> struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};

template <class T> void ReadValue(const Json& j, T& out, ReadContext& ctx);
template <class T> Json WriteValue(const T& value, WriteContext& ctx);

// Reads the members of a record into an existing instance of its type.
void ReadRecordFields(const TypeInfo& type, void* object, const Json& j, ReadContext& ctx);
Json WriteRecordFields(const TypeInfo& type, const void* object, WriteContext& ctx);

// Floats are written in their shortest exact form, so 0.1f reads back as 0.1f and prints as 0.1.
Json FloatToJson(float value);
// Returns false once an error has been recorded. A failure can leave out half filled, so callers
// pass a scratch array and copy it over only on success.
bool ReadFloatArray(const Json& j, float* out, size_t minCount, size_t maxCount, const char* const* names,
                    ReadContext& ctx, const char* what);
std::shared_ptr<Asset> LoadAssetFor(const std::string& path, const TypeInfo& type, ReadContext& ctx);
// An empty result means the target fits and out holds the object to store; otherwise the result is
// the error text and out is null.
std::string CheckReferenceTarget(Object* target, const std::type_info& wanted, Object*& out);
Json WriteReference(const Object* target, WriteContext& ctx);

// What a number field says of a number its type cannot hold, with the type's limits as a person
// writes them ("from 0 to 255", "from -3.40282e+38 to 3.40282e+38").
template <class T> std::string OutOfRange(const Json& j) {
    using L = std::numeric_limits<T>;
    // lowest() is needed for floats, whose min() is the smallest positive normal value. to_string
    // promotes small integers to int, so uint8_t gives "0 to 255" and not characters.
    std::string limits;
    if constexpr (std::is_floating_point_v<T>)
        limits =
            NumberText(static_cast<double>(L::lowest())) + " to " + NumberText(static_cast<double>(L::max()));
    else
        limits = std::to_string(L::lowest()) + " to " + std::to_string(L::max());
    return "the number " + j.dump() + " is out of range: it must be from " + limits;
}

// The "#id" of a {"ref": "#id"} object, or empty when j is not one.
std::string ReferenceId(const Json& j);

// Text must match a registered name exactly. A number is checked against the range of the
// underlying type but not against the names. On an error out is unchanged.
template <class T> void ReadEnum(const Json& j, T& out, ReadContext& ctx) {
    if (j.is_string()) {
        if (const auto* names = TypeRegistry::FindEnum(typeid(T))) {
            for (const auto& [name, value] : *names)
                if (name == j.get_ref<const std::string&>()) {
                    out = static_cast<T>(value);
                    return;
                }
        }
        return ctx.Error("unknown value " + j.dump() + " for the enumeration " + DemangledName(typeid(T)));
    }
    std::underlying_type_t<T> raw{};
    // ReadValue returns nothing, so a grown error count is how a failure shows: for a uint8_t
    // enumeration, 300 adds an error and out keeps its old value.
    size_t before = ctx.errors().size();
    ReadValue(j, raw, ctx);
    if (ctx.errors().size() == before) out = static_cast<T>(raw);
}

// Accepts whole numbers written as floats, such as 3.0 but not 3.5, and leaves out unchanged on an
// error.
template <class T> void ReadInteger(const Json& j, T& out, ReadContext& ctx) {
    if (j.is_number_integer()) {
        if constexpr (std::is_signed_v<T>) {
            // This test must come before the signed read: 18446744073709551615, held as unsigned,
            // would turn into -1 as int64_t and pass the range check.
            if (j.is_number_unsigned() &&
                j.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<T>::max()))
                return ctx.Error(OutOfRange<T>(j));
            int64_t v = j.get<int64_t>();
            if (v < std::numeric_limits<T>::min() || v > std::numeric_limits<T>::max())
                return ctx.Error(OutOfRange<T>(j));
            out = static_cast<T>(v);
        } else {
            if (!j.is_number_unsigned()) return ctx.Error("expected a number of at least 0, got " + j.dump());
            uint64_t v = j.get<uint64_t>();
            if (v > std::numeric_limits<T>::max()) return ctx.Error(OutOfRange<T>(j));
            out = static_cast<T>(v);
        }
    } else if (j.is_number_float()) {
        // For uint8_t, 255.0 is below 256 and passes while 256.0 fails. NaN fails too, as it does
        // not equal its own floor.
        double d = j.get<double>();
        // max() + 1 as a double is exact, while max() itself may round up past the range.
        if (std::floor(d) != d || d < static_cast<double>(std::numeric_limits<T>::min()) ||
            d >= static_cast<double>(std::numeric_limits<T>::max()) + 1.0)
            return ctx.Expected("a whole number", j);
        out = static_cast<T>(d);
    } else {
        ctx.Expected("a whole number", j);
    }
}

// A scene object reference, resolved once the whole scene has loaded.
template <class T> void ReadObjectReference(const Json& j, T& out, ReadContext& ctx) {
    using U = typename T::element_type;
    // The old target is cleared first, so null, a malformed reference or one that does not resolve
    // leaves the field empty and not stale.
    out.reset();
    if (j.is_null()) return;
    if (!ctx.allowReferences) return ctx.Error("references to scene objects cannot be stored here");
    std::string id = ReferenceId(j);
    if (id.empty()) return ctx.Expected("a reference {\"ref\": \"#id\"} or null", j);
    T* slot = &out;
    // The target may not be loaded yet, so the type check waits in a callback that stores through
    // slot; out must not move or be destroyed before then. A non-empty return is the error text,
    // and the field then stays empty.
    ctx.AddReference(id, [slot](Object* target) {
        Object* ok = nullptr;
        std::string err = CheckReferenceTarget(target, typeid(U), ok);
        if (err.empty()) *slot = T(dynamic_cast<U*>(ok));
        return err;
    });
}

// An asset by path, or a record shared by reference: defined inline (optionally with "$id"), or
// {"ref": "#id"}.
template <class T> void ReadShared(const Json& j, T& out, ReadContext& ctx) {
    using U = typename T::element_type;
    if (j.is_null()) {
        out.reset();
        return;
    }
    if constexpr (std::is_base_of_v<Asset, U>) {
        if (!j.is_object() || !j.contains("asset") || !j["asset"].is_string())
            return ctx.Expected("an asset {\"asset\": \"path\"} or null", j);
        auto asset = LoadAssetFor(j["asset"].get<std::string>(), TypeOf<U>(), ctx);
        if (asset) out = std::dynamic_pointer_cast<U>(asset);
    } else {
        // An object with "ref" is taken as a reference whatever else it holds, so a shared record
        // cannot use that name for a field of its own.
        if (j.is_object() && j.contains("ref")) {
            std::string id = ReferenceId(j);
            if (id.empty()) return ctx.Expected("a reference {\"ref\": \"#id\"}", j);
            T* slot = &out;
            ctx.AddSharedReference(id, [slot](const std::shared_ptr<void>& record, const TypeInfo& type) {
                // The record arrives as a void pointer, and the static cast below cannot tell one
                // type from another, so the type must be checked first.
                if (!type.IsA(TypeOf<U>())) return "'" + type.name + "' is not a " + TypeOf<U>().name;
                *slot = std::static_pointer_cast<U>(record);
                return std::string();
            });
            return;
        }
        if (!j.is_object()) return ctx.Expected("an object", j);
        // An existing record is filled in place: fields absent from j keep their values, and other
        // holders of the same record see the changes.
        auto record = out ? out : std::make_shared<U>();
        ReadRecordFields(TypeOf<U>(), record.get(), j, ctx);
        out = record;
        // The id is defined after the fields are read and out is set, so what gets shared is the
        // filled record.
        if (j.contains("$id") && j["$id"].is_string())
            ctx.DefineShared(j["$id"].get<std::string>(), out, TypeOf<U>());
    }
}

// bool is also an integral type, so its branch must come before the integer one, or true would be
// refused as not a number. A type that fits no branch stops the build.
template <class T> void ReadValue(const Json& j, T& out, ReadContext& ctx) {
    if constexpr (HasJsonCodec<T>) {
        JsonCodec<T>::Read(j, out, ctx);
    } else if constexpr (std::is_same_v<T, bool>) {
        if (!j.is_boolean()) return ctx.Expected("true or false", j);
        out = j.get<bool>();
    } else if constexpr (std::is_enum_v<T>) {
        ReadEnum(j, out, ctx);
    } else if constexpr (std::is_integral_v<T>) {
        ReadInteger(j, out, ctx);
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!j.is_number()) return ctx.Expected("a number", j);
        // Infinity would be saved as null, which no longer reads back.
        T v = static_cast<T>(j.get<double>());
        if (!std::isfinite(v)) return ctx.Error(OutOfRange<T>(j));
        out = v;
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!j.is_string()) return ctx.Expected("a string", j);
        out = j.get<std::string>();
    } else if constexpr (std::is_same_v<T, Vector2>) {
        static const char* names[] = {"x", "y"};
        // Starting from the current value lets {"x": 3} change x and keep y; the array form needs
        // both numbers.
        float v[2] = {out.x, out.y};
        if (ReadFloatArray(j, v, 2, 2, names, ctx, "[x, y]")) out = {v[0], v[1]};
    } else if constexpr (std::is_same_v<T, Vector3>) {
        static const char* names[] = {"x", "y", "z"};
        float v[3] = {out.x, out.y, out.z};
        if (ReadFloatArray(j, v, 3, 3, names, ctx, "[x, y, z]")) out = {v[0], v[1], v[2]};
    } else if constexpr (IsVector<T>::value) {
        if (!j.is_array()) return ctx.Expected("an array", j);
        // Without the clear, resize would keep old elements, and record fields left out of j would
        // show their previous values.
        out.clear();
        // The vector gets its full size before an element is read, because references keep the
        // addresses of their elements and later growth could move them.
        out.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            ReadContext::Scope s(ctx, i);
            ReadValue(j[i], out[i], ctx);
        }
    } else if constexpr (IsRef<T>::value) {
        ReadObjectReference(j, out, ctx);
    } else if constexpr (IsSharedPtr<T>::value) {
        ReadShared(j, out, ctx);
    } else if constexpr (Reflected<T>) {
        if (!j.is_object()) return ctx.Expected("an object", j);
        ReadRecordFields(TypeOf<T>(), &out, j, ctx);
    } else {
        static_assert(sizeof(T) == 0, "this field type has no JSON form; add a JsonCodec specialisation");
    }
}

// Tests types in the same order as ReadValue, so both choose the same branch for a type; a branch
// added to one needs its twin in the other.
template <class T> Json WriteValue(const T& value, WriteContext& ctx) {
    if constexpr (HasJsonCodec<T>) {
        return JsonCodec<T>::Write(value, ctx);
    } else if constexpr (std::is_same_v<T, bool>) {
        return value;
    } else if constexpr (std::is_enum_v<T>) {
        // Enumerations are written as numbers, which ReadEnum accepts without any registered
        // names.
        return static_cast<std::underlying_type_t<T>>(value);
    } else if constexpr (std::is_integral_v<T>) {
        return value;
    } else if constexpr (std::is_same_v<T, float>) {
        return FloatToJson(value);
    } else if constexpr (std::is_floating_point_v<T>) {
        return std::isfinite(value) ? Json(value) : Json(nullptr);
    } else if constexpr (std::is_same_v<T, std::string>) {
        return value;
    } else if constexpr (std::is_same_v<T, Vector2>) {
        return Json{{"x", FloatToJson(value.x)}, {"y", FloatToJson(value.y)}};
    } else if constexpr (std::is_same_v<T, Vector3>) {
        return Json{{"x", FloatToJson(value.x)}, {"y", FloatToJson(value.y)}, {"z", FloatToJson(value.z)}};
    } else if constexpr (IsVector<T>::value) {
        // An empty vector must write [] and not null, which ReadValue refuses for a vector.
        Json arr = Json::array();
        for (const auto& v : value) arr.push_back(WriteValue(v, ctx));
        return arr;
    } else if constexpr (IsRef<T>::value) {
        return WriteReference(value.get(), ctx);
    } else if constexpr (IsSharedPtr<T>::value) {
        using U = typename T::element_type;
        if (!value) return nullptr;
        if constexpr (std::is_base_of_v<Asset, U>) {
            return Json{{"asset", value->assetPath()}};
        } else {
            return WriteRecordFields(TypeOf<U>(), value.get(), ctx);
        }
    } else if constexpr (Reflected<T>) {
        return WriteRecordFields(TypeOf<T>(), &value, ctx);
    } else {
        static_assert(sizeof(T) == 0, "this field type has no JSON form; add a JsonCodec specialisation");
    }
}

} // namespace engine
