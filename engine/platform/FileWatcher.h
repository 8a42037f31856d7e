#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace engine {

// The files of a folder tree that were added, changed or removed, found by comparing each file's
// modification time and size with the last look. It polls rather than asking the system to tell
// (inotify): a look over the content folder costs a fraction of a millisecond, it sees an
// editor's save-by-rename and a folder made later without re-arming anything, and it works
// wherever std::filesystem does. Hidden files and folders and editors' backup files (~, #...#)
// are passed over: saving a level must not count its swap file.
class FileWatcher {
public:
    using Clock = std::chrono::steady_clock;
    // Four looks a second: a save shows in the window well within one.
    static constexpr std::chrono::milliseconds kInterval{250};

    // Takes the first look.
    explicit FileWatcher(std::filesystem::path root, Clock::time_point now = Clock::now());

    // The files, relative to the folder with '/' between names and sorted, that differ from the
    // last look; empty without looking until kInterval has passed since it.
    std::vector<std::string> Poll(Clock::time_point now = Clock::now());

private:
    struct Stamp {
        std::filesystem::file_time_type time;
        uintmax_t size = 0;
        bool operator==(const Stamp&) const = default;
    };
    std::map<std::string, Stamp> Look() const;

    std::filesystem::path root_;
    std::map<std::string, Stamp> files_;
    Clock::time_point last_;
};

} // namespace engine
