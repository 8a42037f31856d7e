#include "engine/platform/FixedLocalClock.h"

#include <limits>

namespace engine {

namespace {
constexpr int64_t kMsPerDay = 86'400'000;

int64_t FloorDiv(int64_t a, int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

// Days since 1970-01-01 of a proleptic Gregorian date (Howard Hinnant's days_from_civil).
int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
    y -= m <= 2;
    const int64_t era = FloorDiv(y, 400);
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void CivilFromDays(int64_t z, LocalDateTime& out) {
    z += 719468;
    const int64_t era = FloorDiv(z, 146097);
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int64_t m = mp < 10 ? mp + 3 : mp - 9;
    out.year = static_cast<int>(yoe + era * 400 + (m <= 2));
    out.month = static_cast<int>(m);
    out.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
}

// A test that runs the clock off the end of time gets the end of time, not an overflow.
int64_t SaturatingAdd(int64_t a, int64_t b) {
    int64_t sum;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
}
} // namespace

LocalDateTime FixedLocalClock::Now() const {
    LocalDateTime out;
    const int64_t day = FloorDiv(sinceEpoch, kMsPerDay);
    CivilFromDays(day, out);
    int64_t ms = sinceEpoch - day * kMsPerDay;
    out.hour = static_cast<int>(ms / 3'600'000);
    ms %= 3'600'000;
    out.minute = static_cast<int>(ms / 60'000);
    ms %= 60'000;
    out.second = static_cast<int>(ms / 1000);
    out.millisecond = static_cast<int>(ms % 1000);
    return out;
}

void FixedLocalClock::Set(const LocalDateTime& t) {
    const int64_t months = static_cast<int64_t>(t.month) - 1;
    const int64_t year = t.year + FloorDiv(months, 12);
    const int64_t month = months - FloorDiv(months, 12) * 12 + 1;
    const int64_t days = DaysFromCivil(year, month, 1) + (static_cast<int64_t>(t.day) - 1);
    // Wide enough for any int fields; a date past the range of the clock is pinned to its end.
    using Wide = __int128;
    const Wide ms = Wide{days} * kMsPerDay + Wide{t.hour} * 3'600'000 + Wide{t.minute} * 60'000 +
                    Wide{t.second} * 1000 + t.millisecond;
    constexpr int64_t lo = std::numeric_limits<int64_t>::min();
    constexpr int64_t hi = std::numeric_limits<int64_t>::max();
    sinceEpoch = ms < lo ? lo : ms > hi ? hi : static_cast<int64_t>(ms);
}

void FixedLocalClock::Advance(int64_t seconds) {
    int64_t ms;
    if (__builtin_mul_overflow(seconds, int64_t{1000}, &ms))
        ms = seconds > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
    AdvanceMilliseconds(ms);
}

void FixedLocalClock::AdvanceMilliseconds(int64_t milliseconds) {
    sinceEpoch = SaturatingAdd(sinceEpoch, milliseconds);
}

} // namespace engine
