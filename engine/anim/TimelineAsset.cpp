/*
 * Finishes a timeline once its fields are read: it settles the length, reports signals that have
 * no name or lie outside that length, then sorts them by time.
 */
#include "engine/anim/TimelineAsset.h"

#include "engine/reflect/TypeBuilder.h"

#include <algorithm>

#include "engine/core/NumberText.h"
#include "engine/reflect/ReadContext.h"

namespace engine {

void TimelineAsset::AfterLoad(ReadContext& ctx) {
    if (length < 0) {
        ReadContext::Scope s(ctx, "length");
        return ctx.Error("a timeline's length cannot be negative");
    }
    // Taken before the loop because the loop changes length. With length 0 and signals at 3 and 1,
    // length ends at 3; a length given explicitly is not stretched to fit a late signal.
    const bool derived = length == 0;
    for (const TimelineSignal& s : signals)
        if (derived) length = std::max(length, s.time);
    ReadContext::Scope ss(ctx, "signals");
    for (size_t i = 0; i < signals.size(); ++i) {
        ReadContext::Scope si(ctx, i);
        if (signals[i].name.empty()) {
            ReadContext::Scope sn(ctx, "name");
            ctx.Error("a signal needs a name");
        }
        if (signals[i].time < 0 || signals[i].time > length) {
            ReadContext::Scope st(ctx, "time");
            ctx.Error("the signal '" + signals[i].name + "' at " + NumberText(signals[i].time) +
                      " s lies outside the timeline (0 to " + NumberText(length) + " s)");
        }
    }
    // Sorted after the checks, so the index in an error is the signal's place as loaded. Signals
    // at equal times keep that order.
    std::stable_sort(signals.begin(), signals.end(),
                     [](const TimelineSignal& a, const TimelineSignal& b) { return a.time < b.time; });
}

void TimelineAsset::Reflect(TypeBuilder<TimelineAsset>& t) {
    t.Field("length", &TimelineAsset::length).Field("signals", &TimelineAsset::signals);
}

} // namespace engine
