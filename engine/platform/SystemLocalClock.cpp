/*
 * Takes one reading of the system clock and splits it into calendar fields and milliseconds, so
 * the two cannot disagree across a second boundary.
 */
#include "engine/platform/SystemLocalClock.h"

#include <chrono>
#include <ctime>

namespace engine {

LocalDateTime SystemLocalClock::Now() const {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count();
    const std::time_t seconds = static_cast<std::time_t>(ms / 1000);
    std::tm local{};
    localtime_r(&seconds, &local);
    // tm counts years from 1900 and months from 0.
    return {local.tm_year + 1900, local.tm_mon + 1,           local.tm_mday, local.tm_hour, local.tm_min,
            local.tm_sec,         static_cast<int>(ms % 1000)};
}

} // namespace engine
