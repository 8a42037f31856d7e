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

// A dollar or gem that flies to the dollar collector and counts straight into the level's totals.
class DollarCollect : public engine::Component {
public:
    CollectType _collectType = CollectType::Automatic;
    CollectibleType _collectibleType = CollectibleType::Dollar;
    bool canCollectible = false;
    int amount = 0;
    engine::Ref<engine::GameObject> dollarCollectorGO;
    bool isTriggeredWithPlayer = false;
    bool isTriggeredWithDollarCollector = false;
    engine::Ref<GameManager> _gameManager;
    float accelerationSpeed = 0;
    bool fly = false;

    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;

    static void Reflect(engine::TypeBuilder<DollarCollect>& t);

private:
    void Count();
    engine::Routine FlyAfterWaiting();
};

} // namespace game
