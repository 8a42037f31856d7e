#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/LocalClock.h"

namespace zuno {

// Auto: a window when a display is there, else headless.
enum class WindowMode { Auto, Headless, Window };

struct ScreenshotRequest {
    int64_t frame = 0;
    std::filesystem::path path;
};

struct PlayOptions {
    std::string scene;
    int frames = -1;
    double seconds = -1;
    double dt = 1.0 / 60.0;
    bool dtGiven = false; // a window runs on the real clock unless --dt, --frames or --seconds is given
    int seed = 1;
    bool seedGiven = false; // a seeded run also draws its user ids from the seed, so that it repeats
    std::string dataDir;
    std::filesystem::path content;
    bool strict = false;
    bool autoplay = false;             // a bot presses the duel's option buttons
    std::filesystem::path audioOut;    // a WAV file of the run's mixed sound
    bool speakers = false;             // the sound on the audio device too
    std::filesystem::path recordInput; // the input the run received, as an input script
    std::filesystem::path replay;      // an input script played as the player's input
    WindowMode window = WindowMode::Auto;
    std::vector<ScreenshotRequest> screenshots;
    int level = 0;  // a level of the level order to start at; 0: the saved one
    int levels = 0; // with autoplay: stop once this many levels have ended; 0 for no limit
    std::optional<engine::LocalDateTime> now; // the local clock pinned here; the real one when none
    bool internet = false;                    // check the network (runs repeat only without it)
};

// "YYYYMMDDhhmmss", a real date and time.
std::optional<engine::LocalDateTime> ParseLocalTime(const std::string& text);

// The exit of a run whose display went away under its window (the game saved and quit).
constexpr int kDisplayLostExit = 3;

// Runs the game, in a window or headless, and prints the engine log with frame and game-time
// prefixes.
int Play(const PlayOptions& options);
// Loads every scene, template and asset of a content folder; prints each error.
int Check(const std::filesystem::path& content);
// Prints the key-value store as JSON, reading only; exits non-zero when the store is damaged or
// cannot be read, with the reasons on stderr.
int Prefs(const std::string& dataDir);

std::filesystem::path DefaultContentFolder();
void RegisterAllTypes();

} // namespace zuno
