/*
 * Keeps started routines in one array and resumes those whose wait is over. Start takes the
 * coroutine, runs it to its first wait and copies that wait into its entry; ResumeFrame and
 * ResumeFixed then walk the array with a readiness test and call Resume on the matches. Ending a
 * routine marks its entry dead but leaves it in place, so indices hold while code up the stack
 * uses them. Compact drops dead entries once the outermost walk is over.
 */
#include "engine/core/RoutineScheduler.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

namespace {

// For a routine started without an owner and outside any world, so its waits read a clock.
const TimeState kNoWorldTime{};

const TimeState* TimeFor(Component* owner) {
    if (owner) return &owner->gameObject().world().time();
    if (World* w = World::CurrentOrNull()) return &w->time();
    return &kNoWorldTime;
}

} // namespace

RoutineScheduler::~RoutineScheduler() {
    Clear();
}

Coroutine RoutineScheduler::Start(Component* owner, Routine routine) {
    // From here the scheduler owns the frame; releasing it keeps the Routine parameter from
    // destroying it on return.
    Routine::Handle h = routine.release();
    if (!h) return {};
    auto& p = h.promise();
    p.owner = owner;
    p.leaf = h;
    p.wait = WaitKind::None;
    p.time = TimeFor(owner);
    uint32_t id = nextId_++;
    // Id 0 means "no routine" in Coroutine, so the counter skips it when it wraps.
    if (nextId_ == 0) nextId_ = 1;
    entries_.push_back({h, owner, 0, 0, id, WaitKind::None, false, false});
    if (owner) ++owner->routineCount_;
    // Runs at once up to its first wait, as game code expects. Counted as a walk, so that
    // nothing compacts the array under it.
    ++walking_;
    Resume(entries_.size() - 1);
    --walking_;
    return {id};
}

inline void RoutineScheduler::Resume(size_t index) {
    Entry* e = &entries_[index];
    Routine::Handle root = e->root;
    // This is the root's promise, which also receives the waits of routines awaited further down
    // the chain.
    auto& p = root.promise();
    // Frame counts only move between frames, so the one read now is the one the wait began in.
    const TimeState& t = *p.time;
    if (e->wait == WaitKind::FixedStep) --fixedWaiters_;
    e->wait = WaitKind::None;
    // While this is set, Kill only marks the entry, so the frame is not destroyed under its own
    // running code and p can still be read after resume().
    e->running = true;
    // Every way back here sets the wait, ends the routine or marks it failed.
    p.leaf.resume();
    // Routines started meanwhile may have moved the array.
    e = &entries_[index];
    e->running = false;
    // Dead here means it was stopped during its own run; now that it is suspended, its frame can
    // be destroyed.
    if (e->dead || p.ended) [[unlikely]] {
        Finish(index);
        return;
    }
    const WaitKind wait = p.wait;
    e->wait = wait;
    e->waitUntil = p.waitUntil;
    if (wait == WaitKind::FixedStep) {
        e->waitFrame = t.fixedStepCount;
        ++fixedWaiters_;
    } else {
        // Readiness needs a larger count than this one: a wait begun in frame 10 cannot end before
        // frame 11, even with Seconds{0}.
        e->waitFrame = t.frameCount;
    }
}

// Must run once per entry, as it adjusts three counters; callers check dead first. Clearing wait
// keeps a fixed-step waiter from being subtracted twice.
void RoutineScheduler::MarkDead(Entry& e) {
    e.dead = true;
    ++dead_;
    if (e.owner) --e.owner->routineCount_;
    if (e.wait == WaitKind::FixedStep) --fixedWaiters_;
    e.wait = WaitKind::None;
}

void RoutineScheduler::Finish(size_t index) {
    Entry& e = entries_[index];
    if (e.root) {
        e.root.destroy();
        e.root = {};
    }
    if (!e.dead) MarkDead(e);
}

void RoutineScheduler::Kill(size_t index) {
    Entry& e = entries_[index];
    if (e.dead) return;
    // It is running right now: it ends when it next waits.
    if (e.running) {
        MarkDead(e);
        return;
    }
    Finish(index);
}

void RoutineScheduler::Stop(Component* owner, Coroutine routine) {
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].id == routine.id && entries_[i].owner == owner) Kill(i);
}

void RoutineScheduler::StopAll(Component* owner) {
    // The count of live routines spares owners without any a scan of the array.
    if (owner && owner->routineCount_ == 0) return;
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].owner == owner) Kill(i);
}

bool RoutineScheduler::IsRunning(Coroutine routine) const {
    for (const Entry& e : entries_)
        if (e.id == routine.id) return !e.dead;
    return false;
}

template <class Ready> void RoutineScheduler::Walk(Ready ready) {
    ++walking_;
    // Fixed before the loop: routines started during the walk land past n and have already had
    // their first run.
    const size_t n = entries_.size();
    for (size_t i = 0; i < n; ++i) {
        const Entry& e = entries_[i];
        if (e.dead) continue;
        bool go = false;
        try {
            go = ready(e);
        } catch (...) {
            World::LogCurrentException(entries_[i].owner, "a routine's wait condition");
            Kill(i);
            continue;
        }
        // Indexed again because the condition may have started routines, moving the array, or
        // stopped this one.
        if (go && !entries_[i].dead) Resume(i);
    }
    --walking_;
    if (walking_ == 0 && dead_ > 0) Compact();
}

void RoutineScheduler::ResumeFrame(const TimeState& t) {
    Walk([&](const Entry& e) {
        if (e.wait == WaitKind::NextFrame) [[likely]]
            return t.frameCount > e.waitFrame;
        switch (e.wait) {
        case WaitKind::None:
            return true;
        case WaitKind::NextFrame:
            return t.frameCount > e.waitFrame;
        case WaitKind::Seconds:
            // Seconds{0.5f} begun at time 2.0 gives waitUntil 2.5, so it resumes in the first
            // later frame whose time has reached 2.5.
            return t.frameCount > e.waitFrame && t.time >= e.waitUntil;
        case WaitKind::RealSeconds:
            return t.frameCount > e.waitFrame && t.realtime >= e.waitUntil;
        case WaitKind::FixedStep:
            return false;
        case WaitKind::Until: {
            if (t.frameCount <= e.waitFrame) return false;
            const std::function<bool()>* until = e.root.promise().until;
            // An empty condition counts as met, so such a wait lasts just until the next frame.
            return !until || !*until || (*until)();
        }
        }
        return false;
    });
}

void RoutineScheduler::ResumeFixed(const TimeState& t) {
    if (fixedWaiters_ == 0) return;
    Walk([&](const Entry& e) { return e.wait == WaitKind::FixedStep && t.fixedStepCount > e.waitFrame; });
}

void RoutineScheduler::Compact() {
    size_t w = 0;
    for (size_t r = 0; r < entries_.size(); ++r) {
        if (entries_[r].dead) {
            if (entries_[r].root) entries_[r].root.destroy();
            continue;
        }
        // Survivors slide down in order, so routines keep resuming in the order they started.
        entries_[w++] = entries_[r];
    }
    entries_.resize(w);
    dead_ = 0;
}

void RoutineScheduler::Clear() {
    for (Entry& e : entries_) {
        if (e.root) e.root.destroy();
        // Dead entries already gave up their place in the owner's count in MarkDead.
        if (!e.dead && e.owner) --e.owner->routineCount_;
    }
    entries_.clear();
    dead_ = 0;
    fixedWaiters_ = 0;
}

} // namespace engine
