#pragma once

#include <gtest/gtest.h>

#include <array>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "engine/audio/SoundFile.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/testing/StoreFiles.h"
#include "engine/testing/TestWorld.h"

// What the command-line tool's tests share: running it and reading what it printed and saved.
namespace zuno::test {

namespace fs = std::filesystem;
using engine::test::FolderSnapshot;

struct CliRun {
    int status;
    std::string out;
};

// A shell command's status and output (stdout; stderr too where the command sends it there).
inline CliRun Shell(const std::string& cmd) {
    FILE* p = popen(cmd.c_str(), "r");
    CliRun r{-1, ""};
    if (!p) return r;
    std::array<char, 4096> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
    int st = pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

// env: variable settings for the run ("HOME=/tmp/x"), put before the command. The run has no display
// (so it is headless) unless env names one.
inline CliRun Cli(const std::string& args, const std::string& env = "") {
    return Shell("env -u DISPLAY -u WAYLAND_DISPLAY " + env + " " + ZUNO_CLI_PATH + " " + args + " 2>&1");
}

inline const std::string kContent = std::string(ZUNO_SOURCE_DIR) + "/content";

// A store holding {"a": 1, "b": "two"}, changed by some SQL the game itself would never run.
inline void WriteStore(const fs::path& dir, const std::string& sql) {
    {
        auto store = engine::KeyValueStore::Open(dir);
        store->SetInt("a", 1);
        store->SetString("b", "two");
        ASSERT_TRUE(store->Save().ok);
    }
    ASSERT_EQ(engine::test::RunSql(dir / "prefs.db", sql), "") << sql;
}

// The lines, in this order, that a run must print.
inline void ExpectInOrder(const std::string& out, std::initializer_list<const char*> lines) {
    size_t at = 0;
    for (const char* line : lines) {
        size_t found = out.find(line, at);
        ASSERT_NE(found, std::string::npos) << "missing, or out of order: " << line << "\n" << out;
        at = found;
    }
}

// The command line tool running with its output on a pipe.
class Running {
public:
    // Headless, unless launcher starts the game (xvfb-run with its options, say): then on the display
    // it gives.
    explicit Running(const std::vector<std::string>& args, std::vector<std::string> launcher = {}) {
        const bool window = !launcher.empty();
        std::vector<char*> argv;
        for (auto& a : launcher) argv.push_back(a.data());
        std::string path = ZUNO_CLI_PATH;
        argv.push_back(path.data());
        std::vector<std::string> copy = args;
        for (auto& a : copy) argv.push_back(a.data());
        argv.push_back(nullptr);
        int fds[2];
        if (pipe(fds) != 0) return;
        pid = fork();
        if (pid == 0) {
            dup2(fds[1], 1);
            dup2(fds[1], 2);
            close(fds[0]);
            close(fds[1]);
            // The signals arrive as a desktop session sends them, whatever the test runner set.
            for (int sig : {SIGTERM, SIGINT, SIGHUP}) std::signal(sig, SIG_DFL);
            if (!window) {
                unsetenv("DISPLAY");
                unsetenv("WAYLAND_DISPLAY");
            }
            sigset_t none;
            sigemptyset(&none);
            sigprocmask(SIG_SETMASK, &none, nullptr);
            execvp(argv[0], argv.data());
            _exit(127);
        }
        close(fds[1]);
        out = fds[0];
    }
    ~Running() {
        if (out >= 0) close(out);
        if (pid > 0 && waitpid(pid, nullptr, WNOHANG) == 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }

    // Reads until the output holds text (for "", until it ends); false after a minute without it.
    bool ReadUntil(const std::string& text) {
        for (int idle = 0; idle < 600;) {
            if (!text.empty() && output.find(text) != std::string::npos) return true;
            pollfd p{out, POLLIN, 0};
            if (poll(&p, 1, 100) == 0) {
                ++idle;
                continue;
            }
            char buf[4096];
            const ssize_t n = read(out, buf, sizeof buf);
            if (n <= 0) return text.empty();
            output.append(buf, static_cast<size_t>(n));
        }
        return false;
    }
    // The exit status; a run that does not end is killed.
    int Wait() {
        if (!ReadUntil("")) kill(pid, SIGKILL);
        int status = 0;
        if (waitpid(pid, &status, 0) != pid) return -1;
        pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    pid_t pid = -1;
    int out = -1;
    std::string output;
};

// The saved player record of a data folder.
inline engine::Json SavedRecord(const fs::path& dir) {
    return engine::Json::parse(
        engine::Json::parse(Cli("prefs --data-dir " + dir.string()).out)["GameDatas"].get<std::string>());
}

// The state hash a run's last line gives, or empty.
inline std::string StateHashOf(const std::string& out) {
    size_t at = out.find("state hash ");
    return at == std::string::npos ? std::string() : out.substr(at + 11, 16);
}

// A sound file decoded: a WAV the run wrote, or a shipped clip.
engine::PcmBuffer ReadSound(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    auto pcm = engine::SoundFile::Decode(bytes, error);
    EXPECT_TRUE(pcm) << file << ": " << error;
    return pcm ? *pcm : engine::PcmBuffer{};
}

// A save folder whose player record is `record`.
inline fs::path SaveWith(const fs::path& dir, const std::string& record) {
    auto store = engine::KeyValueStore::Open(dir);
    store->SetString("GameDatas", record);
    EXPECT_TRUE(store->Save().ok);
    return dir;
}

// Why the windowed runs cannot be tried here, or empty when they can. The sanitizer build leaves
// them out: Mesa's software GL is slow under it and its own allocations read as leaks.
inline std::string NoWindowsBecause() {
#if defined(__SANITIZE_ADDRESS__)
    return "the sanitizer build runs no window";
#else
    if (std::system("command -v xvfb-run >/dev/null") != 0) return "no xvfb-run (./zuno installs xvfb)";
    return "";
#endif
}

} // namespace zuno::test
