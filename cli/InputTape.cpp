#include "cli/InputTape.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/World.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputWorld.h"
#include "engine/platform/OutputFile.h"
#include "engine/reflect/ReadContext.h"
#include "engine/render/Screen.h"

namespace zuno {

namespace fs = std::filesystem;
using namespace engine;

namespace {
// The result is read from the error text, so the caller must pass it in empty. The size is checked
// before any bytes are loaded, and a file of exactly the limit is accepted.
bool ReadText(const fs::path& file, std::string& text, std::string& error) {
    std::error_code ec;
    fs::file_status st = fs::status(file, ec);
    if (!fs::exists(st)) {
        error = "no such file";
    } else if (!fs::is_regular_file(st)) {
        error = "is not a regular file";
    } else if (fs::file_size(file, ec) > InputTape::kMostReplayBytes) {
        error = "is larger than 64 MiB";
    } else {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        if (in.bad() || !in.is_open()) error = std::string("cannot be read: ") + std::strerror(errno);
        text = bytes.str();
    }
    return error.empty();
}

// Through a new file beside it, renamed over it, so a run that stops half-way leaves the last whole
// recording. A link is followed and its target replaced, not the link; the new file is made afresh
// (never through a link or over a FIFO someone left with its name) and takes the old one's mode.
bool WriteText(const fs::path& file, const std::string& text, std::string& error) {
    auto fail = [&](const std::string& why) {
        error = "cannot write the input recording '" + file.string() + "': " + why;
        return false;
    };
    const fs::path target = OutputFile::Target(file);
    if (std::string problem = OutputFile::Problem(target); !problem.empty()) return fail(problem);
    std::string part = target.string() + ".part-XXXXXX";
    const int fd = ::mkstemp(part.data());
    if (fd < 0) return fail(std::strerror(errno));
    struct stat st;
    mode_t mode = 0666;
    if (::stat(target.c_str(), &st) == 0) {
        mode = st.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode &= ~mask;
    }
    std::FILE* f = ::fdopen(fd, "wb");
    bool ok = f && ::fchmod(fd, mode) == 0 && std::fwrite(text.data(), 1, text.size(), f) == text.size() &&
              std::fflush(f) == 0;
    int why = ok ? 0 : errno;
    if ((f ? std::fclose(f) : ::close(fd)) != 0 && ok) {
        ok = false;
        why = errno;
    }
    std::error_code ec;
    if (ok) fs::rename(part, target, ec);
    if (!ok || ec) {
        fs::remove(part, ec);
        return fail(why ? std::strerror(why) : ec.message());
    }
    return true;
}
} // namespace

bool InputTape::Open(const fs::path& replay, const fs::path& record, std::string& error) {
    // The replay is fully in memory before the recording is created, so both may name the same
    // file.
    if (!replay.empty()) {
        std::string text, why;
        if (!ReadText(replay, text, why)) {
            error = "cannot replay '" + replay.string() + "': " + why;
            return false;
        }
        std::vector<ContentError> errors;
        auto script = InputScript::Parse(text, replay.string(), errors);
        if (!script) {
            error = "cannot replay '" + replay.string() + "'";
            for (const ContentError& e : errors) error += "\n  " + e.ToString();
            return false;
        }
        replay_ = std::move(script);
    }
    if (!record.empty()) {
        // Written at once, so a folder that cannot take it is known before the run.
        if (!WriteText(record, InputScript().ToJson(), error)) return false;
        record_ = record;
    }
    return true;
}

int64_t InputTape::recordedFrames() const {
    return replay_ ? static_cast<int64_t>(replay_->steps.size()) : 0;
}

std::unique_ptr<Clock> InputTape::MakeClock(std::unique_ptr<Clock> own, bool recordedSteps, double dt) {
    if (recordedSteps && replay_) own = std::make_unique<ReplayClock>(replay_->steps, dt);
    if (record_.empty()) return own;
    auto recorder = std::make_unique<RecordingClock>(std::move(own));
    steps_ = recorder.get();
    return recorder;
}

namespace {
Vector2 ScreenSize() {
    return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}
} // namespace

void InputTape::Attach(World& world) {
    if (!record_.empty()) InputWorld::For(world).StartRecording();
    // Pointer positions are pixels of the screen they were recorded on: a window's size, say,
    // and a headless replay is on the phone-sized screen.
    if (replay_)
        InputWorld::For(world).Replay(std::make_shared<InputScript>(replay_->FittedTo(ScreenSize())));
}

bool InputTape::Finish(World& world, std::string& error) const {
    if (record_.empty()) return true;
    InputScript recorded = InputWorld::For(world).recording();
    recorded.screen = ScreenSize();
    if (steps_) recorded.steps = steps_->steps();
    return WriteText(record_, recorded.ToJson(), error);
}

} // namespace zuno
