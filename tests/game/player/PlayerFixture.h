#pragma once

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioWorld.h"
#include "engine/core/Time.h"
#include "game/audio/MakeNoiseZuno.h"
#include "game/camera/CamShake.h"
#include "game/camera/CamSlowMotionDelay.h"
#include "game/camera/CameraFollow.h"
#include "game/level/LevelManagerSimple.h"
#include "game/player/PlayerVoice.h"
#include "game/player/ZunoPlayerController.h"
#include "game/ui/UIManager.h"
#include "tests/game/GameFixture.h"

namespace game::test {

// The player: a kinematic capsule tagged for the volumes, its rig laid out by child index, the
// solvers, and an animator in which every trigger leads to a state of its own ("On" + trigger).
inline const char* kRigPlayer = R"({"name": "ZunoPlayer", "tag": "Player", "components": [
    {"type": "ZunoPlayerController", "fields": {"_playerSetup": {"ref": "#rig"}}},
    {"type": "Animator", "fields": {"controller": {"asset": "Anim/Player"}}},
    {"type": "Rigidbody", "fields": {"isKinematic": true, "useGravity": false}},
    {"type": "CapsuleCollider", "fields": {"center": [0, 0.9, 0], "radius": 0.3, "height": 1.8}},
    {"type": "LookAtIK", "fields": {"target": {"ref": "#look"}, "solver": {"transform": {"ref": "#head"}}}},
    {"type": "AnimationSoundEvents"}],
  "children": [
    {"id": "rig", "name": "Rig", "children": [
        {"name": "Pivot", "children": [{"name": "Helper", "children": [{"name": "Offset"}]}]},
        {"name": "YZ"}, {"id": "look", "name": "LookAt", "transform": {"position": [0, 1.6, 2]}}, {"name": "Enemy"},
        {"name": "Spine", "components": [{"type": "AimIK", "fields": {"target": {"ref": "#aim"}, "solver": {"transform": {"ref": "#head"}}}}],
         "children": [{"id": "aim", "name": "Aim", "transform": {"position": [0, 0, 1]}}]},
        {"name": "Arm", "components": [{"type": "AimIK", "fields": {"target": {"ref": "#aim"}, "solver": {"transform": {"ref": "#head"}}}}]},
        {"name": "Arrow", "children": [{"name": "ArrowOffset"}]}]},
    {"id": "head", "name": "Head", "transform": {"position": [0, 1.6, 0]}}]})";

inline const std::vector<std::string> kTriggers = {"WinTrigger",  "LoseTrigger", "WinRock",   "WinPaper",
                                                   "WinScissors", "LoseRock",    "LosePaper", "Win",
                                                   "Lose",        "Hit",         "Activate"};

inline std::string PlayerController() {
    std::string params = R"({"name": "X", "type": "Float"}, {"name": "Y", "type": "Float"})";
    for (const char* f : {"FallInd", "WinId", "LoseId", "DeathInd", "DefeatedInd"})
        params += R"(, {"name": ")" + std::string(f) + R"(", "type": "Float"})";
    for (const char* b : {"Fall", "Dancing", "Death", "DefeatedHair", "Rock", "Paper", "Scissors"})
        params += R"(, {"name": ")" + std::string(b) + R"(", "type": "Bool"})";
    std::string states = R"({"name": "Idle"})", transitions;
    for (const std::string& t : kTriggers) {
        params += R"(, {"name": ")" + t + R"(", "type": "Trigger"})";
        std::string extra = t == "Hit"        ? R"(, "clip": "Hit")"
                            : t == "Activate" ? R"(, "behaviours": ["PlayerActiveState"])"
                                              : "";
        states += R"(, {"name": "On)" + t + "\"" + extra + "}";
        transitions += std::string(transitions.empty() ? "" : ", ") + R"({"from": "Idle", "to": "On)" + t +
                       R"(", "conditions": [{"parameter": ")" + t + R"(", "mode": "If"}]})";
    }
    // The opponent's hit: a clip whose events reach the controller by name.
    const char* clips = R"([{"name": "Hit", "length": 0.5, "events": [
        {"time": 0.1, "function": "TakeDamage", "argument": 40}, {"time": 0.2, "function": "Slap"},
        {"time": 0.3, "function": "RPSAnimationPlayed"}]}])";
    return R"({"type": "AnimatorController", "fields": {"parameters": [)" + params + R"(], "clips": )" +
           clips + R"(, "layers": [{"states": [)" + states + R"(], "transitions": [)" + transitions + "]}]}}";
}

// A level of one stage whose children the test adds, in a scene with the camera rig.
struct PlayerFixture : GameFixture {
    PlayerFixture() {
        tw.WriteContent("Resources/ZunoPlayer.json", kRigPlayer);
        tw.WriteContent("Assets/Anim/Player.json", PlayerController());
        Build("");
    }

