#include "engine/render/RenderWorld.h"

#include <algorithm>

#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"

namespace engine {

namespace {
template <class T> void Erase(std::vector<T*>& list, T* item) {
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}
} // namespace

RenderWorld& RenderWorld::For(World& world) {
    return world.EnsureSystem<RenderWorld>(world);
}

RenderWorld* RenderWorld::Current() {
    World* w = World::CurrentOrNull();
    return w ? &For(*w) : nullptr;
}

Camera* RenderWorld::mainCamera() const {
    for (Camera* c : cameras_)
        if (c->CompareTag("MainCamera")) return c;
    return nullptr;
}

Camera* RenderWorld::viewCamera() const {
    Camera* main = mainCamera();
    return main || cameras_.empty() ? main : cameras_.front();
}

void RenderWorld::Remove(Camera& camera) {
    Erase(cameras_, &camera);
}

void RenderWorld::Remove(MeshRenderer& renderer) {
    Erase(meshRenderers_, &renderer);
}

void RenderWorld::Remove(Light& light) {
    Erase(lights_, &light);
}

void RenderWorld::Remove(ParticleSystem& system) {
    Erase(particles_, &system);
}

void RenderWorld::Remove(TrailRenderer& trail) {
    Erase(trails_, &trail);
}

void RenderWorld::Remove(TextLabel3D& label) {
    Erase(textLabels_, &label);
}

void RenderWorld::Run(FramePhase, World& world) {
    const TimeState& t = world.time();
    // Simulation calls no game code, so the lists stay put while they are walked; what a finished
    // system asks for (switch off, destroy) runs afterwards.
    std::vector<Ref<ParticleSystem>> finished;
    for (ParticleSystem* ps : particles_)
        if (ps->Simulate(ps->main.useUnscaledTime ? t.unscaledDeltaTime : t.deltaTime))
            finished.emplace_back(ps);
    for (TrailRenderer* trail : trails_) trail->Sample(t.time);
    for (const auto& ref : finished)
        if (ParticleSystem* ps = ref.get()) ps->RunStopAction();
}

} // namespace engine
