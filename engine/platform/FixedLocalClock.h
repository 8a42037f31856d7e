#pragma once

#include "engine/platform/LocalClock.h"

#include <cstdint>

namespace engine {

// A clock that stays where a test puts it and moves only when told to.
class FixedLocalClock : public LocalClock {
public:
    FixedLocalClock() = default;
    explicit FixedLocalClock(const LocalDateTime& time) { Set(time); }

    LocalDateTime Now() const override;
    // Out-of-range fields carry over, so the 32nd of January is the 1st of February.
    void Set(const LocalDateTime& time);
    // Negative amounts go back in time.
    void Advance(int64_t seconds);
    void AdvanceMilliseconds(int64_t milliseconds);

private:
    // Milliseconds since 1970-01-01 00:00 on the clock's own calendar, which has no time zone.
    int64_t sinceEpoch = 0;
};

} // namespace engine
