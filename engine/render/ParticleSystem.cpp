/*
 * Runs a particle system as a list of remaining lifetimes. Playing starts a pass after a drawn
 * delay; each Simulate step ages the live particles, emits new ones through EmitOver and Spawn,
 * and returns true when a run has finished. Delays and lifetimes come from one random stream, so
 * the order of draws decides the results.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/reflect/TypeBuilder.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/RenderWorld.h"

namespace engine {

namespace {
// A zero duration would give EmitOver segments of zero length, and its loop would not advance.
constexpr float kMinDuration = 0.05f;
// EmitOver divides by the interval, and with cycles 0 an interval of 0 would never reach the end
// of the pass.
constexpr float kMinInterval = 1e-4f;
} // namespace

void ParticleSystem::Awake() {
    // Seeded here, before OnEnable may draw a delay; a later replay continues the stream instead
    // of repeating it.
    random_.InitState(randomSeed);
}

void ParticleSystem::OnEnable() {
    RenderWorld::For(gameObject().world()).Add(*this);
    if (main.playOnAwake) PlaySelf();
}

void ParticleSystem::OnDisable() {
    if (RenderWorld* r = RenderWorld::Find(gameObject().world())) r->Remove(*this);
    remaining_.clear();
    playing_ = emitting_ = paused_ = finishPending_ = false;
    time_ = 0;
}

void ParticleSystem::Play(bool withChildren) {
    if (!withChildren) return PlaySelf();
    for (ParticleSystem* ps : GetComponentsInChildren<ParticleSystem>()) ps->PlaySelf();
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
    if (!withChildren) return StopSelf(behavior);
    for (ParticleSystem* ps : GetComponentsInChildren<ParticleSystem>()) ps->StopSelf(behavior);
}

void ParticleSystem::Clear(bool withChildren) {
    if (!withChildren) {
        remaining_.clear();
        return;
    }
    for (ParticleSystem* ps : GetComponentsInChildren<ParticleSystem>()) ps->remaining_.clear();
}

void ParticleSystem::Pause(bool withChildren) {
    auto pause = [](ParticleSystem& ps) {
        if (ps.playing_ || !ps.remaining_.empty()) ps.paused_ = true;
    };
    if (!withChildren) return pause(*this);
    for (ParticleSystem* ps : GetComponentsInChildren<ParticleSystem>()) pause(*ps);
}

void ParticleSystem::PlaySelf() {
    if (!isActiveAndEnabled()) return;
    bool wasPaused = paused_;
    paused_ = false;
    // A paused run resumes and an emitting one is left alone. A run that is only waiting for its
    // last particles starts again, and those particles stay.
    if (playing_ && (emitting_ || wasPaused)) return;
    playing_ = emitting_ = true;
    finishPending_ = false;
    time_ = 0;
    rateCarry_ = 0;
    delayLeft_ = std::max(main.startDelay.Evaluate(random_), 0.0f);
}

void ParticleSystem::StopSelf(ParticleSystemStopBehavior behavior) {
    paused_ = false;
    emitting_ = false;
    if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) remaining_.clear();
    // Simulate would not notice this change by itself, so the flag makes its next call report the
    // finish.
    if (playing_ && remaining_.empty()) {
        playing_ = false;
        finishPending_ = true;
    }
}

void ParticleSystem::Emit(int count) {
    if (isActiveAndEnabled() && count > 0) Spawn(count, 0);
}

void ParticleSystem::Spawn(int count, float age) {
    // Room is measured once: with maxParticles 1000 and 990 alive, at most 10 are added. A
    // particle that age has already used up counts as a try but is not stored.
    int room = std::max(main.maxParticles, 0) - particleCount();
    for (int i = 0; i < std::min(count, room); ++i) {
        float left = main.startLifetime.Evaluate(random_) - age;
        if (left > 0) remaining_.push_back(left);
    }
}

bool ParticleSystem::Simulate(float dt) {
    if (finishPending_) {
        finishPending_ = false;
        return true;
    }
    if (paused_ || (!playing_ && remaining_.empty())) return false;
    float speed = std::isfinite(main.simulationSpeed) ? std::max(main.simulationSpeed, 0.0f) : 1.0f;
    dt = std::isfinite(dt) && dt > 0 ? dt * speed : 0;

    // Old particles age before new ones are made, because Spawn has already taken the new ones'
    // age off.
    for (float& r : remaining_) r -= dt;
    remaining_.erase(std::remove_if(remaining_.begin(), remaining_.end(), [](float r) { return r <= 0; }),
                     remaining_.end());

    if (playing_ && emitting_) {
        float run = dt;
        // A step can end the delay midway: dt 0.1 with 0.03 left to wait emits over 0.07.
        float waited = std::min(run, delayLeft_);
        delayLeft_ -= waited;
        run -= waited;
        if (run > 0) EmitOver(std::max(main.duration, kMinDuration), run);
    }
    if (playing_ && !emitting_ && remaining_.empty()) {
        playing_ = false;
        return true;
    }
    return false;
}

void ParticleSystem::EmitOver(float duration, float run) {
    // Walks the run pass by pass; a particle born part-way through has aged by the rest of the run.
    float done = 0;
    while (done < run && emitting_) {
        float t0 = time_;
        float seg = std::min(run - done, duration - t0);
        float t1 = t0 + seg;
        float ageAtStart = run - done;
        if (emission.enabled) {
            double rate = std::isfinite(emission.rateOverTime) ? std::max(emission.rateOverTime, 0.0f) : 0.0;
            if (rate > 0) {
                // At rate 10 a 0.25 second segment gives 2.5: two particles, born 0.1 and 0.2 in,
                // and 0.5 carried, so the next is born 0.05 into the following segment. Particles
                // beyond the room are dropped, not owed.
                double total = rateCarry_ + rate * seg;
                double n = std::floor(total);
                int room = std::max(main.maxParticles, 0) - particleCount();
                for (double k = 1; k <= n && k <= room; ++k)
                    Spawn(1, ageAtStart - static_cast<float>((k - rateCarry_) / rate));
                rateCarry_ = total - n;
            }
            for (const ParticleBurst& b : emission.bursts) {
                float interval = std::max(b.interval, kMinInterval);
                // Starts one repeat early against rounding, and the test against t0 drops it: t0
                // 1, time 0, interval 0.3 starts at 0.9 and spawns first at 1.2. A repeat exactly
                // at t1 is left for the next segment.
                int first = t0 > b.time ? static_cast<int>(std::ceil((t0 - b.time) / interval)) - 1 : 0;
                for (int i = std::max(first, 0); b.cycles <= 0 || i < b.cycles; ++i) {
                    float at = b.time + static_cast<float>(i) * interval;
                    if (at >= t1 || at >= duration) break;
                    if (at >= t0) Spawn(b.count, ageAtStart - (at - t0));
                }
            }
        }
        time_ = t1;
        done += seg;
        // The tolerance ends the pass when summed float steps land just short of duration, instead
        // of leaving a sliver to walk.
        if (time_ >= duration - duration * 1e-6f) {
            if (main.loop) {
                time_ = 0;
            } else {
                time_ = duration;
                emitting_ = false;
            }
        }
    }
}

void ParticleSystem::RunStopAction() {
    switch (main.stopAction) {
    case ParticleSystemStopAction::None:
        break;
    case ParticleSystemStopAction::Disable:
        gameObject().SetActive(false);
        break;
    case ParticleSystemStopAction::Destroy:
        gameObject().world().Destroy(&gameObject());
        break;
    }
}

// The casts pick the overloads without arguments, which include the children.
void ParticleSystem::Reflect(TypeBuilder<ParticleSystem>& t) {
    t.Field("main", &ParticleSystem::main)
        .Field("emission", &ParticleSystem::emission)
        .Field("randomSeed", &ParticleSystem::randomSeed)
        .Method("Play", static_cast<void (ParticleSystem::*)()>(&ParticleSystem::Play))
        .Method("Stop", static_cast<void (ParticleSystem::*)()>(&ParticleSystem::Stop))
        .Method("Clear", static_cast<void (ParticleSystem::*)()>(&ParticleSystem::Clear))
        .Method("Pause", static_cast<void (ParticleSystem::*)()>(&ParticleSystem::Pause));
}

} // namespace engine
