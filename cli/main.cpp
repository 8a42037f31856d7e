#include <CLI/CLI.hpp>

#include <cmath>
#include <cstdlib>
#include <iostream>

#include "cli/Runner.h"

namespace {
// CLI11's number checks let "nan" through: it compares false with every bound.
const CLI::Validator kFinite(
    [](std::string& s) {
        char* end = nullptr;
        double v = std::strtod(s.c_str(), &end);
        return end != s.c_str() && std::isfinite(v) ? std::string() : "expected a finite number, got " + s;
    },
    "FINITE");
// An empty value would quietly stand for the default (the real save folder, say).
const CLI::Validator
    kNotEmpty([](std::string& s) { return s.empty() ? std::string("must not be empty") : ""; }, "");
} // namespace

int main(int argc, char** argv) {
    CLI::App app{"zuno: the game, headless"};
    app.require_subcommand(1);

    zuno::PlayOptions play;
    auto* playCmd = app.add_subcommand("play", "run the game headless from a scene");
    playCmd
        ->add_option("--scene", play.scene, "scene to start from (default: the start scene of the content)")
        ->check(kNotEmpty);
    auto* framesOpt = playCmd->add_option("--frames", play.frames, "number of frames to run")
                          ->check(CLI::NonNegativeNumber);
    playCmd->add_option("--seconds", play.seconds, "seconds of real (frame) time to run")
        ->check(kFinite)
        ->check(CLI::NonNegativeNumber)
        ->excludes(framesOpt);
    playCmd->add_option("--dt", play.dt, "fixed frame time in seconds")
        ->check(kFinite)
        ->check(CLI::Range(0.0001, 1.0));
    playCmd->add_option("--seed", play.seed, "seed of the random numbers");
    playCmd
        ->add_option("--data-dir", play.dataDir,
                     "folder of the save (default: $ZUNO_DATA_DIR or ~/.local/share/zuno)")
        ->check(kNotEmpty);
    playCmd->add_option("--content", play.content, "content folder")->check(kNotEmpty);
    playCmd->add_flag("--strict", play.strict, "exit non-zero when an error was logged");
    playCmd
        ->add_option("--level", play.level,
                     "start at this level of the level order, leaving the saved progress as it is")
        ->check(CLI::PositiveNumber);
    playCmd->add_flag("--autoplay", play.autoplay,
                      "a bot presses the first option button it can when the duel's options are shown");

    std::string checkDir;
    auto* checkCmd = app.add_subcommand("check", "report every error in a content folder");
    checkCmd->add_option("content", checkDir, "content folder (default: content/)")->check(kNotEmpty);

    std::string prefsDir;
    auto* prefsCmd = app.add_subcommand("prefs", "print the saved key-value store as JSON (reads only)");
    prefsCmd->add_option("--data-dir", prefsDir, "folder of the save")->check(kNotEmpty);

    CLI11_PARSE(app, argc, argv);

    try {
        if (*playCmd) {
            if (play.content.empty()) play.content = zuno::DefaultContentFolder();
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
    return 2;
}
