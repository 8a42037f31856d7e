#include "engine/present/FramePacer.h"

#include <thread>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

namespace {
// In the page the frame loop waits for the browser's next animation frame (the page's script may
// wake it sooner, as it is hidden, so the game sees the pause); then the page's script gets its
// turn between frames (to keep the save).
// clang-format off
EM_ASYNC_JS(void, WaitForAnimationFrame, (), {
    await new Promise(function(resolve) {
        Module["zunoWake"] = resolve;
        requestAnimationFrame(function() { resolve(); });
    });
    if (Module["zunoAfterFrame"]) Module["zunoAfterFrame"]();
});
// clang-format on
} // namespace
#endif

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
#ifdef __EMSCRIPTEN__
    (void)framesPerSecond;
    WaitForAnimationFrame();
    return;
#endif
    Clock::time_point now = Clock::now();
    deadline_ = NextDeadline(deadline_, now, framesPerSecond);
    std::this_thread::sleep_until(deadline_);
}

} // namespace engine
