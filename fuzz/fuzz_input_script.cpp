// A replay file (an input script) read from arbitrary bytes. What reads is within a frame's limits,
// writes out and reads back the same, fits any real screen with finite positions, and replays.
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/EngineTypes.h"
#include "engine/core/World.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputWorld.h"
#include "engine/reflect/ReadContext.h"

using namespace engine;

namespace {

void Check(bool condition) {
    if (!condition) __builtin_trap();
}

// Frames a replay is stepped for at most: enough to play what a small input stamps.
constexpr int64_t kMostFramesPlayed = 64;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    RegisterEngineTypes();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<ContentError> errors;
    std::shared_ptr<InputScript> script = InputScript::Parse(text, "replay.json", errors);
    if (!script) {
        Check(!errors.empty());
        for (const ContentError& e : errors) Check(e.ToString().starts_with("replay.json"));
        return 0;
    }
    Check(errors.empty());

    std::map<int, size_t> perFrame;
    int64_t last = 0;
    for (const InputEvent& e : script->events) {
        Check(e.Problem().empty());
        if (e.frame >= 0) {
            Check(++perFrame[e.frame] <= InputScript::kMostFrameEvents);
            last = std::max<int64_t>(last, e.frame);
        }
    }
    for (double step : script->steps) Check(step >= 0 && step <= InputScript::kMostStep);

    const std::string saved = script->ToJson();
    std::vector<ContentError> again;
    std::shared_ptr<InputScript> back = InputScript::Parse(saved, "saved.json", again);
    Check(back != nullptr);
    Check(back->ToJson() == saved);

    auto fitted = std::make_shared<InputScript>(script->FittedTo({540, 960}));
    for (const InputEvent& e : fitted->events)
        Check(std::isfinite(e.position.x) && std::isfinite(e.position.y));

    World world(std::make_unique<FixedClock>());
    InputWorld::For(world).Replay(fitted);
    for (int64_t frame = 0; frame <= std::min(last + 1, kMostFramesPlayed); ++frame) world.Step();
    return 0;
}
