/*
 * Turns the command line into one call of Play, Check or Prefs and returns that call's result as
 * the exit code. The validators refuse bad values during the parse, before a command starts: an
 * empty string accepts the value, any other text is the error shown. The parse writes straight
 * into the variables bound to the options. What cannot be bound that way, such as the window mode,
 * the screenshots and whether --dt was given at all, is worked out afterwards in main.
 */
#include <CLI/CLI.hpp>

#include <cmath>
#include <cstdlib>
#include <iostream>
#include <limits>
#include <optional>

#include "cli/Runner.h"
#include "engine/core/NumberText.h"

namespace {
// CLI11's number checks let "nan" through: it compares false with every bound.
const CLI::Validator kFinite(
    [](std::string& s) {
        char* end = nullptr;
        double v = std::strtod(s.c_str(), &end);
        // An end pointer still at the start means no number was read. Trailing characters pass
        // here; the Within check that follows this one on the same options refuses them.
        return end != s.c_str() && std::isfinite(v) ? std::string() : "expected a finite number, got " + s;
    },
    "FINITE");
// A number from least to most (or at least least), refused in words: CLI11's own range checks print
// their limits in full ("not in range 0.000000 to 179769313486231570814527..."). A whole number
// is one an int holds.
enum class Kind { Number, Whole };
// The range text serves both as the validator's description in the help and as part of the
// refusal. The lambda copies its bounds and text, since it outlives this call.
CLI::Validator Within(Kind kind, double least, std::optional<double> most = std::nullopt) {
    const std::string range =
        most ? "from " + engine::NumberText(least, 15) + " to " + engine::NumberText(*most, 15)
             : "at least " + engine::NumberText(least, 15);
    return CLI::Validator(
        [=](std::string& s) {
            const bool whole = kind == Kind::Whole;
            char* end = nullptr;
            const double v = std::strtod(s.c_str(), &end);
            // The whole text must be a number: "12x" stops strtod at the x, and "2.5" differs from
            // its floor. NaN has to be refused here, because both comparisons below would be false
            // for it.
            if (end == s.c_str() || *end != '\0' || std::isnan(v) || (whole && v != std::floor(v)))
                return std::string(whole ? "expected a whole number" : "expected a number") + ", got " + s;
            // Both bounds are inclusive, so --dt accepts exactly 1.0.
            if (v < least || (most && v > *most)) return "must be " + range + ", got " + s;
            // A double holds the largest int exactly, so 2147483647 passes and 2147483648 is
            // refused.
            constexpr double kMostInt = std::numeric_limits<int>::max();
            if (whole && v > kMostInt)
                return "must be at most " + engine::NumberText(kMostInt, 15) + ", got " + s;
            return std::string();
        },
        range);
}

// An empty value would quietly stand for the default (the real save folder, say).
const CLI::Validator
    kNotEmpty([](std::string& s) { return s.empty() ? std::string("must not be empty") : ""; }, "");

// "FRAME:PATH", FRAME a frame number from 1.
bool ParseScreenshot(const std::string& s, zuno::ScreenshotRequest& out) {
    // Only the first colon separates, so the path may contain more: "12:C:/a.png" gives frame 12
    // and path "C:/a.png". A colon at either end with nothing beyond it is refused.
    auto colon = s.find(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 == s.size()) return false;
    char* end = nullptr;
    long long frame = std::strtoll(s.c_str(), &end, 10);
    // The number must end right at the colon, which refuses "12x:a.png". out is written only after
    // every check has passed.
    if (end != s.c_str() + colon || frame < 1) return false;
    out = {frame, s.substr(colon + 1)};
    return true;
}

const CLI::Validator kScreenshot(
    [](std::string& s) {
        // The result is thrown away here; main parses the same text again once the command line is
        // accepted.
        zuno::ScreenshotRequest r;
        return ParseScreenshot(s, r) ? std::string() : "expected FRAME:PATH with FRAME from 1, got " + s;
    },
    "FRAME:PATH");
const CLI::Validator kLocalTime(
    [](std::string& s) {
        return zuno::ParseLocalTime(s) ? std::string()
                                       : "expected a date and time as YYYYMMDDhhmmss, got " + s;
    },
    "YYYYMMDDhhmmss");
} // namespace

