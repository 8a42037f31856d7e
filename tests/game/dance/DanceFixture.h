#pragma once

#include "tests/game/GameFixture.h"

#include "engine/input/InputSimulator.h"
#include "engine/ui/Image.h"
#include "game/dance/Relationship.h"
#include "game/dance/SwipeController.h"

namespace game::test {

// A dance level: the couple with its dancers at x = -3 and 3 (a starting distance of 6), the
// meter allowing 2 more, the heart on the HUD, a finish line 20 units ahead and the camera's still
// pose riding on the couple, 5 above and 12 behind; the dance's HUD hides the duel's parts.
struct DanceFixture : GameFixture {
    engine::InputSimulator input{tw.world()};

    DanceFixture() {
        tw.WriteContent("Resources/Levels/Level4.json", R"({"name": "Dance",
            "components": [
              {"type": "LevelManagerSimple", "fields": {"countDownTimer": 100, "levelStages": [{"ref": "#s0"}]}},
              {"type": "Dancer.Relationship", "fields": {"maxRelationshipScore": 100, "turnOffDistance": 2,
                "relationshipReduceAmount": 10, "relationshipIncreaseAmount": 5,
                "reduceTimerTriggerLimit": 1, "unitTimerLimit": 0.5}}],
            "children": [
              {"id": "s0", "name": "Stage0", "components": [{"type": "StageSetupSimple"}], "children": [
                {"name": "CamMark", "components": [{"type": "CameraSetup", "fields": {"camSetup":
                  {"camDamp": 4, "stillCam": {"ref": "#cam"}, "stillCamFOV": 50}}}]},
                {"name": "Finish", "transform": {"position": [0, 1, 20]}, "components": [
                  {"type": "BoxCollider", "fields": {"isTrigger": true, "size": [14, 4, 1]}},
                  {"type": "DanceFinishLine"},
                  {"type": "EventingScript", "fields": {"eventing": {"endStage": true}}}]}]},
              {"name": "Couple", "components": [
                {"type": "ZunoInput.SwipeController", "fields": {"leftDancer": {"ref": "#l"}, "rightDancer": {"ref": "#r"}}},
                {"type": "Rigidbody", "fields": {"isKinematic": true}},
                {"type": "BoxCollider", "fields": {"size": [4, 2, 1]}}],
               "children": [{"id": "l", "name": "Left", "transform": {"position": [-3, 0, 0]}},
                            {"id": "r", "name": "Right", "transform": {"position": [3, 0, 0]}},
                            {"id": "cam", "name": "DanceCam", "transform": {"position": [0, 5, -12], "rotation": [15, 0, 0]}}]},
              {"name": "Heart", "components": [{"type": "Image", "fields": {"type": "Filled", "fillAmount": 1}}]},
              {"name": "DanceHud", "components": [{"type": "Dancer.DanceHud"}], "children": [{"name": "Gauge"}]}]})");
    }

    // Starts the level and runs one more frame, by which the meter has taken its starting distance.
    void StartDance() {
        ASSERT_TRUE(StartLevel());
        tw.Step();
        ASSERT_TRUE(Swipe() && Meter());
    }
    ZunoInput::SwipeController* Swipe() { return tw.Find<ZunoInput::SwipeController>(); }
    Dancer::Relationship* Meter() { return tw.Find<Dancer::Relationship>(); }
    float LeftX() { return Swipe()->leftDancer->position().x; }
    float RightX() { return Swipe()->rightDancer->position().x; }
    float HeartFill() { return tw.Find("Heart")->GetComponent<engine::Image>()->fillAmount(); }
    bool PlayerInput() { return engine::FindObjectOfType<GameManager>()->_playerInput; }
    // Sets the dancers symmetrically at this distance.
    void Spread(float distance) {
        auto* s = Swipe();
        s->leftDancer->SetPosition({-distance / 2, 0, 0});
        s->rightDancer->SetPosition({distance / 2, 0, 0});
    }
};

} // namespace game::test
