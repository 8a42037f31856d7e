#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/core/Time.h"

namespace engine {

class Component;

// Owns every running routine and resumes the ones whose wait is over.
class RoutineScheduler {
public:
    ~RoutineScheduler();

    Coroutine Start(Component* owner, Routine routine);
    void Stop(Component* owner, Coroutine routine);
    void StopAll(Component* owner);
    bool IsRunning(Coroutine routine) const;

    void ResumeFrame(const TimeState& time);
    void ResumeFixed(const TimeState& time);
    size_t count() const { return entries_.size() - dead_; }
    void Clear();

private:
    // The wait is copied here after every resume, so that finding the ready ones reads
    // this array and not every coroutine frame.
    struct Entry {
        Routine::Handle root;
        Component* owner;
        int64_t waitFrame;
        double waitUntil;
        uint32_t id;
        WaitKind wait;
        bool dead;
        bool running; // on the stack right now: a kill only marks it, it ends when it waits
    };
    void Resume(size_t index);
    void Kill(size_t index);
    void MarkDead(Entry& e);
    void Finish(size_t index);
    void Compact();
    template <class Ready> void Walk(Ready ready);

    std::vector<Entry> entries_;
    uint32_t nextId_ = 1;
    size_t dead_ = 0;
    size_t fixedWaiters_ = 0; // live routines waiting for a fixed step
    int walking_ = 0;         // also counts a start's first run, as entries must not move under it
};

} // namespace engine
