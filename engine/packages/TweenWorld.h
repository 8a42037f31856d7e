#pragma once

#include <functional>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/World.h"
#include "engine/packages/TweenCore.h"

namespace engine {

// Runs the tweens of one world in its tween phase (after the animators): game-time tweens by the
// scaled frame time, real-time ones (SetUpdate(true)) by the unscaled one. A tween whose target is
// destroyed (or asked to be, this frame) is dropped before it would run again, without callbacks. Callbacks
// run on the frame loop; what they throw is logged and the next tween runs.
class TweenWorld final : public WorldSystem {
public:
    TweenWorld() = default;
    ~TweenWorld() override;
    static TweenWorld& For(World& world);
    // The current world's runner, or null when no tween ever ran there.
    static TweenWorld* Find();

    static constexpr SystemId kId = SystemId::Tweens;
    static constexpr PhaseSet kPhases = PhaseBit(FramePhase::Tweens);
    void Run(FramePhase phase, World& world) override;

    TweenCore& Create(bool sequence);
    // The game object a component sits on, whose destruction ends the component's tweens too.
    static ObjectHandle OwnerOf(const Object& o);
    TweenCore* Get(uint64_t id) const;

    // Moves a fresh top-level tween into a sequence at a time; false (with a warning) when the
    // tween already runs, belongs to a sequence, or is the sequence itself.
    bool Nest(TweenCore& sequence, uint64_t childId, double at);
    void AddCallback(TweenCore& sequence, double at, std::function<void()> callback);

    // With complete: jumps to the end first, running what lies on the way and OnComplete once.
    void Kill(TweenCore& core, bool complete);
    int KillTweensOf(ObjectHandle target, bool complete);
    int KillAll(bool complete);
    int KillWhere(const std::function<bool(const TweenCore&)>& match, bool complete);
    // Top-level tweens and sequences still running.
    size_t activeCount() const;

private:
    void Goto(TweenCore& c, double full);
    void TweenerTo(TweenCore& c, double prevInner, double inner, bool fresh);
    void SequenceTo(TweenCore& c, double prevInner, double inner, bool fresh);
    void Span(TweenCore& seq, double from, double to);
    void Rewind(TweenCore& seq);
    bool Alive(const TweenCore& c) const;
    void MarkKilled(TweenCore& c);
    void Call(const std::function<void()>& f, const char* what);
    void Remove(TweenCore& c);

    std::vector<std::unique_ptr<TweenCore>> tweens_;
    std::unordered_map<uint64_t, TweenCore*> byId_;
    bool silent_ = false;
};

} // namespace engine
