/*
 * Fills TypeRegistry in one call, enums before classes; the strings are the names content looks
 * the classes up by.
 */
#include "engine/packages/PackageTypes.h"

#include "engine/packages/AimIK.h"
#include "engine/packages/Ease.h"
#include "engine/packages/IKSolver.h"
#include "engine/packages/LookAtIK.h"
#include "engine/packages/Shatter.h"
#include "engine/packages/TextLabel3D.h"
#include "engine/reflect/TypeBuilder.h"

namespace engine {

void RegisterPackageTypes() {
    TypeRegistry::RegisterEnum<Ease>();
    // The names are paired with their numbers by hand, so a new LoopType value needs its own pair
    // here.
    TypeRegistry::RegisterEnum<LoopType>({{"Restart", 0}, {"Yoyo", 1}, {"Incremental", 2}});
    TypeRegistry::Register<IKSolver>("IKSolver");
    TypeRegistry::Register<AimIK>("AimIK");
    TypeRegistry::Register<LookAtIK>("LookAtIK");
    TypeRegistry::Register<Shatter>("Shatter");
    TypeRegistry::Register<TextLabel3D>("TextLabel3D");
}

} // namespace engine
