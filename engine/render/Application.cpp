/*
 * Gives static access to the frame rate, quit request and platform kept in the current
 * RenderWorld. With no current world, the setters and Quit do nothing and the getters return fixed
 * defaults. A setting made before there is a current world is therefore lost.
 */
#include "engine/render/Application.h"

#include "engine/core/Log.h"

namespace engine {

int Application::targetFrameRate() {
    RenderWorld* r = RenderWorld::Current();
    return r ? r->application.targetFrameRate : -1;
}

void Application::SetTargetFrameRate(int fps) {
    // Zero and negative rates are all stored as -1, the value the getter also gives without a
    // world.
    if (RenderWorld* r = RenderWorld::Current()) r->application.targetFrameRate = fps > 0 ? fps : -1;
}

void Application::Quit(int exitCode) {
    RenderWorld* r = RenderWorld::Current();
    // The first call wins: after Quit(3), Quit(0) changes nothing and the exit code stays 3.
    if (!r || r->application.quitRequested) return;
    r->application.quitRequested = true;
    r->application.exitCode = exitCode;
    Log::Info("Application.Quit requested");
}

bool Application::quitRequested() {
    RenderWorld* r = RenderWorld::Current();
    return r && r->application.quitRequested;
}

int Application::exitCode() {
    RenderWorld* r = RenderWorld::Current();
    return r ? r->application.exitCode : 0;
}

RuntimePlatform Application::platform() {
    RenderWorld* r = RenderWorld::Current();
    // This default makes isMobilePlatform true when no world is current.
    return r ? r->application.platform : RuntimePlatform::Android;
}

void Application::SetPlatform(RuntimePlatform platform) {
    if (RenderWorld* r = RenderWorld::Current()) r->application.platform = platform;
}

std::span<const EnumName> NamesOf(RuntimePlatform) {
    static constexpr auto names =
        NumberedNames({"Android", "IPhonePlayer", "LinuxPlayer", "WindowsPlayer", "OSXPlayer"});
    return names;
}

const char* Application::platformName() {
    return NameOf(platform(), "Unknown");
}

bool Application::isMobilePlatform() {
    RuntimePlatform p = platform();
    return p == RuntimePlatform::Android || p == RuntimePlatform::IPhonePlayer;
}

} // namespace engine
