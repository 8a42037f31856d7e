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
    struct Entry {
        Routine::Handle root;
        Component* owner;
        uint32_t id;
        bool dead;
    };
    void Resume(size_t index);
    void Kill(size_t index);
    void Finish(size_t index);
    bool IsOnStack(Routine::Handle h) const;
    void Compact();
    template <class Ready> void Walk(Ready ready);

    std::vector<Entry> entries_;
    std::vector<Routine::Handle> running_;
    uint32_t nextId_ = 1;
    size_t dead_ = 0;
    int walking_ = 0;
};

} // namespace engine
