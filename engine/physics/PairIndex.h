#pragma once

#include <cstdint>
#include <vector>

namespace engine {

// Pair keys to pair numbers in one flat table (open addressing, linear probing). Adding and
// dropping pairs as bodies meet and part does not touch the heap once the table has grown to the
// most pairs seen at once.
class PairIndex {
public:
    // The number of the key, or null.
    uint32_t* Find(uint64_t key);
    // The number of the key and false when it is there; otherwise adds it with `value`, and true.
    // The pointer is good until the next change.
    std::pair<uint32_t*, bool> TryEmplace(uint64_t key, uint32_t value);
    void Erase(uint64_t key);
    size_t size() const { return count_; }

private:
    // No pair has this key: both halves would be slot -1.
    static constexpr uint64_t kEmpty = ~0ull;
    struct Slot {
        uint64_t key = kEmpty;
        uint32_t value = 0;
    };
    size_t Home(uint64_t key) const;
    size_t Locate(uint64_t key) const; // where the key is, or the empty slot it would take
    void Grow();

    std::vector<Slot> slots_;
    size_t count_ = 0;
};

} // namespace engine
