#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

// Supplies the real time that passed since the previous frame.
class Clock {
public:
    virtual ~Clock() = default;
    virtual double FrameSeconds() = 0;
};

class SystemClock : public Clock {
public:
    double FrameSeconds() override;

private:
    bool started_ = false;
    std::chrono::steady_clock::time_point last_;
};

// A fixed frame time: tests and headless runs, so a run is the same every time.
class FixedClock : public Clock {
public:
    explicit FixedClock(double dt = 1.0 / 60.0) : dt(dt) {}
    double FrameSeconds() override { return dt; }
    double dt;
};

// The frame times of a recorded run, one a frame in their order, so that its replay steps the frames
// it stepped; then `after` each frame once they are used up.
class ReplayClock : public Clock {
public:
    ReplayClock(std::vector<double> steps, double after) : steps_(std::move(steps)), after_(after) {}
    double FrameSeconds() override { return next_ < steps_.size() ? steps_[next_++] : after_; }

private:
    std::vector<double> steps_;
    size_t next_ = 0;
    double after_;
};

// Hands on another clock's frame times and keeps each one, so that a run's recording can say how
// long its frames were.
class RecordingClock : public Clock {
public:
    explicit RecordingClock(std::unique_ptr<Clock> source) : source_(std::move(source)) {}
    double FrameSeconds() override { return steps_.emplace_back(source_->FrameSeconds()); }
    const std::vector<double>& steps() const { return steps_; }

private:
    std::unique_ptr<Clock> source_;
    std::vector<double> steps_;
};

struct TimeState {
    double time = 0;         // game time, scaled
    double unscaledTime = 0; // frame time without the scale, capped
    double realtime = 0;     // real time since start-up, uncapped
    double fixedTime = 0;
    double fixedAccumulator = 0;
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    float fixedDeltaTime = 0.02f;
    float timeScale = 1;
    float maximumDeltaTime = 1.0f / 3.0f;
    int64_t frameCount = 0;
    int64_t fixedStepCount = 0;
    bool inFixedStep = false;
};

// Time of the current world, as game code reads it.
class Time {
public:
    static float deltaTime();
    static float unscaledDeltaTime();
    static float time();
    static double timeAsDouble();
    static float unscaledTime();
    static float realtimeSinceStartup();
    static float fixedDeltaTime();
    static float fixedTime();
    static float timeScale();
    // Negative and non-finite scales are refused, as a frame cannot run backwards.
    static void SetTimeScale(float scale);
    static void SetFixedDeltaTime(float dt);
    static int64_t frameCount();
    static bool inFixedTimeStep();
};

} // namespace engine
