#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace engine {

// The phases of one frame, in the order World::Step runs them (kFrameOrder says what each runs).
enum class FramePhase : uint8_t {
    FixedStep,    // per fixed step, after FixedUpdate: the physics step and its callbacks
    Input,        // this frame's input events and scripts
    Update,       // pending Start calls, then Update
    Routines,     // routines whose wait is over
    DelayedCalls, // delayed calls that are due
    Navigation,   // nav agents move toward their destinations
    Animation,    // animators and timelines, with their events
    Tweens,       // tweens and sequences, with their callbacks
    LateUpdate,   // LateUpdate
    EndOfFrame,   // particles and sounds settle, then destroys
    SceneSwitch,  // scene loads asked for this frame
    Present,      // the window draws the frame and mixes its sound
    Count
};
constexpr size_t kPhaseCount = static_cast<size_t>(FramePhase::Count);

// Every engine system, in the order systems that share a phase run in it. A system's place is
// fixed here, whatever the scene enables first.
enum class SystemId : uint8_t {
    Physics,
    Input,
    Navigation,
    Animation,
    Tweens,
    Audio,
    Render,
    Scenes,
    Present,
    Count
};

using PhaseSet = uint32_t;
constexpr PhaseSet PhaseBit(FramePhase p) {
    return PhaseSet{1} << static_cast<unsigned>(p);
}

// One piece of the world's own work in a phase.
enum class FrameWork : uint8_t {
    Starts,        // pending Start calls of components enabled since the last Start point
    FixedUpdate,   // FixedUpdate of every component
    Update,        // Update of every component
    LateUpdate,    // LateUpdate of every component
    Systems,       // the engine systems of the phase, in slot order
    FixedRoutines, // the fixed step is counted, then the routines waiting for it resume
    Routines,      // routines whose wait is over
    DelayedCalls,  // delayed calls that are due
    Destroys,      // deferred destroys that are due
    CloseGaps,     // the hook lists and the object list close the gaps left this frame
};

// A phase: its name (as docs/engine.md and the F1 overlay show it), the work it does in order, and
// whether it runs once per fixed step (as many as game time allows) instead of once a frame.
struct PhaseEntry {
    static constexpr size_t kMaxWork = 4;
    FramePhase phase;
    const char* name;
    bool eachFixedStep;
    size_t workCount;
    std::array<FrameWork, kMaxWork> work;
};

namespace detail {
template <class... W>
constexpr PhaseEntry Phase(FramePhase phase, const char* name, bool eachFixedStep, W... work) {
    static_assert(sizeof...(W) <= PhaseEntry::kMaxWork);
    return {phase, name, eachFixedStep, sizeof...(W), {work...}};
}
} // namespace detail

// The frame, in order: World::Step runs exactly this.
inline constexpr std::array<PhaseEntry, kPhaseCount> kFrameOrder = [] {
    using P = FramePhase;
    using W = FrameWork;
    using detail::Phase;
    return std::array<PhaseEntry, kPhaseCount>{
        // Fixed steps catch game time up; the physics step's callbacks come before the routines
        // that wait for the step, so those see its contacts.
        Phase(P::FixedStep, "Fixed steps", true, W::Starts, W::FixedUpdate, W::Systems, W::FixedRoutines),
        // Input first, so Update reads this frame's events.
        Phase(P::Input, "Input", false, W::Systems),
        Phase(P::Update, "Update", false, W::Starts, W::Update, W::Systems),
        // Routines before delayed calls, so a wait that ends this frame runs before a call due now.
        Phase(P::Routines, "Routines", false, W::Routines, W::Systems),
        Phase(P::DelayedCalls, "Delayed calls", false, W::DelayedCalls, W::Systems),
        // Navigation before animation: animators see where the agents went this frame.
        Phase(P::Navigation, "Navigation", false, W::Systems),
        Phase(P::Animation, "Animation", false, W::Systems),
        Phase(P::Tweens, "Tweens", false, W::Systems),
        // LateUpdate sees the poses of this frame's animators and tweens.
        Phase(P::LateUpdate, "LateUpdate", false, W::LateUpdate, W::Systems),
        // Systems settle (particles, finished sounds) before the destroys.
        Phase(P::EndOfFrame, "End of frame", false, W::Systems, W::Destroys),
        Phase(P::SceneSwitch, "Scene switch", false, W::Systems, W::CloseGaps),
        // The window draws what the frame left.
        Phase(P::Present, "Present", false, W::Systems),
    };
}();

constexpr bool PhasesInEnumOrder() {
    for (size_t i = 0; i < kPhaseCount; ++i)
        if (static_cast<size_t>(kFrameOrder[i].phase) != i) return false;
    return true;
}
static_assert(PhasesInEnumOrder(), "kFrameOrder lists every phase once, in FramePhase order");

constexpr const char* PhaseName(FramePhase p) {
    return kFrameOrder[static_cast<size_t>(p)].name;
}

// How long each phase took, in milliseconds (a phase run per fixed step counts all of its steps).
struct PhaseTimes {
    std::array<float, kPhaseCount> ms{};
    float Total() const {
        float sum = 0;
        for (float m : ms) sum += m;
        return sum;
    }
};

// Where the frames go, while World::SetPhaseTiming is on.
struct FrameProfile {
    PhaseTimes last;    // the last frame
    PhaseTimes average; // a running average, so a reading holds still long enough to read
    PhaseTimes max;     // the most each phase took since timing was turned on
    int64_t frames = 0; // frames timed since timing was turned on
};

} // namespace engine
