/*
 * Fills the type registry with one enum and the component types of the arena and of drag input,
 * pairing each class with a string key. It holds no state of its own.
 */
#include "game/arena/ArenaTypes.h"

#include "engine/reflect/TypeRegistry.h"
#include "game/arena/Bomb.h"
#include "game/arena/BombCollisionDetection.h"
#include "game/arena/BombSpawner.h"
#include "game/arena/BoostSpawner.h"
#include "game/arena/FreezeBoost.h"
#include "game/arena/MultiplierBoost.h"
#include "game/arena/Player.h"
#include "game/arena/Rival.h"
#include "game/arena/SpeedUpBoost.h"
#include "game/input/DragController.h"

namespace game {

void RegisterArenaTypes() {
    using engine::TypeRegistry;
    using namespace BombArena;
    // Names and numbers are paired by hand, so a change to RivalState has to be repeated in this
    // list.
    TypeRegistry::RegisterEnum<RivalState>({{"CHASING", 0}, {"FREEZED", 1}, {"WAIT", 2}, {"WANDERING", 3}});
    TypeRegistry::Register<Player>("BombArena.Player");
    TypeRegistry::Register<Rival>("BombArena.Rival");
    // This key has no BombArena prefix, matching the class, which sits directly in the game
    // namespace. The keys are plain strings, so renaming a class does not change them.
    TypeRegistry::Register<BombSpawner>("BombSpawner");
    TypeRegistry::Register<Bomb>("BombArena.Bomb");
    TypeRegistry::Register<BombCollisionDetection>("BombArena.BombCollisionDetection");
    TypeRegistry::Register<BoostSpawner>("BombArena.BoostSpawner");
    TypeRegistry::Register<SpeedUpBoost>("BombArena.SpeedUpBoost");
    TypeRegistry::Register<FreezeBoost>("BombArena.FreezeBoost");
    TypeRegistry::Register<MultiplierBoost>("BombArena.MultiplierBoost");
    TypeRegistry::Register<ZunoInput::DragController>("ZunoInput.DragController");
}

} // namespace game
