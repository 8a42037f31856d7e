#pragma once

#include <memory>

#include "engine/core/World.h"

namespace engine {

class PhysicsScene;
struct PhysicsSettings;

// The physics of one world: made the first time a physics component or query needs it, with the
// settings of content/Config/physics.json when the world has content. Steps once per fixed step.
class PhysicsWorld final : public WorldSystem {
public:
    explicit PhysicsWorld(World& world);
    ~PhysicsWorld() override;

    static PhysicsWorld& For(World& world);
    // Null when the world has no physics yet.
    static PhysicsWorld* Find(const World& world);

    static constexpr SystemId kId = SystemId::Physics;
    static constexpr PhaseSet kPhases = PhaseBit(FramePhase::FixedStep);
    void Run(FramePhase phase, World& world) override;

    PhysicsScene& scene() { return *scene_; }
    const PhysicsSettings& settings() const;

private:
    std::unique_ptr<PhysicsScene> scene_;
};

} // namespace engine
