/*
 * Binds each weapon-kit class to the text name that content uses for it, through the engine's type
 * registry. One free function does all the work and keeps no state of its own; its whole effect
 * lands in the registry. Content that names one of these types can be resolved only once it has
 * run.
 */
#include "game/weapons/WeaponTypes.h"

#include "engine/reflect/TypeRegistry.h"
#include "game/weapons/TweAimMarker.h"
#include "game/weapons/TweBurstSpawn.h"
#include "game/weapons/TweCameraControl.h"
#include "game/weapons/TweCountdownDestroy.h"
#include "game/weapons/TweDissolveControl.h"
#include "game/weapons/TweEnemyStatConrol.h"
#include "game/weapons/TweMouseAim.h"
#include "game/weapons/TweParticleDestory.h"
#include "game/weapons/TwePlayerCombat.h"
#include "game/weapons/TwePlayerMovement.h"
#include "game/weapons/TweProjectileControl.h"
#include "game/weapons/TweTargetCounter.h"
#include "game/weapons/TweWeapon.h"

namespace game {

void RegisterWeaponTypes() {
    using engine::TypeRegistry;
    // Content refers to the string, so altering one cuts off content saved under the old name,
    // while renaming only the C++ class does not.
    TypeRegistry::Register<TweWeapon>("TweWeapon");
    TypeRegistry::Register<TweBurstSpawn>("TweBurstSpawn");
    TypeRegistry::Register<TwePlayerCombat>("TwePlayerCombat");
    TypeRegistry::Register<TweMouseAim>("TweMouseAim");
    TypeRegistry::Register<TwePlayerMovement>("TwePlayerMovement");
    TypeRegistry::Register<TweCameraControl>("TweCameraControl");
    TypeRegistry::Register<TweProjectileControl>("TweProjectileControl");
    TypeRegistry::Register<TweCountdownDestroy>("TweCountdownDestroy");
    TypeRegistry::Register<TweParticleDestory>("TweParticleDestory");
    TypeRegistry::Register<TweTargetCounter>("TweTargetCounter");
    TypeRegistry::Register<TweAimMarker>("TweAimMarker");
    TypeRegistry::Register<TweDissolveControl>("TweDissolveControl");
    TypeRegistry::Register<TweEnemyStatConrol>("TweEnemyStatConrol");
}

} // namespace game
