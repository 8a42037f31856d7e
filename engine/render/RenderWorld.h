#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/LiveList.h"
#include "engine/core/World.h"

namespace engine {

class Camera;
class Light;
class MeshRenderer;
class ParticleSystem;
class TextLabel3D;
class TrailRenderer;
class QualityLevels;
class QualityProfile;

enum class RuntimePlatform { Android, IPhonePlayer, LinuxPlayer, WindowsPlayer, OSXPlayer };

// The render side of one world: its cameras, mesh renderers, lights and text labels (each in the
// order they were enabled, for a window to draw), the particle systems and trails it simulates at the
// end of every frame (in game time, after LateUpdate has moved things), and the screen, quality and
// application settings that Screen, QualitySettings and Application read.
class RenderWorld : public WorldSystem {
public:
    explicit RenderWorld(World& world) { (void)world; }

    static RenderWorld& For(World& world);
    static RenderWorld* Find(const World& world) { return world.GetSystem<RenderWorld>(); }
    // The running world's, or null when no world runs.
    static RenderWorld* Current();

    // A portrait phone unless told otherwise.
    static constexpr int kDefaultWidth = 1080;
    static constexpr int kDefaultHeight = 1920;
    static constexpr float kDefaultDpi = 420;

    struct ScreenState {
        int width = kDefaultWidth;
        int height = kDefaultHeight;
        float dpi = kDefaultDpi;
    };
    struct ApplicationState {
        int targetFrameRate = -1;
        bool quitRequested = false;
        int exitCode = 0;
        RuntimePlatform platform = RuntimePlatform::Android;
    };
    struct QualityState {
        std::shared_ptr<QualityLevels> levels;
        int level = -1;
        std::shared_ptr<QualityProfile> profile; // the profile applied last
        int masterTextureLimit = 0;
        int vSyncCount = 1;
        int antiAliasing = 0;
    };
    ScreenState screen;
    ApplicationState application;
    QualityState quality;

    const std::vector<Camera*>& cameras() const { return cameras_.items(); }
    // The first enabled camera tagged "MainCamera", or null (Camera::main).
    Camera* mainCamera() const;
    // The camera the scene is seen through, its labels included: the main camera, else the
    // first enabled camera; null without one.
    Camera* viewCamera() const;
    void Add(Camera& camera) { cameras_.Add(camera); }
    void Remove(Camera& camera) { cameras_.Remove(camera); }
    const std::vector<MeshRenderer*>& meshRenderers() const { return meshRenderers_.items(); }
    void Add(MeshRenderer& renderer) { meshRenderers_.Add(renderer); }
    void Remove(MeshRenderer& renderer) { meshRenderers_.Remove(renderer); }
    const std::vector<Light*>& lights() const { return lights_.items(); }
    void Add(Light& light) { lights_.Add(light); }
    void Remove(Light& light) { lights_.Remove(light); }
    const std::vector<ParticleSystem*>& particleSystems() const { return particles_.items(); }
    void Add(ParticleSystem& system) { particles_.Add(system); }
    void Remove(ParticleSystem& system) { particles_.Remove(system); }
    const std::vector<TrailRenderer*>& trails() const { return trails_.items(); }
    void Add(TrailRenderer& trail) { trails_.Add(trail); }
    void Remove(TrailRenderer& trail) { trails_.Remove(trail); }
    const std::vector<TextLabel3D*>& textLabels() const { return textLabels_.items(); }
    void Add(TextLabel3D& label) { textLabels_.Add(label); }
    void Remove(TextLabel3D& label) { textLabels_.Remove(label); }

    static constexpr SystemId kId = SystemId::Render;
    static constexpr PhaseSet kPhases = PhaseBit(FramePhase::EndOfFrame);
    void Run(FramePhase phase, World& world) override;

private:
    // Each kind keeps its place in its own renderSlot_; the label's reader is defined with the
    // label, which lives above the renderer.
    struct Slot {
        int32_t& operator()(Camera& camera) const;
        int32_t& operator()(MeshRenderer& renderer) const;
        int32_t& operator()(Light& light) const;
        int32_t& operator()(ParticleSystem& system) const;
        int32_t& operator()(TrailRenderer& trail) const;
        int32_t& operator()(TextLabel3D& label) const;
    };
    template <class T> using List = LiveList<T, Slot>;
    List<Camera> cameras_;
    List<MeshRenderer> meshRenderers_;
    List<Light> lights_;
    List<ParticleSystem> particles_;
    List<TrailRenderer> trails_;
    List<TextLabel3D> textLabels_;
};

} // namespace engine
