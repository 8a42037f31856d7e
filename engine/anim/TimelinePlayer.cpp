/*
 * Moves a play position along a timeline and runs the calls bound to the signals it passes. A
 * player is registered with the AnimationWorld while enabled, and Tick does the work: it gathers
 * the due signals, stores the new time, then sends them. Starting from stopped, Stop and SetTime
 * raise epoch_, which tells Tick that a call it just made has moved the player.
 */
#include "engine/anim/TimelinePlayer.h"

#include "engine/reflect/TypeBuilder.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimationWorld.h"
#include "engine/anim/EventSweep.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

void TimelinePlayer::Reflect(TypeBuilder<TimelinePlayer>& t) {
    t.Field("timeline", &TimelinePlayer::timeline)
        .Field("playOnAwake", &TimelinePlayer::playOnAwake)
        .Field("wrapMode", &TimelinePlayer::wrapMode)
        .Field("updateMode", &TimelinePlayer::updateMode)
        .Field("signals", &TimelinePlayer::signals)
        .Method("Play", &TimelinePlayer::Play)
        .Method("Pause", &TimelinePlayer::Pause)
        .Method("Stop", &TimelinePlayer::Stop);
}

void TimelinePlayer::Awake() {
    if (playOnAwake) Play();
}

void TimelinePlayer::OnEnable() {
    AnimationWorld::For(gameObject().world()).Add(*this);
}

void TimelinePlayer::OnDisable() {
    if (auto* s = gameObject().world().GetSystem<AnimationWorld>()) s->Remove(*this);
}

void TimelinePlayer::Play() {
    if (state_ == PlayState::Playing) return;
    if (state_ == PlayState::Stopped) {
        time_ = 0;
        // Signals lying exactly on the start time still count as unsent. Resuming from a pause
        // skips this block, so they are not sent twice.
        pendingStart_ = true;
        ++epoch_;
    }
    state_ = PlayState::Playing;
    CheckBindings();
}

void TimelinePlayer::Pause() {
    if (state_ == PlayState::Playing) state_ = PlayState::Paused;
}

void TimelinePlayer::Stop() {
    state_ = PlayState::Stopped;
    time_ = 0;
    pendingStart_ = false;
    ++epoch_;
}

void TimelinePlayer::SetTime(double seconds) {
    // Without a timeline duration() is 0, so the time becomes 0 as well.
    time_ = std::isfinite(seconds) ? std::clamp(seconds, 0.0, duration()) : 0.0;
    pendingStart_ = true;
    ++epoch_;
}

// A binding whose name the timeline never sends is most likely a typing error.
void TimelinePlayer::CheckBindings() {
    // Remembering the checked timeline keeps the warnings from repeating at each Play.
    if (!timeline || checked_ == timeline.get()) return;
    checked_ = timeline.get();
    for (const SignalBinding& b : signals) {
        bool sent = false;
        for (const TimelineSignal& s : timeline->signals) sent = sent || s.name == b.name;
        if (!sent)
            Log::Warning("The timeline player on '" + name() + "' binds '" + b.name + "', which '" +
                         timeline->assetPath() + "' never sends");
    }
}

void TimelinePlayer::Send(const std::string& signal) {
    for (const SignalBinding& b : signals)
        if (b.name == signal) {
            // Copied: a call may change this player's bindings or destroy it.
            std::vector<RelayCall> calls = b.calls;
            InvokeAll(calls);
        }
}

void TimelinePlayer::Tick(float deltaTime) {
    if (state_ != PlayState::Playing || !timeline) return;
    // Nothing happens while game time stands still, not even the signals at the start.
    if (!(deltaTime > 0)) return;
    const double length = timeline->length;
    const auto& list = timeline->signals;
    // A loop of length 0 runs as a plain timeline, since wrapping divides by the length.
    const bool loop = wrapMode == DirectorWrapMode::Loop && length > 0;
    const double from = time_;
    double to = from + deltaTime;
    bool finished = false;
    // With length 4, going from 3.5 by 1 gives 4.5, cut to 4 here; a loop keeps 4.5 and wraps to
    // 0.5 below.
    if (!loop && to >= length) {
        to = length;
        finished = wrapMode == DirectorWrapMode::None;
    }
    std::vector<size_t> due;
    // After SetTime to the very end the step is empty, so signals at that exact time are picked
    // directly.
    if (from == to && pendingStart_) {
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i].time == from) due.push_back(i);
    } else {
        EventSweep::Sweep(
            list.size(), [&](size_t i) { return list[i].time; }, length, loop, from, to, pendingStart_,
            [&](int64_t i, int64_t) {
                due.push_back(static_cast<size_t>(i));
                return true;
            });
    }
    // A player holding at the end leaves here each frame.
    if (from == to && !pendingStart_ && !finished) return;
    pendingStart_ = false;
    // Stored before sending, so calls read the new time and their own SetTime is not overwritten.
    time_ = loop ? to - std::floor(to / length) * length : to;
    const uint32_t epoch = epoch_;
    Ref<TimelinePlayer> self(this);
    // Keeps the asset alive and the indices in due valid if a call swaps the timeline.
    auto keep = timeline;
    for (size_t i : due) {
        Send(keep->signals[i].name);
        if (!self.get() || epoch_ != epoch || state_ != PlayState::Playing) return;
    }
    if (finished) {
        state_ = PlayState::Stopped;
        time_ = 0;
    }
}

} // namespace engine
