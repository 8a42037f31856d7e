#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

struct LocalDateTime {
    int year = 1970;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;

    bool operator==(const LocalDateTime&) const = default;
};

// Formats with the tokens yyyy, MM, dd, HH, mm, ss and fff; every other character is copied.
std::string Format(const LocalDateTime& time, std::string_view pattern);

// Milliseconds since 1970-01-01 00:00 on the local calendar, which has no time zone.
// Out-of-range fields carry over, so the 32nd of January is the 1st of February; a date past
// the range of an int64 is pinned to its end.
int64_t ToEpochMilliseconds(const LocalDateTime& time);
LocalDateTime FromEpochMilliseconds(int64_t milliseconds);
// Saturates at the ends of time instead of overflowing.
LocalDateTime AddSeconds(const LocalDateTime& time, int64_t seconds);

// The player's wall-clock date and time, for daily rewards and stamps.
class LocalClock {
public:
    virtual ~LocalClock() = default;
    virtual LocalDateTime Now() const = 0;
};

} // namespace engine
