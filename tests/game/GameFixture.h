#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/FixedLocalClock.h"
#include "engine/platform/HeadlessHaptics.h"
#include "engine/platform/Platform.h"
#include "engine/testing/TestWorld.h"
#include "game/GameTypes.h"
#include "game/data/ZunoPrefab.h"
#include "game/level/GameManager.h"

namespace game::test {

// The level scene's sound object: effect n of the table plays the clip "Sfx<n>" (n from 1 to 99,
// one clip each), music entry n the clip "Music<n>" (n from 0 to 3), so that what the engine
// records playing tells which effect or music it was.
std::string SoundObject();

// The follow camera's rig in the shape its Setup expects, its camera the main one and the shake's
// node; the holder also carries the slow motion.
inline const char* kCameraRig =
    R"({"name": "CameraRig", "components": [{"type": "CameraFollow"}, {"type": "CamSlowMotionDelay"}],
    "children": [
        {"name": "InputOffset", "children": [{"name": "Follow", "children": [{"name": "Smoothed", "children": [
            {"name": "Sway", "children": [{"name": "Camera", "tag": "MainCamera", "components": [{"type": "Camera"}, {"type": "CamShake"}]}]}]}]}]},
        {"name": "LookAt"},
        {"name": "Orbit", "children": [{"name": "OrbitOffset"}]}]})";

// The stages' camera: 3 above and 6 behind the player, looking down a little.
inline const char* kStageCamSetup =
    R"({"camDamp": 1, "camHeight": 3, "camDistance": 6, "camRotationX": 15, "changeNormalCamFOV": true, "normalCamFOV": 60})";

// A level scene on small content of its own: a configuration, the root object template, and
// levels whose countdown and stage count the test chooses.
struct GameFixture : ::testing::Test {
    engine::test::TestWorld tw{0.02};
    engine::FixedLocalClock* clock = nullptr;

    GameFixture() {
        RegisterGameTypes();
        engine::Platform::Reset();
        engine::Platform::SetStore(engine::KeyValueStore::OpenInMemory());
        auto c = std::make_unique<engine::FixedLocalClock>(engine::LocalDateTime{2026, 12, 23, 7, 5, 9, 0});
        clock = c.get();
        engine::Platform::SetLocalClock(std::move(c));
        GameManager::ResetShared();
        WriteConfig("[4, 7, 2]", 2);
        WriteRoot();
        for (int n : {2, 4, 7}) WriteLevel(n, 2, 6);
        tw.WriteContent("Resources/CollectGoldFX.json", R"({"name": "CollectGoldFX"})");
        tw.WriteContent("Resources/BloodParticle.json", R"({"name": "BloodParticle"})");
        tw.WriteContent(
            "Resources/AudioSource.json",
            R"({"name": "AudioSource", "components": [{"type": "AudioSource", "fields": {"playOnAwake": false}}]})");
        tw.WriteContent("Resources/ZunoPlayer.json",
                        R"({"name": "ZunoPlayer", "components": [{"type": "ZunoPlayerController"}]})");
        tw.WriteContent("Assets/Data/GameDatas.json", R"({"type": "GameDatas", "fields": {}})");
        WriteSoundClips();
        WriteScene("Level", "");
    }
    ~GameFixture() override { engine::Platform::Reset(); }

