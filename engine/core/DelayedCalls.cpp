/*
 * Queues component operations by name and fires them once game time reaches their due time.
 * Schedule checks the name against the target's type and pushes an entry on the heap; Run pops
 * what is due, resolves the target's handle again and makes the call. Cancelling takes nothing
 * out: it makes entries stale, through a new epoch on the component or a null method, and Live
 * filters them when they surface or are asked about. Entries hold handles rather than pointers, so
 * a target may be destroyed while its calls wait.
 */
#include "engine/core/DelayedCalls.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeInfo.h"

namespace engine {

bool DelayedCalls::Schedule(Component& target, std::string_view method, double now, float delay,
                            float repeatRate, bool repeating) {
    const MethodInfo* m = target.type().FindMethod(method);
    if (!m) {
        Log::Error("Invoke: " + target.type().name + " on '" + target.name() + "' has no operation '" +
                   std::string(method) + "'");
        return false;
    }
    if (m->arg != ArgKind::None) {
        Log::Error("Invoke: " + target.type().name + "." + m->name +
                   " takes an argument and cannot be invoked by name");
        return false;
    }
    // The negated test also refuses NaN, which a plain `<=` would let through.
    if (repeating && !(repeatRate > 0.00001f)) {
        Log::Error("InvokeRepeating: " + target.type().name + "." + m->name + " needs a repeat rate above 0");
        return false;
    }
    // A NaN due time would break the heap's ordering, so odd delays count as 0.
    if (!std::isfinite(delay) || delay < 0) delay = 0;
    heap_.push_back(
        {now + delay, nextSeq_++, target.handle(), m, target.invokeEpoch_, repeating ? repeatRate : 0});
    std::push_heap(heap_.begin(), heap_.end(), Later);
    return true;
}

// Constant time whatever is queued: entries made at epoch 4 stop matching once the component is at
// 5, while later calls carry the 5.
void DelayedCalls::Cancel(Component& target) {
    ++target.invokeEpoch_;
}

void DelayedCalls::Cancel(Component& target, std::string_view method) {
    // Clearing the method leaves due and seq alone, so the heap stays ordered without a rebuild.
    for (auto* list : {&heap_, &deferred_})
        for (Entry& e : *list)
            if (e.target == target.handle() && e.method && e.method->name == method) e.method = nullptr;
}

bool DelayedCalls::Live(const Entry& e) const {
    if (!e.method) return false;
    auto* c = static_cast<Component*>(ObjectRegistry::Resolve(e.target));
    return c && c->invokeEpoch_ == e.epoch && !c->destroyRequested();
}

bool DelayedCalls::IsPending(const Component& target, std::string_view method) const {
    auto match = [&](const Entry& e) {
        return e.target == target.handle() && Live(e) && e.method->name == method;
    };
    return std::any_of(heap_.begin(), heap_.end(), match) ||
           std::any_of(deferred_.begin(), deferred_.end(), match);
}

bool DelayedCalls::IsPending(const Component& target) const {
    auto match = [&](const Entry& e) { return e.target == target.handle() && Live(e); };
    return std::any_of(heap_.begin(), heap_.end(), match) ||
           std::any_of(deferred_.begin(), deferred_.end(), match);
}

void DelayedCalls::Run(double now) {
    // Calls scheduled while this runs wait for the next frame, so a zero delay cannot loop. They
    // are set aside rather than ending the run: a fast repeat must not hold back other due calls.
    const uint64_t limit = nextSeq_;
    while (!heap_.empty() && heap_.front().due <= now) {
        std::pop_heap(heap_.begin(), heap_.end(), Later);
        // Copied out, because the callback may schedule calls and so reallocate heap_.
        Entry e = heap_.back();
        heap_.pop_back();
        if (e.seq >= limit) {
            deferred_.push_back(e);
            continue;
        }
        if (!Live(e)) continue;
        auto* c = static_cast<Component*>(ObjectRegistry::Resolve(e.target));
        void* self = c->type().fromComponent(c);
        World::SafeCall(c, e.method->name.c_str(), [&] { e.method->call(self, CallArg{}); });
        // Asked again because the callback may have destroyed the target or cancelled all its
        // calls.
        if (e.repeat > 0 && Live(e)) {
            // Counted from the old due time, so repeats do not drift: due 1.0 with repeat 0.5, run
            // at 2.1, is next due at 1.5. The new seq puts it past the limit, so it is deferred
            // and fires at most once per Run.
            e.due += e.repeat;
            e.seq = nextSeq_++;
            heap_.push_back(e);
            std::push_heap(heap_.begin(), heap_.end(), Later);
        }
    }
    for (const Entry& e : deferred_) {
        heap_.push_back(e);
        std::push_heap(heap_.begin(), heap_.end(), Later);
    }
    deferred_.clear();
}

} // namespace engine
