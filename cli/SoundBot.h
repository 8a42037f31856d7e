#pragma once

#include <cstddef>

#include "cli/Bot.h"
#include "engine/core/Ref.h"

namespace game {
class GiveMeTheMusic;
}

namespace zuno {

// The bots' ears: it reports each sound that starts, by the source that plays it and its clip, and
// the music fading out. It presses nothing.
class SoundBot : public Bot {
public:
    void AfterFrame() override;

private:
    engine::Ref<game::GiveMeTheMusic> music_;
    size_t soundsHeard_ = 0; // plays of the audio record already reported
    bool musicEnding_ = false;
};

} // namespace zuno
