/*
 * Runs three things side by side from Start: a routine that toggles the lamp, a per-frame spin,
 * and a delayed call that reports the count.
 */
#include "game/app/DemoDirector.h"
#include "engine/reflect/TypeBuilder.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace game {

using namespace engine;

void DemoDirector::Reflect(TypeBuilder<DemoDirector>& t) {
    t.Field("rounds", &DemoDirector::rounds)
        .Field("interval", &DemoDirector::interval)
        .Field("spinSpeed", &DemoDirector::spinSpeed)
        .Field("lamp", &DemoDirector::lamp)
        .Method("Finish", &DemoDirector::Finish);
}

void DemoDirector::Start() {
    Log::Info("Demo: " + std::to_string(rounds) + " rounds, lucky number " +
              std::to_string(Random::Range(1, 100)));
    StartCoroutine(Blink());
    // With 3 rounds of 0.5 the call comes after 3.1 seconds, against six waits adding up to 3. The
    // text must match the name given in Reflect.
    Invoke("Finish", static_cast<float>(rounds) * interval * 2 + 0.1f);
}

void DemoDirector::Update() {
    // Scaling by frame time keeps the speed steady: 90 over a 0.02 second frame turns 1.8.
    if (GameObject* l = lamp.get()) l->transform().Rotate(Vector3(0, spinSpeed * Time::deltaTime(), 0));
}

Routine DemoDirector::Blink() {
    // Two toggles make a round, so the lamp ends as it began.
    for (int i = 0; i < rounds * 2; ++i) {
        co_await Seconds{interval};
        if (GameObject* l = lamp.get()) {
            l->SetActive(!l->activeSelf());
            ++blinks_;
            Log::Info(std::string("Demo: lamp ") + (l->activeSelf() ? "on" : "off"));
        }
    }
}

void DemoDirector::Finish() {
    Log::Info("Demo: finished after " + std::to_string(blinks_) + " blinks");
}

void DemoDirector::OnApplicationQuit() {
    Log::Info("Demo: quit");
}

} // namespace game
