#pragma once

#include <chrono>

namespace engine {

// Holds a window's frames to a frame rate by sleeping until each frame's time, never spinning.
// A frame that ran late starts the count afresh instead of rushing the next ones.
class FramePacer {
public:
    using Clock = std::chrono::steady_clock;

    // Sleeps until one frame after the previous call at framesPerSecond (60 when not above 0).
    void Wait(int framesPerSecond);
    // When the frame after one that ended at now is due, given the deadline the previous frame had.
    static Clock::time_point NextDeadline(Clock::time_point previous, Clock::time_point now,
                                          int framesPerSecond);

private:
    Clock::time_point deadline_{};
};

} // namespace engine
