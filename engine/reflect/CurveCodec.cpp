/*
 * Converts animation curves and gradients to JSON values and back. Each reader gathers keys and
 * modes in local copies and hands them to the object in one step at the end, so a bad key leaves
 * the old keys in place. Problems are collected in the ReadContext, where nested Scopes supply the
 * path of the member at fault. Optional members that the JSON omits keep the object's current
 * values. The writers produce one full form, while the curve reader also takes shorter ones.
 */
#include <cmath>

#include "engine/core/EnumName.h"
#include "engine/reflect/ValueCodec.h"

namespace engine {

// Once reads as Clamp; Clamp is what is written.
std::span<const EnumName> NamesOf(WrapMode) {
    static constexpr EnumName names[] = {{"Clamp", 0}, {"Loop", 1}, {"PingPong", 2}, {"Once", 0}};
    return names;
}

namespace {
// A value of the wrong type and an unknown name end in the same error; the string test comes first
// because get_ref throws on other types.
void ReadWrap(const Json& j, WrapMode& out, ReadContext& ctx) {
    if (j.is_string() && ParseEnum(j.get_ref<const std::string&>(), out)) return;
    ctx.Expected("\"Clamp\", \"Loop\" or \"PingPong\"", j);
}

// JSON has no number for infinity, so an infinite tangent is written as a string that ReadTangent
// turns back.
Json TangentToJson(float t) {
    return std::isinf(t) ? Json(t > 0 ? "inf" : "-inf") : FloatToJson(t);
}

// Returns false after reporting the error, so the caller can go on to the next key and still
// refuse the curve.
bool ReadTangent(const Json& j, float& out, ReadContext& ctx) {
    if (j.is_string() && (j == "inf" || j == "-inf")) {
        out = j == "inf" ? INFINITY : -INFINITY;
        return true;
    }
    if (!j.is_number()) {
        ctx.Expected("a tangent (a number, \"inf\" or \"-inf\")", j);
        return false;
    }
    out = static_cast<float>(j.get<double>());
    return true;
}
} // namespace

// {"keys": [[time, value, inTangent, outTangent], ...], "preWrapMode": "Clamp", "postWrapMode": "Loop"}
// A key may also be {"time", "value", "inTangent", "outTangent"}; a bare array is the key list.
void JsonCodec<AnimationCurve>::Read(const Json& j, AnimationCurve& out, ReadContext& ctx) {
    // A bare array is itself the key list; the wrap modes then stay as the curve has them.
    const Json* keys = &j;
    WrapMode pre = out.preWrapMode, post = out.postWrapMode;
    if (j.is_object()) {
        // Cleared so that an object without "keys" is noticed below instead of being taken for the
        // list itself.
        keys = nullptr;
        for (auto it = j.begin(); it != j.end(); ++it) {
            ReadContext::Scope s(ctx, it.key());
            if (it.key() == "keys")
                keys = &it.value();
            else if (it.key() == "preWrapMode")
                ReadWrap(it.value(), pre, ctx);
            else if (it.key() == "postWrapMode")
                ReadWrap(it.value(), post, ctx);
            else
                ctx.Error("unknown member '" + it.key() +
                          "' (a curve has keys, preWrapMode and postWrapMode)");
        }
        if (!keys) return ctx.Error("a curve needs \"keys\"");
    }
    if (!keys->is_array()) return ctx.Expected("a curve {\"keys\": [[time, value, in, out], ...]}", *keys);
    // Frames collect here, and ok turns false on the first bad key without ending the loop, so one
    // read reports the faults of all keys.
    std::vector<Keyframe> frames;
    bool ok = true;
    for (size_t i = 0; i < keys->size(); ++i) {
        ReadContext::Scope s(ctx, i);
        const Json& k = (*keys)[i];
        Keyframe f{0, 0, 0, 0};
        // Two or four elements are accepted: [0, 1] gives time 0, value 1 and both tangents 0.
        // Three elements, or a time that is not a number, fall through to the error at the end of
        // the chain.
        if (k.is_array() && (k.size() == 2 || k.size() == 4) && k[0].is_number() && k[1].is_number()) {
            f.time = static_cast<float>(k[0].get<double>());
            f.value = static_cast<float>(k[1].get<double>());
            // ok stands last so that the tangents are read, and their errors reported, even when
            // an earlier key has failed.
            if (k.size() == 4)
                ok = ReadTangent(k[2], f.inTangent, ctx) && ReadTangent(k[3], f.outTangent, ctx) && ok;
        } else if (k.is_object()) {
            // Members may come in any order and each may be missing: {"time": 2} gives a key at 2
            // with value and tangents 0.
            for (auto it = k.begin(); it != k.end(); ++it) {
                ReadContext::Scope ks(ctx, it.key());
                if (it.key() == "time" || it.key() == "value") {
                    if (!it.value().is_number()) {
                        ctx.Expected("a number", it.value());
                        ok = false;
                        // Skips the conversion below, since get<double> throws on a value that is
                        // not a number.
                        continue;
                    }
                    (it.key() == "time" ? f.time : f.value) = static_cast<float>(it.value().get<double>());
                } else if (it.key() == "inTangent") {
                    ok = ReadTangent(it.value(), f.inTangent, ctx) && ok;
                } else if (it.key() == "outTangent") {
                    ok = ReadTangent(it.value(), f.outTangent, ctx) && ok;
                } else {
                    ctx.Error("unknown member '" + it.key() + "' of a key");
                    ok = false;
                }
            }
        } else {
            ctx.Expected("a key [time, value] or [time, value, inTangent, outTangent]", k);
            ok = false;
            continue;
        }
        // A number such as 1e40 is finite as a double but beyond the range of a float, so the
        // check is made on the converted values. Tangents are left out of it because they may be
        // infinite.
        if (!std::isfinite(f.time) || !std::isfinite(f.value)) {
            ctx.Error("a key's time and value must be finite");
            ok = false;
        }
        frames.push_back(f);
    }
    // One bad key discards the whole list and both wrap modes, so the curve is never left with
    // part of its new keys.
    if (!ok) return;
    out.SetKeys(std::move(frames));
    out.preWrapMode = pre;
    out.postWrapMode = post;
}

// Writes the object form with four elements in each key, even where the tangents are 0 or the wrap
// modes were never changed.
Json JsonCodec<AnimationCurve>::Write(const AnimationCurve& c, WriteContext&) {
    Json keys = Json::array();
    for (const Keyframe& k : c.keys())
        keys.push_back({FloatToJson(k.time), FloatToJson(k.value), TangentToJson(k.inTangent),
                        TangentToJson(k.outTangent)});
    return Json{
        {"keys", keys}, {"preWrapMode", NameOf(c.preWrapMode)}, {"postWrapMode", NameOf(c.postWrapMode)}};
}

// {"colorKeys": [{"color": "#ff0000", "time": 0}], "alphaKeys": [{"alpha": 1, "time": 0}], "mode": "Blend"}
void JsonCodec<Gradient>::Read(const Json& j, Gradient& out, ReadContext& ctx) {
    if (!j.is_object()) return ctx.Expected("a gradient {\"colorKeys\", \"alphaKeys\", \"mode\"}", j);
    // Starting from the current keys lets JSON with only "alphaKeys" replace the alphas and keep
    // the colors.
    std::vector<GradientColorKey> colors = out.colorKeys();
    std::vector<GradientAlphaKey> alphas = out.alphaKeys();
    GradientMode mode = out.mode;
    // The context may already hold errors from values read earlier, so success is judged by
    // whether the count grows, not by whether it is zero.
    size_t before = ctx.errors().size();
    for (auto it = j.begin(); it != j.end(); ++it) {
        ReadContext::Scope s(ctx, it.key());
        const Json& v = it.value();
        if (it.key() == "mode") {
            // Comparing a value of another type with a string is simply false, so a number or null
            // ends in the error too.
            if (v == "Blend")
                mode = GradientMode::Blend;
            else if (v == "Fixed")
                mode = GradientMode::Fixed;
            else
                ctx.Expected("\"Blend\" or \"Fixed\"", v);
        } else if (it.key() == "colorKeys" || it.key() == "alphaKeys") {
            bool isColor = it.key() == "colorKeys";
            if (!v.is_array()) {
                ctx.Expected("an array of keys", v);
                continue;
            }
            // A list that is given replaces the old one instead of adding to it. This waits until
            // v is known to be an array.
            if (isColor)
                colors.clear();
            else
                alphas.clear();
            for (size_t i = 0; i < v.size(); ++i) {
                ReadContext::Scope ks(ctx, i);
                const Json& k = v[i];
                const char* valueName = isColor ? "color" : "alpha";
                if (!k.is_object() || !k.contains(valueName) || !k.contains("time") ||
                    !k["time"].is_number()) {
                    ctx.Expected(isColor ? "a key {\"color\": ..., \"time\": t}"
                                         : "a key {\"alpha\": a, \"time\": t}",
                                 k);
                    continue;
                }
                float time = static_cast<float>(k["time"].get<double>());
                // Places an error from ReadValue at the value itself, for example under colorKeys,
                // 1, color.
                ReadContext::Scope vs(ctx, valueName);
                if (isColor) {
                    Color c;
                    ReadValue(k["color"], c, ctx);
                    colors.push_back({c, time});
                } else {
                    float a = 1;
                    ReadValue(k["alpha"], a, ctx);
                    alphas.push_back({a, time});
                }
            }
        } else {
            ctx.Error("unknown member '" + it.key() + "' (a gradient has colorKeys, alphaKeys and mode)");
        }
    }
    // Any new error, an unknown member included, leaves keys and mode untouched. With 2 errors
    // before and 2 now, the gradient is applied.
    if (ctx.errors().size() != before) return;
    out.SetKeys(std::move(colors), std::move(alphas));
    out.mode = mode;
}

Json JsonCodec<Gradient>::Write(const Gradient& g, WriteContext& ctx) {
    Json colors = Json::array(), alphas = Json::array();
    // The inner pairs each begin with a string, so the library builds an object from them, not an
    // array of arrays.
    for (const auto& k : g.colorKeys())
        colors.push_back({{"color", WriteValue(k.color, ctx)}, {"time", FloatToJson(k.time)}});
    for (const auto& k : g.alphaKeys())
        alphas.push_back({{"alpha", FloatToJson(k.alpha)}, {"time", FloatToJson(k.time)}});
    return Json{{"colorKeys", colors},
                {"alphaKeys", alphas},
                {"mode", g.mode == GradientMode::Fixed ? "Fixed" : "Blend"}};
}

} // namespace engine
