#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// How a list closes the holes leavers leave.
enum class HoleFill : uint8_t {
    // The items after a hole move up, whenever no walk is running and the list is joined or read
    // whole: walks keep the order of joining.
    KeepOrder,
    // The last items move into the holes when the owner calls Compact: the cost follows the
    // leavers, not the list, and the owner picks the moment, since it changes the walk order
    // (the world does it once a frame).
    FromEnd,
};

// A list of engine objects that survives joins and leaves while it is walked. Each item keeps its
// own slot, which SlotOf reads (`int32_t& operator()(T&) const`), so joining, leaving and asking
// whether it is in cost the same however long the list is. A leaver leaves a hole; a joiner waits
// at the end for the next walk; the holes close as the HoleFill says.
template <class T, class SlotOf, HoleFill Fill = HoleFill::KeepOrder> class LiveList {
public:
    LiveList() = default;
    explicit LiveList(SlotOf slotOf) : slotOf_(slotOf) {}

    // False when the item is in already.
    bool Add(T& item) {
        int32_t& slot = slotOf_(item);
        if (slot >= 0) return false;
        // Holes close before the list grows, so a list nobody reads whole (no window draws the
        // lights) stays as long as what is in it.
        if constexpr (Fill == HoleFill::KeepOrder) Compact();
        slot = static_cast<int32_t>(items_.size());
        items_.push_back(&item);
        return true;
    }
    // False when the item was not in.
    bool Remove(T& item) {
        int32_t& slot = slotOf_(item);
        if (slot < 0) return false;
        items_[static_cast<size_t>(slot)] = nullptr;
        // Only filling from the end needs to know where the holes are; the other fill walks the
        // list anyway, and a leave then allocates nothing.
        if constexpr (Fill == HoleFill::FromEnd) holes_.push_back(slot);
        ++holeCount_;
        slot = -1;
        return true;
    }
    bool Contains(T& item) const { return slotOf_(item) >= 0; }
    size_t size() const { return items_.size() - holeCount_; }
    bool empty() const { return size() == 0; }
    bool hasHoles() const { return holeCount_ > 0; }

    // Calls f on each item that was in when the walk began and is still in; what joins during
    // the walk waits for the next one.
    template <class F> void Walk(F&& f) {
        const size_t n = items_.size();
        BeginWalk();
        for (size_t i = 0; i < n; ++i)
            if (T* item = items_[i]) f(*item);
        EndWalk();
    }
    // For a walk that keeps its own count over slots(): nothing moves until the matching end.
    void BeginWalk() { ++walking_; }
    void EndWalk() {
        --walking_;
        if constexpr (Fill == HoleFill::KeepOrder) Compact();
    }

    // The items without holes, for readers that call no code which could change the list.
    const std::vector<T*>& items() const requires(Fill == HoleFill::KeepOrder) {
        Compact();
        return items_;
    }
    // The slots as they are, holes (null) included: for walks that keep their own count.
    const std::vector<T*>& slots() const { return items_; }

    void Compact() const {
        if (holeCount_ == 0 || walking_ > 0) return;
        if (Fill == HoleFill::KeepOrder || holeCount_ * 8 > items_.size()) {
            size_t w = 0;
            for (T* item : items_)
                if (item) {
                    slotOf_(*item) = static_cast<int32_t>(w);
                    items_[w++] = item;
                }
            items_.resize(w);
        } else {
            for (int32_t hole : holes_) {
                while (!items_.empty() && !items_.back()) items_.pop_back();
                const auto i = static_cast<size_t>(hole);
                if (i >= items_.size() || items_[i]) continue;
                items_[i] = items_.back();
                slotOf_(*items_[i]) = hole;
                items_.pop_back();
            }
            while (!items_.empty() && !items_.back()) items_.pop_back();
        }
        holes_.clear();
        holeCount_ = 0;
    }

private:
    // Closing holes changes no item's membership, so a const reader may do it.
    mutable std::vector<T*> items_;
    mutable std::vector<int32_t> holes_;
    mutable size_t holeCount_ = 0;
    int walking_ = 0;
    [[no_unique_address]] SlotOf slotOf_{};
};

} // namespace engine
