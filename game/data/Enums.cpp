/*
 * Gives the type registry the name and number of each shared enumerator, one call per enum.
 */
#include "game/data/Enums.h"

#include "engine/reflect/TypeRegistry.h"

namespace game {

// C++ keeps no enumerator names at run time, so the pairs are typed out by hand: an enumerator
// added to Enums.h needs its pair here too, with the same number, as Snow is 3 in both.
void RegisterSharedEnums() {
    using engine::TypeRegistry;
    TypeRegistry::RegisterEnum<Publisher>(
        {{"NoPublisher", 0}, {"Velbrook", 1}, {"Tamsen", 2}, {"Quorrel", 3}});
    TypeRegistry::RegisterEnum<GamePlayJoysticMode>({{"Drag", 0}, {"Swipe", 1}, {"Custom", 2}});
    TypeRegistry::RegisterEnum<Atmosphere>({{"Day", 0}, {"Cloudy", 1}, {"Night", 2}, {"Winter", 3}});
    TypeRegistry::RegisterEnum<Weather>({{"Beauty", 0}, {"Rain", 1}, {"RainAndThunder", 2}, {"Snow", 3}});
    TypeRegistry::RegisterEnum<LevelEndOfferType>({{"Coin", 0}, {"Gem", 1}});
    TypeRegistry::RegisterEnum<SideKickSkinType>({{"StandartSideKick", 0}});
    TypeRegistry::RegisterEnum<SceneNames>({{"Level", 0}});
    TypeRegistry::RegisterEnum<Option>({{"Option1", 0}, {"Option2", 1}, {"Option3", 2}});
    TypeRegistry::RegisterEnum<CollectType>({{"Automatic", 0}, {"WithPlayer", 1}, {"running", 2}});
    TypeRegistry::RegisterEnum<CollectibleType>({{"Dollar", 0}, {"Gem", 1}, {"Coin", 2}, {"Key", 3}});
}

} // namespace game
