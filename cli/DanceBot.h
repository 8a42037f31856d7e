#pragma once

#include "cli/Bot.h"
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

class LevelEndBot;

// The dance's bot: it puts a finger down and holds it to the right of where it landed (drawing
// the dancers together) with short spells to the left (letting them apart), so that the dancers
// stay close, and it reports where the relationship meter ends: at the level's end, or when the
// run stops before it.
class DanceBot : public Bot {
public:
    explicit DanceBot(const LevelEndBot& levelEnd) : levelEnd_(levelEnd) {}
    void AfterFrame() override;
    void Finish() override;

private:
    void ReportMeter();

    const LevelEndBot& levelEnd_;
    engine::Ref<game::ZunoInput::SwipeController> swipe_;
    engine::Ref<game::Dancer::Relationship> meter_;
    float waited_ = 0;  // seconds since the dance was found
    float holding_ = 0; // seconds since the finger went down
    bool down_ = false;
    bool reported_ = false;
};

} // namespace zuno
