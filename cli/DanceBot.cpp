#include "cli/DanceBot.h"

#include "cli/LevelEndBot.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/InputSimulator.h"
#include "game/dance/Relationship.h"
#include "game/dance/SwipeController.h"
#include "game/level/GameManager.h"

namespace zuno {

using namespace engine;

namespace {
// A player looks at the dancers before touching the screen.
constexpr float kLookTime = 0.5f;
constexpr Vector2 kTouchDown{540, 600};
// 60 pixels either side: past the 20-pixel dead zone at once.
constexpr float kReach = 60;
// Each cycle draws the dancers together, then lets them apart by at most 3 units, within the
// 2-unit allowance over their starting distance of 6 from their closest of 4.
constexpr float kCycle = 0.75f, kTogether = 0.6f;
} // namespace

void DanceBot::AfterFrame() {
    // A watching run leaves the level after the one played to run its course.
    if (levelEnd_.Watching()) return;
    if (!swipe_) swipe_ = FindObjectOfType<game::ZunoInput::SwipeController>();
    if (!swipe_) return;
    InputSimulator hand;
    if (game::GameManager::levelFinished) {
        if (LevelEndBot::Ended()) ReportMeter();
        if (down_) hand.EndTouch(0);
        down_ = false;
        return;
    }
    const float dt = Time::deltaTime();
    if (!down_) {
        waited_ += dt;
        if (waited_ < kLookTime) return;
        hand.BeginTouch(0, kTouchDown);
        down_ = true;
        holding_ = 0;
        Log::Info("autoplay: touched down; holding right of the touch to draw the dancers together and "
                  "left of it to let them apart");
        return;
    }
    holding_ += dt;
    const bool together = std::fmod(holding_, kCycle) < kTogether;
    hand.MoveTouch(0, {kTouchDown.x + (together ? kReach : -kReach), kTouchDown.y});
}

void DanceBot::ReportMeter() {
    if (reported_) return;
    if (!meter_) meter_ = FindObjectOfType<game::Dancer::Relationship>();
    const game::Dancer::Relationship* meter = meter_.get();
    if (!meter) return;
    reported_ = true;
    char line[120];
    std::snprintf(line, sizeof line, "autoplay: the relationship meter ends at %g of %g",
                  static_cast<double>(meter->CurrentRelationshipScore()),
                  static_cast<double>(meter->maxRelationshipScore));
    Log::Info(line);
}

void DanceBot::Finish() {
    if (!swipe_ || reported_ || LevelEndBot::Ended()) return;
    ReportMeter();
    Log::Info("autoplay: the run ended before the dancers reached the finish");
}

} // namespace zuno
