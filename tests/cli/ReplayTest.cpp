// `zuno play --record-input` and `--replay`: a recorded run plays back to the same state.

#include <gtest/gtest.h>

#include <fstream>

#include "engine/input/InputScript.h"
#include "engine/testing/StoreFiles.h"
#include "tests/cli/CliFixture.h"

namespace zuno::test {
namespace {

TEST(Cli, ARecordedRunReplaysToTheSameStateHash) {
    engine::test::TempDir dir;
    // A click on the middle option button, its release stamped by time, and a touch.
    dir.Write("clicks.json", R"({"events": [
        {"frame": 64, "action": "MoveMouse", "position": [540, 300]},
        {"frame": 65, "action": "PressMouse"},
        {"time": 1.15, "action": "ReleaseMouse"},
        {"frame": 90, "action": "BeginTouch", "finger": 0, "position": [200, 310.5]},
        {"frame": 93, "action": "EndTouch", "finger": 0}
    ]})");
    const std::string play = "play --scene Level --content " + kContent + " --data-dir ";
    const fs::path rec = dir.path() / "rec.json", again = dir.path() / "again.json";
    CliRun played = Cli(play + (dir.path() / "a").string() + " --frames 240 --replay " +
                        (dir.path() / "clicks.json").string() + " --record-input " + rec.string());
    ASSERT_EQ(played.status, 0) << played.out;
    // A recording runs as many frames as it recorded; a script that keeps no steps, 600.
    CliRun replayed = Cli(play + (dir.path() / "b").string() + " --replay " + rec.string() +
                          " --record-input " + again.string());
    EXPECT_NE(Cli(play + (dir.path() / "c").string() + " --replay " + (dir.path() / "clicks.json").string())
                  .out.find("Ran 600 frames"),
              std::string::npos);
    ASSERT_EQ(replayed.status, 0) << replayed.out;
    EXPECT_FALSE(StateHashOf(played.out).empty()) << played.out;
    EXPECT_NE(played.out.find("Karateka  Selected"), std::string::npos) << "the click pressed the button";
    EXPECT_EQ(StateHashOf(replayed.out), StateHashOf(played.out));
    EXPECT_EQ(replayed.out, played.out);

    std::ifstream r(rec), g(again);
    std::string recorded((std::istreambuf_iterator<char>(r)), {});
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(g)), {}), recorded) << "a replay records itself";
    std::vector<engine::ContentError> errors;
    auto script = engine::InputScript::Parse(recorded, rec.string(), errors);
    ASSERT_TRUE(script) << recorded;
    std::vector<int> frames;
    for (const auto& e : script->events) frames.push_back(e.frame);
    // Frame 0 is the run's first; the release at 1.15 s falls in frame 69 (1.15 s after its start).
    EXPECT_EQ(frames, (std::vector<int>{64, 65, 69, 90, 93})) << recorded;
    EXPECT_EQ(script->events[3].position, (engine::Vector2{200, 310.5f}));
}

TEST(Cli, SettingsChangedInThePauseMenuSurviveARestart) {
    engine::test::TempDir dir;
    // On the phone-sized screen: the pause button, the music slider dragged off its left end, the
    // sound slider pressed at its middle, the haptics toggle, then the resume button.
    auto click = [](int frame, int x, int y) {
        return "{\"frame\": " + std::to_string(frame) + ", \"action\": \"MoveMouse\", \"position\": [" +
               std::to_string(x) + ", " + std::to_string(y) + "]}, {\"frame\": " + std::to_string(frame + 1) +
               ", \"action\": \"PressMouse\"}, {\"frame\": " + std::to_string(frame + 2) +
               ", \"action\": \"ReleaseMouse\"}";
    };
    dir.Write("settings.json", "{\"events\": [" + click(10, 985, 1715) + ", " +
                                   R"({"frame": 20, "action": "MoveMouse", "position": [480, 1210]},
        {"frame": 21, "action": "PressMouse"}, {"frame": 22, "action": "MoveMouse", "position": [300, 1210]},
        {"frame": 23, "action": "ReleaseMouse"}, )" +
                                   click(30, 710, 1060) + ", " + click(40, 905, 910) + ", " +
                                   click(50, 400, 530) + "]}");
    const fs::path data = dir.path() / "data";
    const std::string play =
        "play --scene Level --strict --content " + kContent + " --data-dir " + data.string();
    ASSERT_EQ(Cli(play + " --frames 60 --replay " + (dir.path() / "settings.json").string()).status, 0);
    for (int run = 0; run < 2; ++run) {
        engine::Json save = SavedRecord(data);
        EXPECT_EQ(save["music"], false) << run;
        EXPECT_EQ(save["musicVolume"], 0.0) << run;
        EXPECT_EQ(save["soundOn"], true) << run;
        EXPECT_EQ(save["soundFXVolume"], 0.5) << run;
        EXPECT_EQ(save["haptic"], false) << run;
        ASSERT_EQ(Cli(play + " --frames 10").status, 0);
    }
}

} // namespace
} // namespace zuno::test
