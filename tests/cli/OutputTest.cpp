// The files a run writes (a recording, a sound file, screenshots): never over the save, and
// a failed write fails the run.

#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>

#include "engine/input/InputScript.h"
#include "engine/testing/StoreFiles.h"
#include "tests/cli/CliFixture.h"

namespace zuno::test {
namespace {

// One temp folder serves every case, and its snapshot is taken once before the loop, so a stray
// write by one case also fails the cases after it. Status 2 marks a refused option, apart from the
// 1 that a failed write gives further down.
TEST(Cli, NoOutputWritesOverTheSaveOrIntoANodeThatIsNotAFile) {
    engine::test::TempDir dir;
    // A player at level 4, and beside the save the ways a path may lead to it or to something
    // that is not a file.
    const fs::path data = SaveWith(dir.path() / "data", R"({"levelInd": 4})");
    // Opening a FIFO for writing normally waits until somebody reads it. Nobody does here, so a
    // run that opened the pipe before checking it would hang.
    ASSERT_EQ(::mkfifo((dir.path() / "pipe").c_str(), 0600), 0);
    fs::create_symlink(data / "prefs.db", dir.path() / "save-link");
    // A hard link is a second name for the same inode. Resolving links in the path cannot reveal
    // that, so the refusal has to come from comparing the files themselves.
    fs::create_hard_link(data / "prefs.db", dir.path() / "save-copy");
    fs::create_directory_symlink(data, dir.path() / "data-link");
    fs::create_directory_symlink(dir.path(), dir.path() / "folder-link");
    dir.Write("replay.json", R"({"events": []})");
    const std::string d = data.string(), in = dir.path().string() + "/";
    // A relative path resolves against the working folder, so these cases need the command to run
    // in the test's own. The detour in the "-wal" case, "x/data/../data/./prefs.db-wal", comes
    // back to "x/data/prefs.db-wal".
    const std::string relative = fs::relative(data, fs::current_path()).string();
    const std::string save = "is one of the save's files in the data folder '" + d + "'";
    struct Case {
        std::string args;
        std::string error;
    } cases[] = {
        {"--audio-out " + d + "/prefs.db", "--audio-out '" + d + "/prefs.db': " + save},
        {"--record-input " + d + "/prefs.db", "--record-input '" + d + "/prefs.db': " + save},
        {"--screenshot 1:" + d + "/prefs.db", "--screenshot '" + d + "/prefs.db': " + save},
        {"--record-input " + relative + "/prefs.db-journal", save},
        {"--audio-out ./" + relative + "/../data/./prefs.db-wal", save},
        {"--record-input " + d + "/prefs.db.corrupt-1", save},
        {"--audio-out " + in + "save-link", save},
        {"--record-input " + in + "save-copy", save},
        {"--screenshot 5:" + in + "data-link/prefs.db-shm", save},
        {"--record-input /dev/null", "--record-input '/dev/null': is a character device, not a regular file"},
        {"--audio-out " + in + "pipe", "--audio-out '" + in + "pipe': is a FIFO, not a regular file"},
        {"--screenshot 9:" + in + "pipe", "--screenshot '" + in + "pipe': is a FIFO, not a regular file"},
        {"--record-input " + in + "folder-link", "is a folder, not a regular file"},
        {"--audio-out " + in + "out --record-input " + in + "folder-link/out",
         "--record-input '" + in + "folder-link/out': is also written by --audio-out '" + in + "out'"},
        {"--replay " + in + "replay.json --record-input " + in + "replay.json", "is the file --replay plays"},
    };
    const auto before = FolderSnapshot(dir.path());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        CliRun r =
            Cli("play --scene Level --frames 5 --content " + kContent + " --data-dir " + d + " " + c.args);
        EXPECT_EQ(r.status, 2) << r.out;
        EXPECT_NE(r.out.find(c.error), std::string::npos) << r.out;
        EXPECT_EQ(FolderSnapshot(dir.path()), before) << "nothing written, replaced or made";
        // A write that renames a finished file over its target would leave a regular file where
        // the pipe or link was.
        EXPECT_TRUE(fs::is_fifo(dir.path() / "pipe"));
        EXPECT_TRUE(fs::is_symlink(dir.path() / "save-link") && fs::is_symlink(dir.path() / "folder-link"));
    }
    // This node lies outside the temp folder, so the snapshots do not cover it.
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
    EXPECT_EQ(SavedRecord(data)["levelInd"], 4);
}

TEST(Cli, AnOutputThroughALinkWritesTheFileTheLinkLeadsTo) {
    engine::test::TempDir dir;
    dir.Write("old.json", "an old recording");
    dir.Write("old.wav", "an old sound");
    fs::create_symlink(dir.path() / "old.json", dir.path() / "rec-link");
    // A relative target is looked up from the link's own folder, not from the working folder, so
    // this leads to old.wav beside the link.
    fs::create_symlink("old.wav", dir.path() / "wav-link");
    // Nothing exists at new.json yet: the run has to create the target, not put a file in place of
    // the link.
    fs::create_symlink(dir.path() / "new.json", dir.path() / "dangling");
    const std::string in = dir.path().string() + "/";
    for (const char* rec : {"rec-link", "dangling"}) {
        SCOPED_TRACE(rec);
        CliRun r = Cli("play --scene Level --frames 30 --content " + kContent + " --data-dir " + in + "data" +
                       " --record-input " + in + rec + " --audio-out " + in + "wav-link");
        ASSERT_EQ(r.status, 0) << r.out;
        EXPECT_TRUE(fs::is_symlink(dir.path() / rec) && fs::is_symlink(dir.path() / "wav-link"))
            << "the links stay links";
        // canonical() follows the link and throws if its target does not exist, so the dangling
        // case gets past here only once new.json has been made.
        std::ifstream file(fs::canonical(dir.path() / rec));
        std::vector<engine::ContentError> errors;
        auto script =
            engine::InputScript::Parse(std::string(std::istreambuf_iterator<char>(file), {}), rec, errors);
        ASSERT_TRUE(script) << "the recording is in the file the link leads to";
        EXPECT_EQ(script->steps.size(), 30u);
        // 31 blocks of 735 are 22785 sound frames, one block more than the 30 frames played. The
        // second pass writes the same file and expects the same count, so old sound must be
        // replaced, not added to.
        EXPECT_EQ(ReadSound(dir.path() / "old.wav").frames(), 31u * 735);
    }
    EXPECT_FALSE(fs::exists(dir.path() / "data/prefs.db-journal"));
}

// Runs under a shell that caps every file the run writes at 64 KiB, as a disk that fills up does:
// a write past it fails (its signal ignored, as a full disk sends none). The save fits in that.
const std::string kFullDisk = "sh -c 'trap \"\" XFSZ; ulimit -f 128; exec \"$0\" \"$@\"'";

// The output has to outgrow the cap or nothing fails. Three seconds of sound at 60 frames a second
// are 180 blocks of 735, so 132300 sound frames, which exceed 65536 bytes even at one byte each.
TEST(Cli, AnOutputThatCannotBeWrittenInFullFailsTheRunAndNamesTheFile) {
    engine::test::TempDir dir;
    const std::string in = dir.path().string() + "/";
    struct Case {
        const char* name;
        std::string args;
        std::string error;
        bool window;
    } cases[] = {
        {"sound", "--seconds 3 --audio-out " + in + "run.wav",
         "The sound file '" + in + "run.wav' could not be written: File too large", false},
        // Five thousand frames' time steps are more than the disk takes.
        {"recording", "--frames 5000 --record-input " + in + "rec.json",
         "cannot write the input recording '" + in + "rec.json': File too large", false},
        {"screenshot", "--frames 60 --window --screenshot 60:" + in + "shot.png",
         in + "shot.png: cannot write the picture: File too large", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Where no window can be opened the picture case is skipped, and the test still passes on
        // the other two.
        if (c.window && !NoWindowsBecause().empty()) continue;
        const std::string run = "play --scene Level --content " + kContent + " --data-dir " + in + c.name;
        // The cap is set in the outer shell and inherited through exec, so it also holds for
        // xvfb-run and what that starts. Mesa's shader cache is off, so it writes no files under
        // the cap.
        CliRun r = Cli(run + " " + c.args, "MESA_SHADER_CACHE_DISABLE=true SDL_AUDIODRIVER=dummy " +
                                               kFullDisk + (c.window ? " xvfb-run -a" : ""));
        EXPECT_EQ(r.status, 1) << r.out;
        EXPECT_NE(r.out.find(c.error), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("Ran "), std::string::npos) << "the run goes on to its end\n" << r.out;
    }
}

} // namespace
} // namespace zuno::test
