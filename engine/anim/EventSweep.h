#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>

namespace engine {

// Finds the event times a play head passes between two frames. The head runs in seconds from
// the start of the first pass; a looping span repeats every `length` seconds, so an event at
// time e sits at k * length + e for every pass k. Each time is met once per pass, in play order.
class EventSweep {
public:
    // Passes beyond this many in one sweep are skipped (the newest are kept): a tiny looping clip
    // played very fast must not stall the frame.
    static constexpr int64_t kMaxPasses = 64;

    // timeAt(i): the i-th of count event times, ascending, within [0, length]. from/to: the head before and
    // after the step; includeFrom counts an event exactly at `from` (the first sweep after a (re)start).
    // fire(index, pass) is called for every event passed; it returns false to stop the sweep.
    template <class TimeAt, class Fire>
    static void Sweep(size_t count, TimeAt&& timeAt, double length, bool loop, double from, double to,
                      bool includeFrom, Fire&& fire) {
        const int64_t n = static_cast<int64_t>(count);
        auto at = [&](int64_t i) { return static_cast<double>(timeAt(static_cast<size_t>(i))); };
        if (n == 0 || from == to) return;
        if (!loop || !(length > 0)) {
            if (to > from) {
                for (int64_t i = 0; i < n; ++i)
                    if (Hit(at(i), from, to, includeFrom) && !fire(i, int64_t{0})) return;
            } else {
                for (int64_t i = n - 1; i >= 0; --i)
                    if (Hit(-at(i), -from, -to, includeFrom) && !fire(i, int64_t{0})) return;
            }
            return;
        }
        int64_t k0 = static_cast<int64_t>(std::floor(from / length));
        int64_t k1 = static_cast<int64_t>(std::floor(to / length));
        if (to > from) {
            if (k1 - k0 > kMaxPasses) k0 = k1 - kMaxPasses;
            for (int64_t k = k0; k <= k1; ++k)
                for (int64_t i = 0; i < n; ++i)
                    if (Hit(static_cast<double>(k) * length + at(i), from, to, includeFrom) && !fire(i, k))
                        return;
        } else {
            // Landing exactly on a pass boundary also reaches the end of the pass before it.
            --k1;
            if (k0 - k1 > kMaxPasses) k0 = k1 + kMaxPasses;
            for (int64_t k = k0; k >= k1; --k)
                for (int64_t i = n - 1; i >= 0; --i)
                    if (Hit(-(static_cast<double>(k) * length + at(i)), -from, -to, includeFrom) &&
                        !fire(i, k))
                        return;
        }
    }

private:
    static bool Hit(double t, double from, double to, bool includeFrom) {
        return (includeFrom ? t >= from : t > from) && t <= to;
    }
};

} // namespace engine
