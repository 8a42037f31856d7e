/*
 * Checks, before a run starts, that the files its options name can be written and do not clash.
 * PlayPathProblems resolves the data folder and gathers the outputs; OutputProblems follows each
 * path to its target and compares that with the save, the replay and the outputs before it.
 * Problems come back as lines of text, and nothing is kept between calls.
 */
#include "cli/OutputPaths.h"

#include <system_error>

#include "engine/platform/DataDir.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/OutputFile.h"

namespace zuno {

namespace fs = std::filesystem;
using engine::OutputFile;

std::vector<OutputPath> OutputsOf(const PlayOptions& o) {
    std::vector<OutputPath> out;
    if (!o.audioOut.empty()) out.push_back({"--audio-out", o.audioOut});
    if (!o.recordInput.empty()) out.push_back({"--record-input", o.recordInput});
    for (const ScreenshotRequest& s : o.screenshots) out.push_back({"--screenshot", s.path});
    return out;
}

namespace {
// Two names for one file: the same path once links are followed, or one file under two names (a
// hard link, a bind mount).
bool SameFile(const fs::path& a, const fs::path& b) {
    // equivalent fails when the files do not exist, which counts as different here; comparing the
    // paths first covers two outputs not made yet.
    std::error_code ec;
    return a == b || fs::equivalent(a, b, ec);
}

// Whether target (links followed) is one of the save's files, or would be made as one.
bool IsSaveFile(const fs::path& target, const fs::path& dataDir) {
    const fs::path folder = OutputFile::Target(dataDir);
    // The name alone decides here, so a store file that does not exist yet is caught too; the loop
    // below finds existing ones reached by another name.
    if (target.parent_path() == folder && engine::KeyValueStore::IsStoreFileName(target.filename().string()))
        return true;
    // A data folder that cannot be listed, or is not there yet, ends the loop through ec and not
    // by an exception.
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (engine::KeyValueStore::IsStoreFileName(it->path().filename().string()) &&
            SameFile(it->path(), target))
            return true;
    return false;
}
} // namespace

std::vector<std::string> OutputProblems(const std::vector<OutputPath>& outputs, const fs::path& dataDir,
                                        const fs::path& replay) {
    std::vector<std::string> problems;
    std::vector<fs::path> targets;
    const fs::path replayed = replay.empty() ? fs::path() : OutputFile::Target(replay);
    for (const OutputPath& o : outputs) {
        const std::string named = std::string(o.option) + " '" + o.path.string() + "': ";
        const fs::path target = OutputFile::Target(o.path);
        // Each later test runs only while problem is empty, so an output gets one line at most,
        // for the first thing found.
        std::string problem = OutputFile::Problem(target);
        if (problem.empty() && IsSaveFile(target, dataDir))
            problem = "is one of the save's files in the data folder '" + dataDir.string() +
                      "'; a run never writes over the save";
        if (problem.empty() && !replayed.empty() && SameFile(target, replayed))
            problem = "is the file --replay plays";
        // With --audio-out and --screenshot both naming a.wav, the second output finds targets[0]
        // equal and is reported as also written by --audio-out.
        for (size_t i = 0; problem.empty() && i < targets.size(); ++i)
            if (SameFile(target, targets[i]))
                problem = std::string("is also written by ") + outputs[i].option + " '" +
                          outputs[i].path.string() + "'";
        // Added even when the output has a problem, to keep targets[i] in step with outputs[i].
        targets.push_back(target);
        if (!problem.empty()) problems.push_back(named + problem);
    }
    return problems;
}

std::vector<std::string> PlayPathProblems(const PlayOptions& o) {
    const fs::path dataDir = engine::ResolveDataDir(o.dataDir);
    std::vector<std::string> problems;
    // A bad data folder does not end the checks, so the user sees every problem at once.
    if (std::string problem = engine::DataDirProblem(dataDir); !problem.empty()) problems.push_back(problem);
    for (std::string& problem : OutputProblems(OutputsOf(o), dataDir, o.replay))
        problems.push_back(std::move(problem));
    return problems;
}

} // namespace zuno
