#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TypeIdentity.h"

namespace game {

// Slow motion: owns the game-wide time scale while it runs.
class CamSlowMotionDelay : public engine::Component {
public:
    void StartSlowMotionDelay(float duration) { Record("StartSlowMotionDelay", duration); }
    void SlowMotionEffect(float duration) { Record("SlowMotionEffect", duration); }
    void EndMotionEffect() { calls.emplace_back("EndMotionEffect"); }

    // Every call, by name with its duration, for tests and transcripts.
    std::vector<std::string> calls;

    static void Reflect(engine::TypeBuilder<CamSlowMotionDelay>& t);

private:
    void Record(const char* name, float duration);
};

} // namespace game
