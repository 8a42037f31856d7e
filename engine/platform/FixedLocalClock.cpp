#include "engine/platform/FixedLocalClock.h"

#include <limits>

namespace engine {

LocalDateTime FixedLocalClock::Now() const {
    return FromEpochMilliseconds(sinceEpoch);
}

void FixedLocalClock::Set(const LocalDateTime& t) {
    sinceEpoch = ToEpochMilliseconds(t);
}

void FixedLocalClock::Advance(int64_t seconds) {
    int64_t ms;
    if (__builtin_mul_overflow(seconds, int64_t{1000}, &ms))
        ms = seconds > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
    AdvanceMilliseconds(ms);
}

void FixedLocalClock::AdvanceMilliseconds(int64_t milliseconds) {
    // A test that runs the clock off the end of time gets the end of time, not an overflow.
    int64_t sum;
    if (__builtin_add_overflow(sinceEpoch, milliseconds, &sum))
        sum = milliseconds > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
    sinceEpoch = sum;
}

} // namespace engine
