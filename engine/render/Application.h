#pragma once

#include "engine/core/EnumName.h"
#include "engine/render/RenderWorld.h"

namespace engine {

std::span<const EnumName> NamesOf(RuntimePlatform);

// The application as the game sees it: frame-rate wish, the platform, and a quit request that the
// runner (or a player) acts on between frames.
class Application {
public:
    Application() = delete;

    // -1 lets the platform choose.
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);

    // Asks to quit; the frame goes on, and the runner ends the run after it. A game that cannot go
    // on quits with a non-zero exit code (the first one asked for is kept).
    static void Quit(int exitCode = 0);
    static bool quitRequested();
    static int exitCode();

    static RuntimePlatform platform();
    static void SetPlatform(RuntimePlatform platform);
    static const char* platformName();
    static bool isMobilePlatform();
};

} // namespace engine
