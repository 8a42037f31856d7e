#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"

namespace game {

// Drives the demo scene: blinks a lamp from a routine, spins it every frame and ends the show
// with a delayed call, so a headless run shows objects, routines and delayed calls at work.
class DemoDirector : public engine::Component {
public:
    int rounds = 3;
    float interval = 0.5f;
    float spinSpeed = 90;
    engine::Ref<engine::GameObject> lamp;

    void Start() override;
    void Update() override;
    void OnApplicationQuit() override;
    void Finish();

    static void Reflect(engine::TypeBuilder<DemoDirector>& t);

private:
    engine::Routine Blink();
    int blinks_ = 0;
};

} // namespace game
