/*
 * Measures real time between frames and gives static access to the current World's TimeState.
 * Getters look the world up on each call through T(), so they follow whichever world is current.
 * During a fixed step, deltaTime, time and timeAsDouble switch to the fixed clock. The setters log
 * an error and keep the old value on bad input.
 */
#include "engine/core/Time.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

double SystemClock::FrameSeconds() {
    auto now = std::chrono::steady_clock::now();
    // The first call has no earlier reading to subtract, so it only records the start and reports
    // 0.
    if (!started_) {
        started_ = true;
        last_ = now;
        return 0;
    }
    double dt = std::chrono::duration<double>(now - last_).count();
    last_ = now;
    return dt;
}

namespace {
const TimeState& T() {
    return World::Current().time();
}
} // namespace

float Time::deltaTime() {
    return T().inFixedStep ? T().fixedDeltaTime : T().deltaTime;
}
float Time::unscaledDeltaTime() {
    return T().unscaledDeltaTime;
}
float Time::time() {
    return static_cast<float>(T().inFixedStep ? T().fixedTime : T().time);
}
double Time::timeAsDouble() {
    return T().inFixedStep ? T().fixedTime : T().time;
}
float Time::unscaledTime() {
    return static_cast<float>(T().unscaledTime);
}
float Time::realtimeSinceStartup() {
    return static_cast<float>(T().realtime);
}
float Time::fixedDeltaTime() {
    return T().fixedDeltaTime;
}
float Time::fixedTime() {
    return static_cast<float>(T().fixedTime);
}
float Time::timeScale() {
    return T().timeScale;
}
int64_t Time::frameCount() {
    return T().frameCount;
}
bool Time::inFixedTimeStep() {
    return T().inFixedStep;
}

void Time::SetTimeScale(float scale) {
    // The isfinite test is needed for NaN, which would pass scale < 0; a scale of 0 is accepted.
    if (!std::isfinite(scale) || scale < 0) {
        Log::Error("Time scale must be a finite number of at least 0");
        return;
    }
    World::Current().mutableTime().timeScale = scale;
}

void Time::SetFixedDeltaTime(float dt) {
    if (!std::isfinite(dt) || dt < 0.0001f) {
        Log::Error("Fixed time step must be at least 0.0001 s");
        return;
    }
    World::Current().mutableTime().fixedDeltaTime = dt;
}

} // namespace engine
