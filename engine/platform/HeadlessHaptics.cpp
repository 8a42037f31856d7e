/*
 * Stores each request the base class passes on, whatever its verdict, and logs its description.
 */
#include "engine/platform/HeadlessHaptics.h"

#include "engine/core/Log.h"

namespace engine {

// Returns copies, so a later Clear does not affect them.
std::vector<HapticRequest> HeadlessHaptics::Played() const {
    std::vector<HapticRequest> out;
    for (const HapticRequest& r : recorded)
        if (r.played()) out.push_back(r);
    return out;
}

void HeadlessHaptics::Perform(const HapticRequest& request) {
    recorded.push_back(request);
    Log::Info("Haptics: " + request.Describe());
}

void HeadlessHaptics::ActiveChanged(bool active) {
    Log::Info(active ? "Haptics: switched on" : "Haptics: switched off");
}

} // namespace engine
