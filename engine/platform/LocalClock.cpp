/*
 * Turns local calendar dates into milliseconds since 1970 and back, and prints them by pattern.
 * Both directions go through a day number: DaysFromCivil and CivilFromDays handle the date, plain
 * division the time of day. AddSeconds chains the two, so its result comes out normalised even
 * when its input fields were out of range.
 */
#include "engine/platform/LocalClock.h"

#include <array>
#include <cstdio>
#include <limits>

namespace engine {

namespace {
struct Token {
    std::string_view text;
    int LocalDateTime::*field;
    int width;
};

// Matching is case-sensitive, so MM is the month and mm the minute. No token is a prefix of
// another, so their order here does not matter.
constexpr std::array<Token, 7> kTokens{{
    {"yyyy", &LocalDateTime::year, 4},
    {"MM", &LocalDateTime::month, 2},
    {"dd", &LocalDateTime::day, 2},
    {"HH", &LocalDateTime::hour, 2},
    {"mm", &LocalDateTime::minute, 2},
    {"ss", &LocalDateTime::second, 2},
    {"fff", &LocalDateTime::millisecond, 3},
}};

constexpr int64_t kMsPerDay = 86'400'000;

// Rounds down where / rounds towards zero, so times before 1970 fall on the right day: -1 ms gives
// day -1, not 0.
int64_t FloorDiv(int64_t a, int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

// Days since 1970-01-01 of a proleptic Gregorian date (Howard Hinnant's days_from_civil).
int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
    // Years start in March here, which puts the leap day last. 1970-01-01 becomes year 1969, era
    // 4, yoe 369, doy 306 and doe 135080; 4 * 146097 + 135080 - 719468 is 0.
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
    // mp counts from March, so 10 and 11 are January and February of the next calendar year.
    const int64_t m = mp < 10 ? mp + 3 : mp - 9;
    out.year = static_cast<int>(yoe + era * 400 + (m <= 2));
    out.month = static_cast<int>(m);
    out.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
}
} // namespace

std::string Format(const LocalDateTime& time, std::string_view pattern) {
    std::string out;
    out.reserve(pattern.size() + 8);
    size_t i = 0;
    while (i < pattern.size()) {
        const Token* match = nullptr;
        for (const Token& t : kTokens)
            if (pattern.substr(i, t.text.size()) == t.text) {
                match = &t;
                break;
            }
        if (!match) {
            out += pattern[i++];
            continue;
        }
        char buf[16];
        // The width is a minimum: a longer number is printed whole, and even the longest int fits
        // in buf.
        const int n = std::snprintf(buf, sizeof buf, "%0*d", match->width, time.*(match->field));
        out.append(buf, static_cast<size_t>(n));
        i += match->text.size();
    }
    return out;
}

int64_t ToEpochMilliseconds(const LocalDateTime& t) {
    const int64_t months = static_cast<int64_t>(t.month) - 1;
    const int64_t year = t.year + FloorDiv(months, 12);
    // Month 13 gives months 12, hence January of the next year; month 0 gives -1, hence December
    // of the year before.
    const int64_t month = months - FloorDiv(months, 12) * 12 + 1;
    const int64_t days = DaysFromCivil(year, month, 1) + (static_cast<int64_t>(t.day) - 1);
    // Wide enough for any int fields.
    using Wide = __int128;
    const Wide ms = Wide{days} * kMsPerDay + Wide{t.hour} * 3'600'000 + Wide{t.minute} * 60'000 +
                    Wide{t.second} * 1000 + t.millisecond;
    constexpr int64_t lo = std::numeric_limits<int64_t>::min();
    constexpr int64_t hi = std::numeric_limits<int64_t>::max();
    return ms < lo ? lo : ms > hi ? hi : static_cast<int64_t>(ms);
}

LocalDateTime FromEpochMilliseconds(int64_t milliseconds) {
    LocalDateTime out;
    const int64_t day = FloorDiv(milliseconds, kMsPerDay);
    CivilFromDays(day, out);
    int64_t ms = milliseconds - day * kMsPerDay;
    out.hour = static_cast<int>(ms / 3'600'000);
    ms %= 3'600'000;
    out.minute = static_cast<int>(ms / 60'000);
    ms %= 60'000;
    out.second = static_cast<int>(ms / 1000);
    out.millisecond = static_cast<int>(ms % 1000);
    return out;
}

LocalDateTime AddSeconds(const LocalDateTime& time, int64_t seconds) {
    using Wide = __int128;
    // Widened first, since seconds * 1000 alone can overflow an int64.
    const Wide ms = Wide{ToEpochMilliseconds(time)} + Wide{seconds} * 1000;
    constexpr int64_t lo = std::numeric_limits<int64_t>::min();
    constexpr int64_t hi = std::numeric_limits<int64_t>::max();
    return FromEpochMilliseconds(ms < lo ? lo : ms > hi ? hi : static_cast<int64_t>(ms));
}

} // namespace engine
