#pragma once

#include <cstdint>

namespace engine {

// The phases of one frame, in the order World::Step runs them.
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

} // namespace engine
