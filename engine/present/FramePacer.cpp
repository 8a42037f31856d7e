#include "engine/present/FramePacer.h"

#include <thread>

namespace engine {

FramePacer::Clock::time_point FramePacer::NextDeadline(Clock::time_point previous, Clock::time_point now,
                                                       int framesPerSecond) {
    const auto frame = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(1.0 / (framesPerSecond > 0 ? framesPerSecond : 60)));
    Clock::time_point next = previous + frame;
    // More than a frame behind (a slow frame, a pause): pace from now.
    return next + frame < now || previous == Clock::time_point{} ? now + frame : next;
}

void FramePacer::Wait(int framesPerSecond) {
    Clock::time_point now = Clock::now();
    deadline_ = NextDeadline(deadline_, now, framesPerSecond);
    std::this_thread::sleep_until(deadline_);
}

} // namespace engine
