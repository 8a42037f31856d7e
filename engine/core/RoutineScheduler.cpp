#include "engine/core/RoutineScheduler.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/World.h"

namespace engine {

RoutineScheduler::~RoutineScheduler() {
    Clear();
}

Coroutine RoutineScheduler::Start(Component* owner, Routine routine) {
    Routine::Handle h = routine.release();
    if (!h) return {};
    auto& p = h.promise();
    p.owner = owner;
    p.leaf = h;
    p.wait = WaitKind::None;
    uint32_t id = nextId_++;
    if (nextId_ == 0) nextId_ = 1;
    entries_.push_back({h, owner, id, false});
    if (owner) ++owner->routineCount_;
    // Runs at once up to its first wait, as game code expects.
    Resume(entries_.size() - 1);
    return {id};
}

bool RoutineScheduler::IsOnStack(Routine::Handle h) const {
    return std::find(running_.begin(), running_.end(), h) != running_.end();
}

void RoutineScheduler::Resume(size_t index) {
    Routine::Handle root = entries_[index].root;
    auto& p = root.promise();
    running_.push_back(root);
    p.wait = WaitKind::None;
    p.until = nullptr;
    p.leaf.resume();
    running_.pop_back();
    Entry& e = entries_[index];
    if (e.dead || root.done() || p.failed) Finish(index);
}

void RoutineScheduler::Finish(size_t index) {
    Entry& e = entries_[index];
    if (e.root) {
        e.root.destroy();
        e.root = {};
    }
    if (!e.dead) {
        e.dead = true;
        ++dead_;
        if (e.owner) --e.owner->routineCount_;
    }
}

void RoutineScheduler::Kill(size_t index) {
    Entry& e = entries_[index];
    if (e.dead) return;
    if (IsOnStack(e.root)) {
        // It is running right now: it ends when it next waits.
        e.dead = true;
        ++dead_;
        if (e.owner) --e.owner->routineCount_;
        return;
    }
    Finish(index);
}

void RoutineScheduler::Stop(Component* owner, Coroutine routine) {
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].id == routine.id && entries_[i].owner == owner) Kill(i);
}

void RoutineScheduler::StopAll(Component* owner) {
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
    const size_t n = entries_.size();
    for (size_t i = 0; i < n; ++i) {
        if (entries_[i].dead) continue;
        bool go = false;
        try {
            go = ready(entries_[i].root.promise());
        } catch (...) {
            World::LogCurrentException(entries_[i].owner, "a routine's wait condition");
            Kill(i);
            continue;
        }
        if (go) Resume(i);
    }
    --walking_;
    if (walking_ == 0 && dead_ > 0) Compact();
}

void RoutineScheduler::ResumeFrame(const TimeState& t) {
    Walk([&](Routine::promise_type& p) {
        switch (p.wait) {
        case WaitKind::None:
            return true;
        case WaitKind::NextFrame:
            return t.frameCount > p.waitFrame;
        case WaitKind::Seconds:
            return t.frameCount > p.waitFrame && t.time >= p.waitUntil;
        case WaitKind::RealSeconds:
            return t.frameCount > p.waitFrame && t.realtime >= p.waitUntil;
        case WaitKind::FixedStep:
            return false;
        case WaitKind::Until:
            return t.frameCount > p.waitFrame && (!p.until || p.until());
        }
        return false;
    });
}

void RoutineScheduler::ResumeFixed(const TimeState& t) {
    Walk([&](Routine::promise_type& p) {
        return p.wait == WaitKind::FixedStep && t.fixedStepCount > p.waitFrame;
    });
}

void RoutineScheduler::Compact() {
    if (!running_.empty()) return;
    size_t w = 0;
    for (size_t r = 0; r < entries_.size(); ++r) {
        if (entries_[r].dead) {
            if (entries_[r].root) entries_[r].root.destroy();
            continue;
        }
        entries_[w++] = entries_[r];
    }
    entries_.resize(w);
    dead_ = 0;
}

void RoutineScheduler::Clear() {
    for (Entry& e : entries_) {
        if (e.root) e.root.destroy();
        if (!e.dead && e.owner) --e.owner->routineCount_;
    }
    entries_.clear();
    dead_ = 0;
}

} // namespace engine
