#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/AnimationCurve.h"
#include "engine/packages/Ease.h"
#include "engine/packages/TweenPlugin.h"

namespace engine {

// The state of one tween or sequence, owned by the world's TweenWorld (or by the sequence it
// was added to). Game code holds Tween and Sequence handles, never this.
struct TweenCore {
    uint64_t id = 0;
    bool isSequence = false;
    TweenCore* parent = nullptr;

    double delay = 0;
    double duration = 0; // one loop
    int loops = 1;       // -1: forever
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::OutQuad;
    std::shared_ptr<const AnimationCurve> curve;
    bool realTime = false;
    bool relative = false;
    ObjectHandle target, link;
    ObjectHandle targetOwner, linkOwner; // their game objects, when they are components

    double position = 0; // time played, delay included
    bool started = false, killed = false, paused = false, completing = false;

    std::function<void()> onComplete, onUpdate, onStepComplete;
    std::unique_ptr<TweenPlugin> plugin;

    struct Item {
        double at = 0;
        std::unique_ptr<TweenCore> tween;
        std::function<void()> callback;
    };
    std::vector<Item> items; // in order of start time, then of insertion
    double lastStart = 0;    // where the last appended or inserted tween starts: Join joins it

    // Looping forever counts as one loop inside a sequence.
    int EffectiveLoops() const { return loops < 0 && parent ? 1 : loops; }
    double Total() const {
        if (duration <= 0) return 0;
        int l = EffectiveLoops();
        return l < 0 ? std::numeric_limits<double>::infinity() : duration * l;
    }
    double Full() const { return delay + Total(); }
};

} // namespace engine
