#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class Component;
struct MethodInfo;

// Operations scheduled by name after a delay in game time. A min-heap: the per-frame cost
// follows the calls that fall due, not the ones waiting.
class DelayedCalls {
public:
    bool Schedule(Component& target, std::string_view method, double now, float delay, float repeatRate,
                  bool repeating);
    void Cancel(Component& target);
    void Cancel(Component& target, std::string_view method);
    bool IsPending(const Component& target, std::string_view method) const;
    bool IsPending(const Component& target) const;

    void Run(double now);
    size_t count() const { return heap_.size() + deferred_.size(); }
    void Clear() {
        heap_.clear();
        deferred_.clear();
    }

private:
    struct Entry {
        double due;
        uint64_t seq;
        ObjectHandle target;
        const MethodInfo* method;
        uint32_t epoch;
        float repeat;
    };
    static bool Later(const Entry& a, const Entry& b) {
        return a.due > b.due || (a.due == b.due && a.seq > b.seq);
    }
    bool Live(const Entry& e) const;

    std::vector<Entry> heap_;
    std::vector<Entry> deferred_; // kept between frames so that its storage is reused
    uint64_t nextSeq_ = 0;
};

} // namespace engine
