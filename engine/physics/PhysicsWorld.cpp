/*
 * Ties one PhysicsScene to a World: the constructor loads the settings and builds the scene with
 * them, Run advances it by the world's fixed time step, and settings() reads back what the scene
 * holds.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/content/ContentDatabase.h"
#include "engine/content/SceneManager.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsScene.h"

namespace engine {

namespace {

// The settings of content/Config/physics.json: none means the defaults, a broken file is reported
// and leaves the defaults in place.
PhysicsSettings LoadSettings(World& world) {
    SceneManager* scenes = SceneManager::Find(world);
    // A world without a scene manager or content gets the defaults with nothing logged, since no
    // file failed to read.
    if (!scenes || !scenes->hasContent()) return {};
    std::vector<ContentError> errors;
    PhysicsSettings settings = PhysicsSettings::Load(scenes->content(), errors);
    for (const auto& e : errors) Log::Error(e.ToString());
    if (!errors.empty())
        Log::Error(ContentDatabase::FileOf(ContentKind::Config, PhysicsSettings::kConfigName) +
                   ": not used; physics runs with the default settings");
    return settings;
}

} // namespace

PhysicsWorld::PhysicsWorld(World& world)
    : scene_(std::make_unique<PhysicsScene>(world, LoadSettings(world))) {}

// Defaulted here because unique_ptr needs the complete PhysicsScene to delete it, and the header
// only declares it.
PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld& PhysicsWorld::For(World& world) {
    return world.EnsureSystem<PhysicsWorld>(world);
}

PhysicsWorld* PhysicsWorld::Find(const World& world) {
    return world.GetSystem<PhysicsWorld>();
}

void PhysicsWorld::Run(FramePhase, World& world) {
    scene_->Step(world.time().fixedDeltaTime);
}

const PhysicsSettings& PhysicsWorld::settings() const {
    return scene_->settings();
}

} // namespace engine
