#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace engine {
class Clock;
class InputScript;
class RecordingClock;
class World;
} // namespace engine

namespace zuno {

// A run's input on file: --replay plays a recorded run back, --record-input keeps what this run
// received, frame by frame, in the input-script format, with each frame's time step (a replay of a
// recording records it again).
class InputTape {
public:
    // Reads the replay and makes the recording's file. False with the reason, naming the file,
    // when one cannot be used.
    bool Open(const std::filesystem::path& replay, const std::filesystem::path& record, std::string& error);
    // The frames the replay's recording ran, each with its time step; 0 when it kept none (a
    // script written by hand, or a recording made before frames kept their steps).
    int64_t recordedFrames() const;
    // The clock the run steps on: `own`, or with `recordedSteps` the replay's frame times (then
    // `dt` a frame once they are used up); passed through a recorder when the run is recorded.
    std::unique_ptr<engine::Clock> MakeClock(std::unique_ptr<engine::Clock> own, bool recordedSteps,
                                             double dt);
    // Before the first frame.
    void Attach(engine::World& world);
    // Once the run is over: writes the recording. False with the reason.
    bool Finish(engine::World& world, std::string& error) const;

    static constexpr uintmax_t kMostReplayBytes = uintmax_t{64} << 20;

private:
    std::shared_ptr<const engine::InputScript> replay_;
    std::filesystem::path record_;
    const engine::RecordingClock* steps_ = nullptr;
};

} // namespace zuno
