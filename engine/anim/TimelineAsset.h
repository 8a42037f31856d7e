#pragma once

#include <vector>

#include "engine/anim/TimelineSignal.h"
#include "engine/content/Asset.h"
#include "engine/core/TypeIdentity.h"

namespace engine {

// A cut scene's timing: its length and named signals at times. What a signal does is scene
// content, so it lives on the TimelinePlayer that plays this asset, bound by the signal's name.
//   {"type": "TimelineAsset", "fields": {"length": 4, "signals": [{"time": 1, "name": "Shake"}]}}
class TimelineAsset : public Asset {
public:
    float length = 0;                    // 0 takes the last signal's time
    std::vector<TimelineSignal> signals; // by time once loaded

    void AfterLoad(ReadContext& ctx) override;

    static void Reflect(TypeBuilder<TimelineAsset>& t);
};

} // namespace engine
