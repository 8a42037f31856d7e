#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeIdentity.h"
#include "game/data/Enums.h"

namespace engine {
class Collider;
class GameObject;
} // namespace engine

namespace game {

class GameManager;

// A dollar, gem, coin or key lying in the level: picked up by the player's touch or by itself,
// it flies to its keeper and counts into the level's tallies when it reaches a "DollarCollector".
class Collector : public engine::Component {
public:
    CollectType _collectType = CollectType::Automatic;
    CollectibleType _collectibleType = CollectibleType::Dollar;
    bool canCollectible = false;
    int amount = 0;
    engine::Ref<engine::GameObject> dollarCollectorGO;
    engine::Ref<engine::GameObject> gemCollectorGO;
    engine::Ref<engine::GameObject> coinCollectorGO;
    engine::Ref<engine::GameObject> keyCollectorGO;
    bool isTriggeredWithPlayer = false;
    bool isTriggeredWithDollarCollector = false;
    engine::Ref<GameManager> _gameManager;
    float accelerationSpeed = 0;
    bool fly = false;

    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;

    static void Reflect(engine::TypeBuilder<Collector>& t);

private:
    engine::GameObject* Target() const;
    void PickUp();
    void Count();
    engine::Routine FlyAfterWaiting();
};

} // namespace game
