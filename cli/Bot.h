#pragma once

#include <memory>
#include <vector>

namespace zuno {

// A hand that plays a headless run as a player would: after every frame it looks at what the
// screen shows and presses, touches or steers; it reports what it sees as "autoplay:" lines. A bot
// that finds nothing of its mode in the scene does nothing.
class Bot {
public:
    virtual ~Bot() = default;
    // Called after every frame.
    virtual void AfterFrame() = 0;
    // Called once the run stops, while the last scene is still there.
    virtual void Finish() {}

    // Every mode's bot for a run, in the order they play each frame: the arena, the range, the
    // duel, the dance, the level end, the sounds heard and the menu with the levels' score.
    // levels: stop the run once that many levels have ended; 0 for no limit.
    static std::vector<std::unique_ptr<Bot>> Team(int seed, int levels);
};

} // namespace zuno
