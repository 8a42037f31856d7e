/*
 * Fixes the numbers behind the enums that configuration and content share; they are written out,
 * so reordering the enumerators changes no value.
 */
#pragma once

#include <cstdint>

namespace game {

enum class Publisher : int32_t { NoPublisher = 0, Velbrook = 1, Tamsen = 2, Quorrel = 3 };
enum class GamePlayJoysticMode : int32_t { Drag = 0, Swipe = 1, Custom = 2 };
enum class Atmosphere : int32_t { Day = 0, Cloudy = 1, Night = 2, Winter = 3 };
enum class Weather : int32_t { Beauty = 0, Rain = 1, RainAndThunder = 2, Snow = 3 };
enum class LevelEndOfferType : int32_t { Coin = 0, Gem = 1 };
enum class SideKickSkinType : int32_t { StandartSideKick = 0 };
enum class SceneNames : int32_t { Level = 0 };
enum class Option : int32_t { Option1 = 0, Option2 = 1, Option3 = 2 };
enum class CollectType : int32_t { Automatic = 0, WithPlayer = 1, running = 2 };
// Numbers hold within one enum only: Coin is 2 here but 0 in LevelEndOfferType, so a cast between
// the two changes the meaning.
enum class CollectibleType : int32_t { Dollar = 0, Gem = 1, Coin = 2, Key = 3 };

// Lets content name the values ("Night") as well as number them.
void RegisterSharedEnums();

} // namespace game
