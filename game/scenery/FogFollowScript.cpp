/*
 * Moves the fog over time: Call starts the Glide coroutine, which blends x and writes it to the
 * level manager reached through the GameManager that Start looked up.
 */
#include "game/scenery/FogFollowScript.h"

#include "engine/reflect/TypeBuilder.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/level/GameManager.h"
#include "game/level/LevelManagerSimple.h"

namespace game {

void FogFollowScript::Reflect(engine::TypeBuilder<FogFollowScript>& t) {
    t.Field("current", &FogFollowScript::current)
        .Field("target", &FogFollowScript::target)
        .Field("_gameManager", &FogFollowScript::_gameManager)
        .Field("x", &FogFollowScript::x)
        .Method("Call", &FogFollowScript::Call);
}

void FogFollowScript::Start() {
    _gameManager = engine::FindObjectOfType<GameManager>();
}

void FogFollowScript::Call() {
    StartCoroutine(Glide());
}

engine::Routine FogFollowScript::Glide() {
    float t = 0;
    // The step that passes 1 still lands on target; the glide ends on the next frame.
    while (t <= 1) {
        // At 0.4 per second t needs 2.5 s to reach 1; a 0.02 s frame adds 0.008.
        t += 0.4f * engine::Time::deltaTime();
        // Both ends are read anew each frame, so changing target during a glide bends the rest of
        // it. From 10 to 20, t = 0.5 gives 15.
        x = current + (target - current) * std::min(t, 1.0f);
        if (GameManager* gm = _gameManager.get())
            if (LevelManagerSimple* lm = gm->_levelManager.get()) lm->fogOffset = x;
        co_await engine::NextFrame{};
    }
}

} // namespace game
