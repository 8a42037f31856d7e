/*
 * Registers the physics components and their enums with the type registry under the names given
 * here. The enum tables repeat the numeric values of the C++ enums by hand, so a change in
 * Rigidbody.h has to be made here as well.
 */
#include "engine/physics/PhysicsTypes.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/reflect/TypeBuilder.h"

namespace engine {

void RegisterPhysicsTypes() {
    TypeRegistry::Register<Collider>("Collider");
    TypeRegistry::Register<BoxCollider>("BoxCollider");
    TypeRegistry::Register<SphereCollider>("SphereCollider");
    TypeRegistry::Register<CapsuleCollider>("CapsuleCollider");
    TypeRegistry::Register<CharacterController>("CharacterController");
    TypeRegistry::Register<Rigidbody>("Rigidbody");
    // The values are not consecutive (Acceleration is 5), so they are paired with their names
    // explicitly and do not follow from the order of the list.
    TypeRegistry::RegisterEnum<ForceMode>(
        {{"Force", 0}, {"Acceleration", 5}, {"Impulse", 1}, {"VelocityChange", 2}});
    // Single axes are separate bits and the last three entries are sums of them: 14 = 2 + 4 + 8,
    // 112 = 16 + 32 + 64, 126 = 14 + 112.
    TypeRegistry::RegisterEnum<RigidbodyConstraints>({{"None", 0},
                                                      {"FreezePositionX", 2},
                                                      {"FreezePositionY", 4},
                                                      {"FreezePositionZ", 8},
                                                      {"FreezeRotationX", 16},
                                                      {"FreezeRotationY", 32},
                                                      {"FreezeRotationZ", 64},
                                                      {"FreezePosition", 14},
                                                      {"FreezeRotation", 112},
                                                      {"FreezeAll", 126}});
    TypeRegistry::RegisterEnum<CollisionDetectionMode>(
        {{"Discrete", 0}, {"Continuous", 1}, {"ContinuousDynamic", 2}, {"ContinuousSpeculative", 3}});
}

} // namespace engine
