/*
 * Advances one layer of an animator by a time step, switching states as their transitions allow.
 * UpdateLayer first takes at most one transition that is already open, then plays the state up to
 * the next exit time it crosses, switches there and spends the rest of the step in the new state.
 * Both searches take their candidates from OpenTransitions and filter them by MayTake and
 * ConditionsHold. A switch goes through TakeTransition into EnterState, which resets the layer's
 * run. State changes and clip events are queued in pending_ in the order they happen.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/EventSweep.h"

namespace engine {

namespace {
// Transitions taken one after another within one frame, at exit times; more would be a loop.
constexpr int kMaxHops = 8;
} // namespace

float Animator::StateSpeed(const Controller::State& s) const {
    float v = s.speed;
    // A negative index means that no parameter scales the speed. The product may be zero or
    // negative, and UpdateLayer handles both.
    if (s.speedParameter >= 0) v *= params_[static_cast<size_t>(s.speedParameter)].f;
    return v;
}

// A transition without conditions holds at once; otherwise the first failing condition ends the
// test.
bool Animator::ConditionsHold(const Controller::Transition& t) const {
    for (const auto& c : t.conditions) {
        const Param& p = params_[static_cast<size_t>(c.parameter)];
        bool isInt =
            built_->parameters[static_cast<size_t>(c.parameter)].type == AnimatorControllerParameterType::Int;
        // Thresholds are floats, so an Int parameter is converted before it is compared.
        float v = isInt ? static_cast<float>(p.i) : p.f;
        bool ok = false;
        switch (c.mode) {
        case AnimatorConditionMode::If:
            ok = p.b;
            break;
        case AnimatorConditionMode::IfNot:
            ok = !p.b;
            break;
        case AnimatorConditionMode::Greater:
            ok = v > c.threshold;
            break;
        case AnimatorConditionMode::Less:
            ok = v < c.threshold;
            break;
        case AnimatorConditionMode::Equals:
            ok = v == c.threshold;
            break;
        case AnimatorConditionMode::NotEqual:
            ok = v != c.threshold;
            break;
        }
        if (!ok) return false;
    }
    return true;
}

// An exit time that, once passed, stays passed: a one-shot clip, or a looping one past its first
// passes. A looping state with an exit time below 1 is judged only as it passes it (each loop).
bool Animator::ExitPassed(const Controller::Transition& t, const Controller::State& s, double time) const {
    if (!t.hasExitTime) return true;
    if (s.loop && t.exitTime < 1) return false;
    // With a timeLength of 2 and an exitTime of 1.5 this holds from 3 seconds on, which works
    // because a one-shot state's time runs on past its end.
    return time / s.timeLength >= t.exitTime;
}

// Fills out with transition lists in order of precedence and returns how many entries count; 0
// means the running fade cannot be interrupted. During a fade L.state is already the state being
// entered, so "own" is the destination's list.
int Animator::OpenTransitions(int layer, Open (&out)[kMaxOpen]) const {
    using I = TransitionInterruptionSource;
    const LayerRun& L = layers_[static_cast<size_t>(layer)];
    const auto& lay = built_->builtLayers()[static_cast<size_t>(layer)];
    const Open any{&lay.anyState, OpenKind::AnyState};
    const Open own{&lay.states[static_cast<size_t>(L.state)].transitions, OpenKind::Own};
    if (!Fading(L)) {
        out[0] = any;
        out[1] = own;
        return 2;
    }
    const I cutIn = L.fading ? L.fading->interruptionSource : I::None;
    const Open left{&lay.states[static_cast<size_t>(L.fadeSource)].transitions, OpenKind::Source};
    out[0] = any;
    switch (cutIn) {
    case I::None:
        return 0;
    case I::Source:
        out[1] = left;
        return 2;
    case I::Destination:
        out[1] = own;
        return 2;
    case I::SourceThenDestination:
        out[1] = left;
        out[2] = own;
        return 3;
    case I::DestinationThenSource:
        out[1] = own;
        out[2] = left;
        return 3;
    }
    return 0;
}

// A fading transition never cuts into itself, and an any-state one restarts the state the layer
// is in only when it says it may.
bool Animator::MayTake(int layer, const Open& open, const Controller::Transition& t) const {
    const LayerRun& L = layers_[static_cast<size_t>(layer)];
    // Compared by address, so L.fading must point at the same built transition for as long as the
    // fade runs.
    if (&t == L.fading && Fading(L)) return false;
    return open.kind != OpenKind::AnyState || t.to != L.state || t.canTransitionToSelf;
}

// Finds a transition that can be taken now, without playing further. The first match in list order
// wins, with any-state transitions ahead of the state's own.
const Animator::Controller::Transition* Animator::FindInstant(int layer) const {
    const LayerRun& L = layers_[static_cast<size_t>(layer)];
    const auto& states = built_->builtLayers()[static_cast<size_t>(layer)].states;
    Open open[kMaxOpen];
    const int n = OpenTransitions(layer, open);
    for (int i = 0; i < n; ++i) {
        // The state a fade left is judged where it was left.
        const bool left = open[i].kind == OpenKind::Source;
        const auto& s = states[static_cast<size_t>(left ? L.fadeSource : L.state)];
        const double time = left ? L.fadeSourceTime : L.time;
        for (const auto& t : *open[i].transitions)
            if (MayTake(layer, open[i], t) && ExitPassed(t, s, time) && ConditionsHold(t)) return &t;
    }
    return nullptr;
}

// Finds the earliest exit time the playing state passes between from and to. at is written only
// when a transition is found, so the caller's value stands otherwise.
const Animator::Controller::Transition* Animator::FindCrossing(int layer, double from, double to,
                                                               bool includeFrom, double& at) const {
    const LayerRun& L = layers_[static_cast<size_t>(layer)];
    const auto& s = built_->builtLayers()[static_cast<size_t>(layer)].states[static_cast<size_t>(L.state)];
    const Controller::Transition* best = nullptr;
    auto consider = [&](const Controller::Transition& t) {
        if (!t.hasExitTime || !ConditionsHold(t)) return;
        const double len = s.timeLength;
        double p = t.exitTime * len;
        if (s.loop && t.exitTime < 1) {
            // Picks the first pass whose exit time is not before from. With a length of 2, an
            // exitTime of 0.75 and from at 3.6, k is ceil(1.8 - 0.75) = 2 and p is 5.5; from 3.4
            // it would be pass 1 and 3.5.
            double k = std::max(0.0, std::ceil(from / len - t.exitTime));
            p = (k + t.exitTime) * len;
            // An exit time exactly at from was met by the previous step, unless the state has just
            // started; rounding may also leave p slightly short.
            if (p < from || (p == from && !includeFrom)) p += len;
        }
        bool inside = (includeFrom ? p >= from : p > from) && p <= to;
        // The strict comparison lets the earlier listed transition win when two share an exit
        // time.
        if (inside && (!best || p < at)) {
            best = &t;
            at = p;
        }
    };
    Open open[kMaxOpen];
    const int n = OpenTransitions(layer, open);
    // Only the playing state passes exit times; the state a fade left stands where it was left.
    for (int i = 0; i < n; ++i)
        if (open[i].kind != OpenKind::Source)
            for (const auto& t : *open[i].transitions)
                if (MayTake(layer, open[i], t)) consider(t);
    return best;
}

void Animator::TakeTransition(int layer, const Controller::Transition& t) {
    // Taking a transition uses up the triggers it tests, so a later hop in the same frame cannot
    // fire on them again.
    for (const auto& c : t.conditions)
        if (built_->parameters[static_cast<size_t>(c.parameter)].type ==
            AnimatorControllerParameterType::Trigger)
            params_[static_cast<size_t>(c.parameter)].b = false;
    const auto& to = built_->builtLayers()[static_cast<size_t>(layer)].states[static_cast<size_t>(t.to)];
    // The offset is normalised: 0.25 in a state of 2 seconds starts it at 0.5.
    EnterState(layer, t.to, static_cast<double>(t.offset) * to.timeLength, t.duration, &t);
}

void Animator::EnterState(int layer, int state, double time, float fade,
                          const Controller::Transition* by) const {
    LayerRun& L = layers_[static_cast<size_t>(layer)];
    // Queued before the state and time are overwritten, because Normalized reads the layer as it
    // stands; the Enter notice below needs the new values for the same reason.
    pending_.push_back({NoticeKind::Exit, layer, L.state, -1, Normalized(layer)});
    L.fadeSource = L.state;
    L.fadeSourceTime = L.time;
    L.fading = by;
    L.state = state;
    L.time = time;
    L.pendingStart = true;
    L.fadeElapsed = 0;
    L.fadeDuration = fade;
    // Keeps the values as they are at the switch for the fade to start from; an instant switch
    // needs no copy.
    if (fade > 0) L.fadeFrom = values_;
    pending_.push_back({NoticeKind::Enter, layer, state, -1, Normalized(layer)});
}

void Animator::UpdateLayer(int layer, double step) {
    LayerRun& L = layers_[static_cast<size_t>(layer)];
    const auto& lay = built_->builtLayers()[static_cast<size_t>(layer)];
    if (const auto* t = FindInstant(layer)) TakeTransition(layer, *t);
    double remaining = step;
    for (int hop = 0; hop < kMaxHops; ++hop) {
        const auto& s = lay.states[static_cast<size_t>(L.state)];
        const double sp = StateSpeed(s);
        const double d = remaining * sp;
        // At zero speed the state stands still, yet remaining is untouched, so a fade still
        // advances. pendingStart also stays set, so an event at the start time is not lost.
        if (d == 0 || !std::isfinite(d)) break;
        const double from = L.time;
        double to = from + d;
        // A one-shot clip played backwards stops at its start.
        if (!s.loop && to < 0) to = 0;
        double at = to;
        // Exit times are crossed only when playing forwards.
        const Controller::Transition* cross =
            d > 0 ? FindCrossing(layer, from, to, L.pendingStart, at) : nullptr;
        if (s.clip && !s.clip->events.empty()) {
            const auto& events = s.clip->events;
            const int stateIndex = L.state;
            // Sweeps only as far as at, so events beyond the crossing do not fire, while one
            // exactly on it is queued before the Exit notice.
            EventSweep::Sweep(
                events.size(), [&](size_t i) { return events[i].time; }, s.timeLength, s.loop, from, at,
                L.pendingStart,
                [&](int64_t i, int64_t) {
                    pending_.push_back({NoticeKind::Event, layer, stateIndex, static_cast<int>(i), 0});
                    return true;
                });
        }
        L.time = at;
        L.pendingStart = false;
        // Brings a backwards loop into the positive range: -0.5 with a length of 2 becomes 1.5.
        if (s.loop && L.time < 0) L.time += std::ceil(-L.time / s.timeLength) * s.timeLength;
        if (!cross) break;
        // Converts clip time back to step time: at speed 2, a crossing 0.6 further on uses 0.3 of
        // a 0.5 step and leaves 0.2.
        remaining -= (at - from) / sp;
        TakeTransition(layer, *cross);
    }
    // The current state ran for what was left of the step; a fade into it runs as long.
    if (L.fadeDuration > 0) L.fadeElapsed += static_cast<float>(std::abs(remaining));
}

} // namespace engine
