#include "engine/physics/PairIndex.h"

#include <utility>

namespace engine {

size_t PairIndex::Home(uint64_t key) const {
    // The finaliser of splitmix64: neighbouring slots spread over the whole table.
    key ^= key >> 30;
    key *= 0xbf58476d1ce4e5b9ull;
    key ^= key >> 27;
    key *= 0x94d049bb133111ebull;
    key ^= key >> 31;
    return static_cast<size_t>(key) & (slots_.size() - 1);
}

size_t PairIndex::Locate(uint64_t key) const {
    const size_t mask = slots_.size() - 1;
    size_t i = Home(key);
    while (slots_[i].key != key && slots_[i].key != kEmpty) i = (i + 1) & mask;
    return i;
}

uint32_t* PairIndex::Find(uint64_t key) {
    if (slots_.empty()) return nullptr;
    Slot& s = slots_[Locate(key)];
    return s.key == key ? &s.value : nullptr;
}

std::pair<uint32_t*, bool> PairIndex::TryEmplace(uint64_t key, uint32_t value) {
    // At most half full, so that probes stay short.
    if (2 * (count_ + 1) > slots_.size()) Grow();
    Slot& s = slots_[Locate(key)];
    if (s.key == key) return {&s.value, false};
    s = {key, value};
    ++count_;
    return {&s.value, true};
}

void PairIndex::Erase(uint64_t key) {
    if (slots_.empty()) return;
    const size_t mask = slots_.size() - 1;
    size_t hole = Locate(key);
    if (slots_[hole].key != key) return;
    --count_;
    // Moves back each later key of the run that may take the hole, so that no search stops early.
    for (size_t i = (hole + 1) & mask; slots_[i].key != kEmpty; i = (i + 1) & mask) {
        const size_t home = Home(slots_[i].key);
        const bool between = hole <= i ? (hole < home && home <= i) : (hole < home || home <= i);
        if (between) continue;
        slots_[hole] = slots_[i];
        hole = i;
    }
    slots_[hole] = Slot{};
}

void PairIndex::Grow() {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(old.empty() ? 64 : 2 * old.size(), Slot{});
    for (const Slot& s : old)
        if (s.key != kEmpty) slots_[Locate(s.key)] = s;
}

} // namespace engine
