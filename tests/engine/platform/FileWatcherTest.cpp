/*
 * Checks which paths a polled folder watcher reports after edits on a real temporary folder. The
 * clock is passed in as an argument, so the tests step through intervals by arithmetic and do not
 * sleep. The order matters: the watcher is built first and remembers what is there, then the edit
 * is made, then a poll compares.
 */
#include "engine/platform/FileWatcher.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "engine/testing/TestWorld.h"

namespace {

using namespace engine;
namespace fs = std::filesystem;
using Strings = std::vector<std::string>;

// A folder of two levels and a sound, and what an edit of it is seen as at the next look.
TEST(FileWatcher, SeesWhatWasAddedChangedOrRemovedAndNothingElse) {
    struct Case {
        const char* name;
        std::function<void(const test::TempDir&)> edit;
        // Compared with its order: paths come sorted, not in order of the edits, as the case that
        // removes Scenes/B.json before adding Audio/hit.wav shows.
        Strings seen;
    } cases[] = {
        {"nothing", [](const test::TempDir&) {}, {}},
        {"a longer file",
         [](const test::TempDir& d) { d.Write("Scenes/A.json", "{\"objects\": [1]}"); },
         {"Scenes/A.json"}},
        {"the same size, written later",
         [](const test::TempDir& d) {
             d.Write("Scenes/A.json", "{\"objects\": []}");
             // The rewrite has the same length, so the time is the one thing that can give it
             // away. It is pushed five seconds on because two quick writes may get the same
             // timestamp.
             fs::last_write_time(d.path() / "Scenes/A.json",
                                 fs::last_write_time(d.path() / "Scenes/A.json") + std::chrono::seconds(5));
         },
         {"Scenes/A.json"}},
        {"a file in a new folder",
         [](const test::TempDir& d) { d.Write("Resources/Levels/L1.json", "{}"); },
         {"Resources/Levels/L1.json"}},
        {"a removed file and an added one",
         [](const test::TempDir& d) {
             fs::remove(d.path() / "Scenes/B.json");
             d.Write("Audio/hit.wav", "RIFF");
         },
         {"Audio/hit.wav", "Scenes/B.json"}},
        {"a save by rename over the file",
         [](const test::TempDir& d) {
             d.Write("Scenes/A.json.new", "{\"objects\": [2]}");
             // Both steps happen between two polls, so the temporary name is gone by the next look
             // and must not be reported.
             fs::rename(d.path() / "Scenes/A.json.new", d.path() / "Scenes/A.json");
         },
         {"Scenes/A.json"}},
        {"an editor's swap, backup and lock files, and a hidden folder",
         [](const test::TempDir& d) {
             d.Write("Scenes/.A.json.swp", "x");
             d.Write("Scenes/A.json~", "x");
             d.Write("Scenes/#A.json#", "x");
             d.Write(".git/index", "x");
         },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        dir.Write("Scenes/A.json", "{\"objects\": []}");
        dir.Write("Scenes/B.json", "{\"objects\": []}");
        const auto start = FileWatcher::Clock::now();
        // Built after the starting files and before the edit: those files are the baseline and are
        // not reported as new.
        FileWatcher watcher(dir.path(), start);
        c.edit(dir);
        EXPECT_EQ(watcher.Poll(start + FileWatcher::kInterval), c.seen);
        EXPECT_EQ(watcher.Poll(start + 2 * FileWatcher::kInterval), Strings{}) << "each change is told once";
    }
}

TEST(FileWatcher, LooksNoMoreOftenThanItsInterval) {
    test::TempDir dir;
    const auto start = FileWatcher::Clock::now();
    FileWatcher watcher(dir.path(), start);
    dir.Write("Config/project.json", "{}");
    // Too early to look, so the answer is empty. The change must not be lost by that: the poll at
    // the full interval still finds it.
    EXPECT_EQ(watcher.Poll(start + FileWatcher::kInterval / 2), Strings{});
    EXPECT_EQ(watcher.Poll(start + FileWatcher::kInterval), Strings{"Config/project.json"});
}

TEST(FileWatcher, AFolderThatIsNotThereHasNoFilesUntilItIs) {
    test::TempDir dir;
    const auto start = FileWatcher::Clock::now();
    // The watched folder does not exist yet, which must count as empty and not as an error.
    FileWatcher watcher(dir.path() / "content", start);
    EXPECT_EQ(watcher.Poll(start + FileWatcher::kInterval), Strings{});
    dir.Write("content/Scenes/A.json", "{}");
    // The path is relative to the watched folder, so the content part is left out.
    EXPECT_EQ(watcher.Poll(start + 2 * FileWatcher::kInterval), Strings{"Scenes/A.json"});
}

} // namespace
