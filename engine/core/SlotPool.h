#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// Entries that keep their index for life, in one vector: a released slot is handed out again
// (the last released first), so indices stay small and the vector stops growing once a scene
// has settled. Released entries stay in the vector; what they hold is the owner's business
// (a generation that outlives the slot's users, say).
template <class T> class SlotPool {
public:
    SlotPool() = default;
    // The first `reserved` slots are never handed out (slot 0 as "none").
    explicit SlotPool(size_t reserved) : items_(reserved) {}

    int32_t Acquire() {
        if (!free_.empty()) {
            int32_t slot = free_.back();
            free_.pop_back();
            return slot;
        }
        items_.emplace_back();
        return static_cast<int32_t>(items_.size() - 1);
    }
    void Release(int32_t slot) { free_.push_back(slot); }

    T& operator[](size_t slot) { return items_[slot]; }
    const T& operator[](size_t slot) const { return items_[slot]; }
    // Every slot, handed out or not.
    size_t size() const { return items_.size(); }
    size_t freeCount() const { return free_.size(); }
    auto begin() { return items_.begin(); }
    auto end() { return items_.end(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

private:
    std::vector<T> items_;
    std::vector<int32_t> free_;
};

} // namespace engine
