/*
 * Translates between layer names, numbers and masks using the physics settings of whichever world
 * is current at the call.
 */
#include "engine/physics/LayerMask.h"

#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

int LayerMask::NameToLayer(std::string_view name) {
    return PhysicsWorld::For(World::Current()).settings().NameToLayer(name);
}

std::string LayerMask::LayerToName(int layer) {
    // Checked before the cast, which would turn -1 into a huge index.
    if (layer < 0 || layer >= PhysicsSettings::kLayerCount) return "";
    return PhysicsWorld::For(World::Current()).settings().layerNames[static_cast<size_t>(layer)];
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    const PhysicsSettings& s = PhysicsWorld::For(World::Current()).settings();
    uint32_t mask = 0;
    // Layers 3 and 5 give 8 | 32 = 40.
    for (std::string_view n : names)
        if (int layer = s.NameToLayer(n); layer >= 0) mask |= 1u << layer;
    return static_cast<int>(mask);
}

} // namespace engine