    // Levels built after this is cleared have no player, for events that do not need one.
    bool withPlayer = true;

    // A level of one stage holding the test's objects beside its mark, camera set-up and stage
    // objects; stageEnd is the stage's own end event, a reference or null.
    void Build(const std::string& stageChildren, const std::string& sceneObjects = "",
               const std::string& stageEnd = "null") {
        std::string level =
            R"({"name": "PlayerLevel", "components": [{"type": "LevelManagerSimple", "fields": {
                "hasPlayer": )" +
            std::string(withPlayer ? "true" : "false") +
            R"(, "countDownTimer": 100, "levelStages": [{"ref": "#s0"}]}}],
              "children": [{"id": "s0", "name": "Stage0", "components": [{"type": "StageSetupSimple",
                "fields": {"stageObjects": {"ref": "#o0"}, "eventing": )" +
            stageEnd + R"(}}], "children": [
                {"name": "Mark", "transform": {"position": [0, 1.5, 0]}, "components": [{"type": "PlayerSetup"}]},
                {"name": "Cam", "components": [{"type": "CameraSetup", "fields": {"camSetup": )" +
            kStageCamSetup + R"(}}]},
                {"id": "o0", "name": "Objects0"})" +
            (stageChildren.empty() ? "" : ", " + stageChildren) + "]}]}";
        for (int n : {2, 4, 7})
            tw.WriteContent("Resources/Levels/Level" + std::to_string(n) + ".json", level);
        tw.WriteContent("Scenes/Level.json", R"({"objects": [
            {"name": "GameManager", "components": [{"type": "GameManager"}]},
            )" + SoundObject() + R"(,
            )" + std::string(kCameraRig) + (sceneObjects.empty() ? "" : ", " + sceneObjects) +
                                                 "]}");
    }

    // Starts the level and forgets what the start itself played and called.
    GameManager* Start() {
        GameManager* gm = StartLevel();
        EXPECT_NE(gm, nullptr);
        EXPECT_EQ(tw.log().Count(engine::LogLevel::Error), 0) << tw.log().Text();
        if (!gm || (withPlayer && !Player())) return nullptr;
        ClearSounds();
        ClearPulses();
        Hud()->calls.clear();
        tw.log().Clear();
        return gm;
    }

    // Any object by name, active or not; a missing one fails the test instead of crashing it.
    engine::GameObject* Obj(std::string_view name) {
        for (const auto& go : tw.world().objects())
            if (go && go->name == name) return go.get();
        throw std::runtime_error("no object " + std::string(name));
    }

    // A trigger box of the given tag, 2 units wide, at x on the player's height.
    static std::string Volume(const std::string& name, const std::string& tag, float x,
                              const std::string& components = "") {
        return R"({"id": ")" + name + R"(", "name": ")" + name + R"(", "tag": ")" + tag +
               R"(", "transform": {"position": [)" + std::to_string(x) +
               R"(, 1.5, 0]}, "components": [{"type": "BoxCollider", "fields": {"isTrigger": true, "size": [2, 2, 2]}})" +
               (components.empty() ? "" : ", " + components) + "]}";
    }

    ZunoPlayerController* Player() { return engine::FindObjectOfType<ZunoPlayerController>(); }
    engine::Animator& PlayerAnimator() { return *Player()->GetComponent<engine::Animator>(); }
    MakeNoiseZuno& Noise() { return *engine::FindObjectOfType<MakeNoiseZuno>(); }
    CamSlowMotionDelay& SlowMotion() { return *engine::FindObjectOfType<CamSlowMotionDelay>(); }
    CameraFollow& Camera() { return *engine::FindObjectOfType<CameraFollow>(); }
    // The camera's pitch in the world, in degrees: which setup it took, as the screen shows it.
    float CameraPitch() { return Camera()._camera->transform().eulerAngles().x; }
    PlayerVoice& Voice() { return *engine::FindObjectOfType<PlayerVoice>(); }
    std::vector<std::string> HudCalls(std::string_view prefix) {
        std::vector<std::string> out;
        for (const auto& c : Hud()->calls)
            if (c.rfind(prefix, 0) == 0) out.push_back(c);
        return out;
    }
    int Logged(std::string_view line) {
        int n = 0;
        for (const auto& e : tw.log().entries) n += e.message == line;
        return n;
    }
    const std::vector<engine::AudioPlay>& Plays() { return engine::AudioWorld::For(tw.world()).plays(); }

    // Puts the player somewhere and lets the physics steps see it there (entering, then staying).
    void MovePlayer(engine::Vector3 p, int frames = 2) {
        Player()->transform().SetPosition(p);
        tw.Step(frames);
    }
};

} // namespace game::test
