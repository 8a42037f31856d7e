#pragma once

#include "engine/core/Ref.h"

namespace game {
namespace ZunoInput {
class SwipeController;
}
namespace Dancer {
class Relationship;
}
} // namespace game

namespace zuno {

// The autoplay bot's hand on a dance level: it puts a finger down and holds it to the right of
// where it landed (drawing the dancers together) with short spells to the left (letting them
// apart), so that the dancers stay close, and it reports where the relationship meter ends.
class DanceBot {
public:
    // Called after every frame; false when the scene has no dance to play.
    bool AfterFrame();
    // The meter's value once the level has ended.
    void ReportLevelEnd();
    // When the run stops before the level has ended.
    void ReportRunEnd();

private:
    void ReportMeter();

    engine::Ref<game::ZunoInput::SwipeController> swipe_;
    engine::Ref<game::Dancer::Relationship> meter_;
    float waited_ = 0;  // seconds since the dance was found
    float holding_ = 0; // seconds since the finger went down
    bool down_ = false;
    bool reported_ = false;
};

} // namespace zuno
