/*
 * Keeps the lists of enabled render components for one world, picks cameras from them, and
 * advances particles and trails when the frame ends. Components add and remove themselves, and
 * each stores its own list place, which Slot exposes to the list.
 */
#include "engine/render/RenderWorld.h"

#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"

namespace engine {

RenderWorld& RenderWorld::For(World& world) {
    return world.EnsureSystem<RenderWorld>(world);
}

RenderWorld* RenderWorld::Current() {
    World* w = World::CurrentOrNull();
    return w ? &For(*w) : nullptr;
}

Camera* RenderWorld::mainCamera() const {
    for (Camera* c : cameras_.items())
        if (c->CompareTag("MainCamera")) return c;
    return nullptr;
}

Camera* RenderWorld::viewCamera() const {
    Camera* main = mainCamera();
    // With no cameras, main is already null and is returned as it is, so front() is never called
    // on an empty list.
    return main || cameras_.empty() ? main : cameras_.items().front();
}

// The slot fields are private; the components befriend RenderWorld, and its nested Slot shares
// that access.
int32_t& RenderWorld::Slot::operator()(Camera& camera) const {
    return camera.renderSlot_;
}
int32_t& RenderWorld::Slot::operator()(MeshRenderer& renderer) const {
    return renderer.renderSlot_;
}
int32_t& RenderWorld::Slot::operator()(Light& light) const {
    return light.renderSlot_;
}
int32_t& RenderWorld::Slot::operator()(ParticleSystem& system) const {
    return system.renderSlot_;
}
int32_t& RenderWorld::Slot::operator()(TrailRenderer& trail) const {
    return trail.renderSlot_;
}

void RenderWorld::Run(FramePhase, World& world) {
    const TimeState& t = world.time();
    // Simulation calls no game code, so the lists stay put while they are walked; what a finished
    // system asks for (switch off, destroy) runs afterwards.
    std::vector<Ref<ParticleSystem>> finished;
    // Each system picks its own clock, so one on unscaled time is not slowed by the game's time
    // scale.
    for (ParticleSystem* ps : particles_.items())
        if (ps->Simulate(ps->main.useUnscaledTime ? t.unscaledDeltaTime : t.deltaTime))
            finished.emplace_back(ps);
    for (TrailRenderer* trail : trails_.items()) trail->Sample(t.time);
    // An earlier stop action may have destroyed a later system in this list, so each reference is
    // resolved again just before use.
    for (const auto& ref : finished)
        if (ParticleSystem* ps = ref.get()) ps->RunStopAction();
}

} // namespace engine
