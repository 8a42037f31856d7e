/*
 * Ties one PhysicsScene to a world as a world system. For creates the system on demand, the
 * constructor loads the settings and hands them to the scene, and Run then advances that scene by
 * the world's fixed time step. The settings are read only at construction, and settings() returns
 * what the scene holds.
 */
#include "engine/physics/PhysicsWorld.h"

#include <filesystem>

#include "engine/content/ContentDatabase.h"
#include "engine/content/SceneManager.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/reflect/ReadContext.h"

namespace engine {

namespace {

// The settings of content/Config/physics.json: none means the defaults, a broken file is reported
// and leaves the defaults in place.
PhysicsSettings LoadSettings(World& world) {
    PhysicsSettings settings;
    SceneManager* scenes = SceneManager::Find(world);
    if (!scenes || !scenes->hasContent()) return settings;
    ContentDatabase& content = scenes->content();
    std::string error;
    const std::string file = std::string(ContentDatabase::FolderOf(ContentKind::Config)) + "/" +
                             PhysicsSettings::kConfigName + ".json";
    auto path = content.PathOf(ContentKind::Config, PhysicsSettings::kConfigName, error);
    std::error_code ec;
    // A missing file is normal, so it is tested before loading and returns the defaults without
    // logging. The error_code overload keeps exists from throwing.
    if (!path || !std::filesystem::exists(*path, ec)) return settings;
    std::vector<ContentError> errors;
    auto doc = content.LoadDocument(ContentKind::Config, PhysicsSettings::kConfigName, errors);
    if (doc) {
        ReadContext ctx(doc->file);
        // A failed Read leaves settings untouched, so the object returned below still holds the
        // defaults.
        if (!settings.Read(doc->json, ctx)) errors = ctx.TakeErrors();
    }
    for (const auto& e : errors) Log::Error(e.ToString());
    if (!errors.empty()) Log::Error(file + ": not used; physics runs with the default settings");
    return settings;
}

} // namespace

PhysicsWorld::PhysicsWorld(World& world)
    : scene_(std::make_unique<PhysicsScene>(world, LoadSettings(world))) {}

// Defined here because unique_ptr needs the complete PhysicsScene type to delete it, and the
// header only declares that type.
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
