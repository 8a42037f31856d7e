#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "cli/Runner.h"

namespace zuno {

// A file a run writes besides the save, with the option that named it.
struct OutputPath {
    const char* option;
    std::filesystem::path path;
};

// The sound file, the recording and the screenshots a run's options name.
std::vector<OutputPath> OutputsOf(const PlayOptions& options);

// Checked before anything runs, one line each ("--record-input '/dev/null': is a character device,
// not a regular file"); empty when every output can be written. An output is a regular file or not
// there yet (a link counts as the file it leads to); it is never one of the save's files in the
// data folder, nor the replay, nor another output, however its path is spelt (relative, "..",
// links, a second hard link).
std::vector<std::string> OutputProblems(const std::vector<OutputPath>& outputs,
                                        const std::filesystem::path& dataDir,
                                        const std::filesystem::path& replay);

// What is wrong with the files a run's options name, one line each: the data folder (not a
// folder), then each output as above. Empty when the run can start.
std::vector<std::string> PlayPathProblems(const PlayOptions& options);

} // namespace zuno
