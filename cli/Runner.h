#pragma once

#include <filesystem>
#include <string>

namespace zuno {

struct PlayOptions {
    std::string scene;
    int frames = -1;
    double seconds = -1;
    double dt = 1.0 / 60.0;
    int seed = 1;
    std::string dataDir;
    std::filesystem::path content;
    bool strict = false;
    bool autoplay = false; // a bot presses the duel's option buttons
    int level = 0;         // a level of the level order to start at; 0: the saved one
};

// Runs the game headless and prints the engine log with frame and game-time prefixes.
int Play(const PlayOptions& options);
// Loads every scene, template and asset of a content folder; prints each error.
int Check(const std::filesystem::path& content);
// Prints the key-value store as JSON, reading only; exits non-zero when the store is damaged or
// cannot be read, with the reasons on stderr.
int Prefs(const std::string& dataDir);

std::filesystem::path DefaultContentFolder();
void RegisterAllTypes();

} // namespace zuno
