#pragma once

#include <cstdio>
#include <filesystem>
#include <string>

namespace engine {

// A file the game writes besides its save (a sound file, a picture, an input recording). It is a
// regular file or does not exist yet; a link counts as the file it leads to, which is what gets
// written. A FIFO, a device or a folder is refused: writing one would block the run or reach
// whatever the node stands for.
class OutputFile {
public:
    // Why the path cannot be written as an output ("is a FIFO, not a regular file"), or empty: a
    // regular file, or nothing there yet.
    static std::string Problem(const std::filesystem::path& path);
    // The file the path names once its links are followed, as an absolute path; as far as it
    // could be followed when a link cannot be read.
    static std::filesystem::path Target(const std::filesystem::path& path);
    // Opens the file for writing from its start, emptied; null with the reason. The check is made
    // on the opened file itself, so a path swapped for a FIFO after an earlier check neither
    // blocks nor is written.
    static std::FILE* Open(const std::filesystem::path& path, std::string& error);
};

} // namespace engine
