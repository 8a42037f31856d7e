#include "engine/render/Application.h"

#include "engine/core/Log.h"

namespace engine {

int Application::targetFrameRate() {
    RenderWorld* r = RenderWorld::Current();
    return r ? r->application.targetFrameRate : -1;
}

void Application::SetTargetFrameRate(int fps) {
    if (RenderWorld* r = RenderWorld::Current()) r->application.targetFrameRate = fps > 0 ? fps : -1;
}

void Application::Quit() {
    RenderWorld* r = RenderWorld::Current();
    if (!r || r->application.quitRequested) return;
    r->application.quitRequested = true;
    Log::Info("Application.Quit requested");
}

bool Application::quitRequested() {
    RenderWorld* r = RenderWorld::Current();
    return r && r->application.quitRequested;
}

RuntimePlatform Application::platform() {
    RenderWorld* r = RenderWorld::Current();
    return r ? r->application.platform : RuntimePlatform::Android;
}

void Application::SetPlatform(RuntimePlatform platform) {
    if (RenderWorld* r = RenderWorld::Current()) r->application.platform = platform;
}

const char* Application::platformName() {
    switch (platform()) {
    case RuntimePlatform::Android:
        return "Android";
    case RuntimePlatform::IPhonePlayer:
        return "IPhonePlayer";
    case RuntimePlatform::LinuxPlayer:
        return "LinuxPlayer";
    case RuntimePlatform::WindowsPlayer:
        return "WindowsPlayer";
    case RuntimePlatform::OSXPlayer:
        return "OSXPlayer";
    }
    return "Unknown";
}

bool Application::isMobilePlatform() {
    RuntimePlatform p = platform();
    return p == RuntimePlatform::Android || p == RuntimePlatform::IPhonePlayer;
}

} // namespace engine