int main(int argc, char** argv) {
    CLI::App app{"zuno: the game"};
    // Exactly one subcommand must be named.
    app.require_subcommand(1);

    zuno::PlayOptions play;
    auto* playCmd =
        app.add_subcommand("play", "run the game from a scene, in a window when there is a display");
    playCmd
        ->add_option("--scene", play.scene, "scene to start from (default: the start scene of the content)")
        ->check(kNotEmpty);
    auto* framesOpt = playCmd->add_option("--frames", play.frames, "number of frames to run")
                          ->check(Within(Kind::Whole, 0));
    // --seconds has no upper bound, so Within alone would let infinity through; kFinite stops it.
    playCmd->add_option("--seconds", play.seconds, "seconds of real (frame) time to run")
        ->check(kFinite)
        ->check(Within(Kind::Number, 0))
        ->excludes(framesOpt);
    // The option pointer is kept because its count, not the value, later tells whether --dt was
    // given.
    auto* dtOpt = playCmd->add_option("--dt", play.dt, "fixed frame time in seconds")
                      ->check(kFinite)
                      ->check(Within(Kind::Number, 0.0001, 1.0));
    auto* seedOpt =
        playCmd->add_option("--seed", play.seed, "seed of the random numbers (and of new user ids)");
    playCmd
        ->add_option("--data-dir", play.dataDir,
                     "folder of the save (default: $ZUNO_DATA_DIR or ~/.local/share/zuno)")
        ->check(kNotEmpty);
    playCmd->add_option("--content", play.content, "content folder")->check(kNotEmpty);
    playCmd->add_flag("--strict", play.strict, "exit non-zero when an error was logged");
    auto* autoplayOpt =
        playCmd->add_flag("--autoplay", play.autoplay,
                          "a bot plays and reports: it waits out the splash and presses play in the menu, "
                          "presses the duel's first open option button, dances on a dance level, steers the "
                          "player in the bomb arena, fires at the nearest target on the shooting range, and "
                          "answers the level-end panels and the pause menu");
    playCmd->add_option("--audio-out", play.audioOut, "write the run's mixed sound to a WAV file")
        ->check(kNotEmpty);
    playCmd->add_flag("--speakers", play.speakers, "play the sound on the audio device");
    playCmd
        ->add_option("--record-input", play.recordInput,
                     "write the input the run received, frame by frame with each frame's time step, as an "
                     "input script")
        ->check(kNotEmpty);
    playCmd
        ->add_option(
            "--replay", play.replay,
            "play an input script (a recorded run) as the player's input; a recording runs on its own "
            "frame steps and length unless --frames, --seconds or --dt is given")
        ->check(kNotEmpty);
    bool headless = false, windowed = false;
    auto* headlessOpt =
        playCmd->add_flag("--headless", headless, "run without a window, printing the log only");
    playCmd->add_flag("--window", windowed, "insist on a window: fail when none can be opened")
        ->excludes(headlessOpt);
    // Gathered as text, checked one by one during the parse, and turned into requests after it.
    std::vector<std::string> screenshots;
    playCmd
        ->add_option("--screenshot", screenshots,
                     "write a PNG of the window at frame FRAME (from 1) to PATH; may be repeated")
        ->check(kScreenshot)
        ->excludes(headlessOpt);
    // 0 is refused because in PlayOptions it stands for the saved level, which is what leaving the
    // option out gives.
    playCmd
        ->add_option("--level", play.level,
                     "play this level of the level order (from 1), leaving the saved progress as it is")
        ->check(Within(Kind::Whole, 1));

    playCmd
        ->add_option("--levels", play.levels,
                     "with --autoplay: play on from level to level until this many levels have ended")
        ->check(Within(Kind::Whole, 1))
        ->needs(autoplayOpt);
    std::string now;
    playCmd
        ->add_option("--now", now, "pin the local clock (login stamps, notification times) to YYYYMMDDhhmmss")
        ->check(kLocalTime);
    playCmd->add_flag("--internet", play.internet,
                      "check the network for the connectivity notice (otherwise the run is offline)");

    std::string checkDir;
    auto* checkCmd = app.add_subcommand("check", "report every error in a content folder");
    checkCmd->add_option("content", checkDir, "content folder (default: content/)")->check(kNotEmpty);

    std::string prefsDir;
    auto* prefsCmd = app.add_subcommand("prefs", "print the saved key-value store as JSON (reads only)");
    prefsCmd->add_option("--data-dir", prefsDir, "folder of the save")->check(kNotEmpty);

    // On a parse error, and also for --help, this macro prints the message and returns from main
    // with CLI11's exit code.
    CLI11_PARSE(app, argc, argv);

    try {
        if (*playCmd) {
            if (play.content.empty()) play.content = zuno::DefaultContentFolder();
            // Counting occurrences sees a --dt or --seed that repeats the default value: "--seed
            // 1" still makes a seeded run, though play.seed is 1 either way.
            play.dtGiven = dtOpt->count() > 0;
            play.seedGiven = seedOpt->count() > 0;
            // The two flags exclude each other, so at most one is true here; with neither, Auto
            // decides by the display.
            play.window = headless   ? zuno::WindowMode::Headless
                          : windowed ? zuno::WindowMode::Window
                                     : zuno::WindowMode::Auto;
            // With no --now the text stays empty and play.now holds no value, which means the real
            // clock.
            if (!now.empty()) play.now = zuno::ParseLocalTime(now);
            // The return value can be ignored, since kScreenshot has already accepted each string
            // through this same function.
            for (const std::string& s : screenshots) ParseScreenshot(s, play.screenshots.emplace_back());
            return zuno::Play(play);
        }
        if (*checkCmd)
            return zuno::Check(checkDir.empty() ? zuno::DefaultContentFolder()
                                                : std::filesystem::path(checkDir));
        if (*prefsCmd) return zuno::Prefs(prefsDir);
    } catch (const std::exception& e) {
        std::cerr << "zuno: " << e.what() << "\n";
        return 1;
    }
    // Not reached after a successful parse, which requires one of the three subcommands; it gives
    // main a defined result all the same.
    return 2;
}