    void WriteConfig(const std::string& levelOrder, int minRandom) {
        tw.WriteContent("Config/GameConfig.json",
                        R"({"type": "GameConfig", "fields": {"levelOrder": )" + levelOrder +
                            R"(, "minRandomLevelStart": )" + std::to_string(minRandom) +
                            R"(, "dynamicConfig": {"startCoinCount": 100, "startGemCount": 5,
            "LevelCompletedCC": 50, "LevelCompletedGC": 3}}})");
    }
    void WriteRoot() {
        tw.WriteContent("Resources/ZunoPrefab.json", R"({"name": "ZunoPrefab", "components": [
            {"type": "ZunoPrefab", "fields": {"gameData": {"asset": "Data/GameDatas"}, "gameConfig": {"asset": "Config/GameConfig"}, "gameUI": {"ref": "#ui"}}},
            {"type": "StartOperations", "fields": {"gameData": {"asset": "Data/GameDatas"}, "gameConfig": {"asset": "Config/GameConfig"}}},
            {"type": "VibrationController"}],
            "children": [{"id": "ui", "name": "GameUI", "active": false, "components": [{"type": "UIManager"}]}]})");
    }
    // Level n with its stages; each stage has a player mark, a camera set-up and stage objects.
    void WriteLevel(int n, int stages, float countdown, bool hasPlayer = true,
                    const std::string& extra = "") {
        std::string refs, children;
        for (int i = 0; i < stages; ++i) {
            std::string s = std::to_string(i);
            refs += (i ? ", " : "") + std::string(R"({"ref": "#s)") + s + "\"}";
            children +=
                (i ? ", " : "") + std::string(R"({"id": "s)") + s + R"(", "name": "Stage)" + s +
                R"(", "components": [{"type": "StageSetupSimple", "fields": {"musicType": )" +
                std::to_string(i + 1) + R"(, "stageObjects": {"ref": "#o)" + s + R"("}}}],
                "children": [{"name": "Mark)" +
                s + R"(", "transform": {"position": [)" + std::to_string(i * 10) +
                R"(, 1.5, 0]}, "components": [{"type": "PlayerSetup", "fields": {"dontUsePlayerPosition": true}}]},
                             {"name": "Cam", "components": [{"type": "CameraSetup", "fields": {"camSetup": )" +
                kStageCamSetup + R"(}}]},
                             {"id": "o)" +
                s + R"(", "name": "Objects)" + s + "\"}]}";
        }
        tw.WriteContent("Resources/Levels/Level" + std::to_string(n) + ".json",
                        R"({"name": "Level)" + std::to_string(n) +
                            R"(", "components": [{"type": "LevelManagerSimple", "fields": {
                "hasPlayer": )" +
                            (hasPlayer ? "true" : "false") + R"(, "countDownTimer": )" +
                            std::to_string(countdown) + R"(, "levelStages": [)" + refs + "]}}]" + extra +
                            R"(, "children": [)" + children + "]}");
    }
    void WriteScene(const std::string& name, const std::string& gameManagerFields) {
        tw.WriteContent("Scenes/" + name + ".json", R"({"objects": [
            {"name": "GameManager", "components": [{"type": "GameManager", "fields": {)" +
                                                        gameManagerFields + R"(}}]},
            )" + SoundObject() + R"(,
            )" + std::string(kCameraRig) + "]}");
    }
    void WriteSoundClips();
    // Loads the level scene and runs its first frame, where the level starts.
    GameManager* StartLevel(const std::string& scene = "Level") {
        EXPECT_TRUE(tw.LoadScene(scene)) << tw.log().Text();
        tw.Step();
        return engine::FindObjectOfType<GameManager>();
    }
    ZunoPrefab* Root() { return engine::FindObjectOfType<ZunoPrefab>(); }
    GameDatas& Data() { return *Root()->gameData; }
    UIManager* Hud();
    int Count(const std::string& call);

    // The effects that started on the sound player's sources, by id, in order.
    std::vector<int> SoundIds();
    // The music clips that started, by name.
    std::vector<std::string> MusicClips();
    void ClearSounds();
    engine::HeadlessHaptics& HapticsService();
    void ClearPulses() { HapticsService().Clear(); }
    // The haptics felt, readable in a failure: "kind 4", "pulse 0.75 0.2", "1 0.5 for 1 s".
    std::vector<std::string> Pulses();
};

// The duels of the shipped level order: levels 1-3, 6-8 and 10-13 (the level files 1-3 and 6-12).
// Levels 4 and 5 are the dance and the arena; the arena comes back at level 9.
inline constexpr int kShippedDuels[] = {1, 2, 3, 6, 7, 8, 10, 11, 12, 13};

inline const std::string kFallPulse = "pulse 0.75 0.2";
inline const std::string kDeathPulse = "1 0.5 for 1 s";

} // namespace game::test
