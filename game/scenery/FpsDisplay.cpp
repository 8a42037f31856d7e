#include "game/scenery/FpsDisplay.h"

#include "engine/reflect/TypeBuilder.h"

#include "engine/core/GameObject.h"

#include <cstdio>

#include "engine/core/Time.h"

namespace game {

using namespace engine;

void FpsDisplay::Reflect(TypeBuilder<FpsDisplay>& t) {
    t.Field("updateInterval", &FpsDisplay::updateInterval)
        .Field("accum", &FpsDisplay::accum)
        .Field("frames", &FpsDisplay::frames)
        .Field("timeleft", &FpsDisplay::timeleft)
        .Field("label", &FpsDisplay::label);
}

void FpsDisplay::Start() {
    label = GetComponent<Label>();
    timeleft = updateInterval;
}

void FpsDisplay::Update() {
    Label* text = label.get();
    const float dt = Time::deltaTime();
    // Paused there is no frame time to divide by; the label holds its last rate.
    if (!text || dt <= 0) return;
    timeleft -= dt;
    // The time scale over the scaled frame time is one over the real frame time.
    accum += Time::timeScale() / dt;
    frames += 1;
    if (timeleft > 0) return;
    char line[48];
    std::snprintf(line, sizeof line, "FrameRate = %.2f", static_cast<double>(accum / frames));
    text->text.assign(line); // in the room the last reading left, twice a second

    accum = frames = 0;
    timeleft = updateInterval;
}

} // namespace game
