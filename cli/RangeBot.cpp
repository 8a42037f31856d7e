/*
 * Plays a shooting range through simulated mouse and button input. AfterFrame waits for a shooter,
 * lists the targets, and from then on counts the fallen ones before it aims. The fire button goes
 * down once and stays down until the range is clear; Finish reports only a run that stopped before
 * that.
 */
#include "cli/RangeBot.h"

#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/InputSimulator.h"
#include "engine/render/Application.h"
#include "engine/render/Camera.h"
#include "game/weapons/TweEnemyStatConrol.h"
#include "game/weapons/TwePlayerCombat.h"

namespace zuno {

using namespace engine;

namespace {
// A player looks over the range before pulling the trigger.
constexpr float kSizeUpTime = 0.3f;
} // namespace

void RangeBot::AfterFrame() {
    if (cleared_) return;
    if (!shooter_) {
        shooter_ = FindObjectOfType<game::TwePlayerCombat>();
        if (!shooter_) return;
        // The name is copied here because WatchTargets prints it when the target itself is gone.
        for (auto* t : FindObjectsOfType<game::TweEnemyStatConrol>()) targets_.push_back({t, t->name()});
        char line[120];
        std::snprintf(line, sizeof line,
                      "autoplay: the range has %zu targets; aiming at the nearest and firing",
                      targets_.size());
        Log::Info(line);
    }
    WatchTargets();
    InputSimulator hand;
    // With no targets this holds at once (0 of 0): the run ends without a shot, and firing_ is
    // still false, so there is no button to release.
    if (destroyed_ == static_cast<int>(targets_.size())) {
        if (firing_) hand.ReleaseButton("Fire1");
        cleared_ = true;
        Log::Info("autoplay: every target on the range is destroyed; the range is clear");
        Application::Quit();
        return;
    }
    // Aiming comes first so that the mouse has been moved when the button goes down.
    Aim();
    looked_ += Time::deltaTime();
    if (!firing_ && looked_ >= kSizeUpTime) {
        hand.PressButton("Fire1");
        firing_ = true;
    }
}

void RangeBot::WatchTargets() {
    for (Seen& s : targets_) {
        // A null Ref means the target is gone; the flag keeps it from being counted again on later
        // frames.
        if (s.destroyed || s.target) continue;
        s.destroyed = true;
        ++destroyed_;
        char line[160];
        std::snprintf(line, sizeof line, "autoplay: %s destroyed (%d of %zu)", s.name.c_str(), destroyed_,
                      targets_.size());
        Log::Info(line);
    }
}

void RangeBot::Aim() {
    const Camera* camera = Camera::main();
    const game::TwePlayerCombat* shooter = shooter_.get();
    if (!camera || !shooter) return;
    const Vector3 from = shooter->transform().position();
    const game::TweEnemyStatConrol* nearest = nullptr;
    float best = 0;
    for (const Seen& s : targets_)
        if (const auto* t = s.target.get()) {
            const float d = (t->transform().position() - from).sqrMagnitude();
            // best means nothing until nearest is set, so the first standing target is taken at
            // any distance. Squared distances give the same order without a root.
            if (!nearest || d < best) {
                nearest = t;
                best = d;
            }
        }
    if (!nearest) return;
    const Vector3 p = camera->WorldToScreenPoint(nearest->transform().position());
    InputSimulator().MoveMouse({p.x, p.y});
}

void RangeBot::Finish() {
    if (!shooter_ || cleared_) return;
    char line[160];
    std::snprintf(line, sizeof line, "autoplay: the run ended with %zu of %zu targets standing",
                  targets_.size() - static_cast<size_t>(destroyed_), targets_.size());
    Log::Info(line);
}

} // namespace zuno
