/*
 * Finishes clips after their fields are read and converts clip fields to and from JSON. Read takes
 * null, a reference to a clip asset or an inline clip; an inline one is filled from the fields
 * Reflect registers and then goes through AfterLoad, which derives a missing name or length,
 * parses the curve properties and orders the events. Problems are reported to the ReadContext, and
 * an inline clip that added errors is not handed to the caller.
 */
#include "engine/anim/AnimationClip.h"

#include "engine/core/NumberText.h"
#include "engine/reflect/TypeBuilder.h"

#include <algorithm>

namespace engine {

void AnimationClip::AfterLoad(ReadContext& ctx) {
    // "Anim/Wave" gives "Wave". A path without a slash is taken whole, because npos + 1 wraps to
    // 0.
    if (name.empty() && !assetPath().empty()) name = assetPath().substr(assetPath().rfind('/') + 1);
    float last = 0;
    for (const ClipCurve& c : curves) last = std::max(last, c.curve.endTime());
    for (const AnimationEvent& e : events) last = std::max(last, e.time);
    if (length < 0) {
        ReadContext::Scope s(ctx, "length");
        ctx.Error("a clip's length cannot be negative");
        return;
    }
    // With keys up to 1.5 s and an event at 2 s, a length of 0 becomes 2. Keys and events at time
    // 0 alone leave it at 0, which the next check rejects.
    if (length == 0) length = last;
    if (length <= 0) {
        ctx.Error("the clip '" + name + "' needs a length above 0: give \"length\" or keys after time 0");
        return;
    }
    {
        ReadContext::Scope s(ctx, "curves");
        for (size_t i = 0; i < curves.size(); ++i) {
            ReadContext::Scope si(ctx, i);
            ClipCurve& c = curves[i];
            if (!ParseEnum(c.property, c.parsed)) {
                ReadContext::Scope sp(ctx, "property");
                ctx.Error("unknown property '" + c.property +
                          "' (a curve drives localPosition.x/y/z, localRotation.x/y/z in Euler degrees, "
                          "localScale.x/y/z or active)");
                continue;
            }
            // Looks at earlier curves only, so a clash is reported at the later curve of the pair.
            for (size_t k = 0; k < i; ++k)
                if (curves[k].path == c.path && curves[k].property == c.property)
                    ctx.Error("'" + c.property + "' of '" + (c.path.empty() ? "the object" : c.path) +
                              "' is already animated by curve " + std::to_string(k));
        }
    }
    {
        ReadContext::Scope s(ctx, "events");
        for (size_t i = 0; i < events.size(); ++i) {
            if (events[i].time >= 0 && events[i].time <= length) continue;
            ReadContext::Scope si(ctx, i);
            ReadContext::Scope st(ctx, "time");
            ctx.Error("the event '" + events[i].function + "' at " + NumberText(events[i].time) +
                      " s lies outside the clip (0 to " + NumberText(length) + " s)");
        }
    }
    // Sorting waits until here so that the indices in the errors above match the order as written.
    // The stable sort keeps events of equal time in that order too.
    std::stable_sort(events.begin(), events.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
}

void JsonCodec<std::shared_ptr<AnimationClip>>::Read(const Json& j, std::shared_ptr<AnimationClip>& out,
                                                     ReadContext& ctx) {
    if (j.is_null()) {
        out.reset();
        return;
    }
    if (!j.is_object()) return ctx.Expected("a clip: {\"asset\": \"path\"} or an inline clip", j);
    if (j.contains("asset")) {
        if (j.size() != 1 || !j["asset"].is_string())
            return ctx.Expected("an asset {\"asset\": \"path\"} with nothing beside it", j);
        auto asset = LoadAssetFor(j["asset"].get<std::string>(), TypeOf<AnimationClip>(), ctx);
        // When nothing was loaded, out keeps what it held.
        if (asset) out = std::dynamic_pointer_cast<AnimationClip>(asset);
        return;
    }
    auto clip = std::make_shared<AnimationClip>();
    // ctx may already hold errors from other fields, so what counts is whether the number grows.
    size_t before = ctx.errors().size();
    ReadRecordFields(TypeOf<AnimationClip>(), clip.get(), j, ctx);
    if (ctx.errors().size() != before) return;
    clip->AfterLoad(ctx);
    if (ctx.errors().size() == before) out = std::move(clip);
}

// A clip with an asset path is written as a reference to it; one without a path is written out in
// full.
Json JsonCodec<std::shared_ptr<AnimationClip>>::Write(const std::shared_ptr<AnimationClip>& clip,
                                                      WriteContext& ctx) {
    if (!clip) return nullptr;
    if (!clip->assetPath().empty()) return Json{{"asset", clip->assetPath()}};
    return WriteRecordFields(TypeOf<AnimationClip>(), clip.get(), ctx);
}

void AnimationClip::Reflect(TypeBuilder<AnimationClip>& t) {
    t.Field("name", &AnimationClip::name)
        .Field("length", &AnimationClip::length)
        .Field("loop", &AnimationClip::loop)
        .Field("events", &AnimationClip::events)
        .Field("curves", &AnimationClip::curves);
}

} // namespace engine
