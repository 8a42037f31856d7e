#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Random.h"
#include "engine/core/TypeIdentity.h"
#include "engine/render/ParticleEmissionModule.h"
#include "engine/render/ParticleMainModule.h"

namespace engine {

enum class ParticleSystemStopBehavior { StopEmittingAndClear, StopEmitting };

// Particles kept as counts with lifetimes: a system emits over passes of `main.duration` seconds
// (after the start delay), each particle lives for a start lifetime drawn from its own seeded
// stream, and everything runs in game time at the end of the frame, the same on every run.
// A system plays while it emits or has live particles; when both are over it finishes and runs its
// stop action. Enabling it plays it when playOnAwake is set; disabling it stops and clears it.
//   {"type": "ParticleSystem", "fields": {"main": {"duration": 1, "loop": false, "startLifetime": [0.5, 1]},
//    "emission": {"rateOverTime": 0, "bursts": [{"time": 0, "count": 20}]}}}
class ParticleSystem : public Component {
public:
    ParticleMainModule main;
    ParticleEmissionModule emission;
    int randomSeed = 0;

    // With children, the systems below this object follow as well.
    void Play() { Play(true); }
    void Play(bool withChildren);
    void Stop() { Stop(true); }
    void Stop(bool withChildren,
              ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
    void Clear() { Clear(true); }
    void Clear(bool withChildren);
    void Pause() { Pause(true); }
    void Pause(bool withChildren);
    // Adds particles at once, playing or not.
    void Emit(int count);

    bool isPlaying() const { return playing_ && !paused_; }
    bool isEmitting() const { return playing_ && emitting_ && !paused_; }
    bool isPaused() const { return paused_; }
    bool isStopped() const { return !playing_ && !paused_; }
    int particleCount() const { return static_cast<int>(remaining_.size()); }
    // The lifetime left of each live particle, for a viewer to draw them.
    const std::vector<float>& particleTimesLeft() const { return remaining_; }
    // Live particles, or more to come.
    bool IsAlive() const { return !remaining_.empty() || isEmitting(); }
    // Seconds into the current pass.
    float time() const { return time_; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // One step of dt seconds; true when the system finished in it. Called by the render world.
    bool Simulate(float dt);
    void RunStopAction();

    static void Reflect(TypeBuilder<ParticleSystem>& t);

private:
    void PlaySelf();
    void StopSelf(ParticleSystemStopBehavior behavior);
    void EmitOver(float duration, float run);
    void Spawn(int count, float age);

    std::vector<float> remaining_; // lifetime left of each live particle
    Random::Stream random_;
    float time_ = 0;
    float delayLeft_ = 0;
    double rateCarry_ = 0; // the part of a particle the steady rate owes from earlier steps
    bool playing_ = false;
    bool emitting_ = false;
    bool paused_ = false;
    bool finishPending_ = false;

private:
    friend class RenderWorld;
    int32_t renderSlot_ = -1; // place in the render world's list of its kind
};

} // namespace engine
