/*
 * Turns a level pickup into a count on the game manager in up to two contacts. Touching the player
 * makes it take off, and a key or gem then hangs on its keeper; touching the dollar collector adds
 * its amount and switches the object off. In between, Update moves it step by step towards the
 * keeper of its type. Start has to run first, since it finds the manager and the gem and key
 * keepers the rest relies on.
 */
#include "game/collectibles/Collector.h"

#include "engine/reflect/TypeBuilder.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/audio/MakeNoiseZuno.h"
#include "game/collectibles/PickupFlight.h"
#include "game/level/GameManager.h"
#include "game/ui/UIManager.h"

namespace game {

void Collector::Reflect(engine::TypeBuilder<Collector>& t) {
    t.Field("_collectType", &Collector::_collectType)
        .Field("_collectibleType", &Collector::_collectibleType)
        .Field("canCollectible", &Collector::canCollectible)
        .Field("amount", &Collector::amount)
        .Field("dollarCollectorGO", &Collector::dollarCollectorGO)
        .Field("gemCollectorGO", &Collector::gemCollectorGO)
        .Field("coinCollectorGO", &Collector::coinCollectorGO)
        .Field("keyCollectorGO", &Collector::keyCollectorGO)
        .Field("isTriggeredWithPlayer", &Collector::isTriggeredWithPlayer)
        .Field("isTriggeredWithDollarCollector", &Collector::isTriggeredWithDollarCollector)
        .Field("_gameManager", &Collector::_gameManager)
        .Field("accelerationSpeed", &Collector::accelerationSpeed)
        .Field("fly", &Collector::fly);
}

// dollarCollectorGO is not looked up here and keeps the value it already has.
void Collector::Start() {
    const PickupFlight::Partners found = PickupFlight::FindPartners(*this);
    gemCollectorGO = found.gemKeeper;
    keyCollectorGO = found.keyKeeper;
    _gameManager = found.gameManager;
}

// Null for a coin, which is not moved, and for a type whose keeper was not found.
engine::GameObject* Collector::Target() const {
    switch (_collectibleType) {
    case CollectibleType::Dollar:
        return dollarCollectorGO.get();
    case CollectibleType::Gem:
        return gemCollectorGO.get();
    case CollectibleType::Key:
        return keyCollectorGO.get();
    case CollectibleType::Coin:
        break;
    }
    return nullptr;
}

void Collector::Update() {
    const PickupFlight::Frame f =
        PickupFlight::NextFrame(_collectType, isTriggeredWithPlayer, canCollectible, fly);
    // The routine sets fly when the wait is over, and NextFrame is given it on the following
    // frame.
    if (f.startWaiting) StartCoroutine(FlyAfterWaiting());
    // A coin is counted where it lies.
    if (f.step && _collectibleType != CollectibleType::Coin)
        PickupFlight::Step(gameObject(), Target(), accelerationSpeed);
}

engine::Routine Collector::FlyAfterWaiting() {
    co_await engine::Seconds{PickupFlight::kAutomaticWaitCollector};
    PickupFlight::TakeOff(gameObject());
    fly = true;
}

void Collector::OnTriggerEnter(engine::Collider& other) {
    if (_collectType == CollectType::WithPlayer && !isTriggeredWithPlayer &&
        PickupFlight::HasTag(other,
                             {"Player", "PlayerCollectorColliderLeft", "PlayerCollectorColliderRight"}))
        PickUp();
    // Separate from the test above: a pickup that flew by itself after waiting is counted here
    // although the player did not touch it.
    if (!isTriggeredWithDollarCollector && PickupFlight::HasTag(other, {"DollarCollector"})) Count();
}

void Collector::PickUp() {
    isTriggeredWithPlayer = true;
    PickupFlight::TakeOff(gameObject());
    GameManager* gm = _gameManager.get();
    MakeNoiseZuno* noise = PartnerOf(gm, &GameManager::_makeNoise);
    if (_collectibleType == CollectibleType::Key || _collectibleType == CollectibleType::Gem) {
        // It flies with its keeper from here, wherever the keeper goes.
        if (engine::GameObject* keeper = Target())
            gameObject().transform().SetParent(&keeper->transform(), true);
        if (noise)
            noise->PlaySFX(_collectibleType == CollectibleType::Key ? SoundId::KeyPickedUp
                                                                    : SoundId::GemPickedUp);
    }
}

void Collector::Count() {
    GameManager* gm = _gameManager.get();
    if (gm) gm->PlaySFX(SoundId::Coin);
    isTriggeredWithDollarCollector = true;
    // Switched off before the manager is checked: without one the pickup still disappears but adds
    // nothing.
    gameObject().SetActive(false);
    if (!gm) return;
    UIManager* hud = gm->_gameUIManager.get();
    switch (_collectibleType) {
    case CollectibleType::Dollar:
        // The total grows before anything is refreshed: with amount 5 a count of 20 is already 25
        // when the manager and the HUD are told.
        gm->_targetKilledCoinCount += amount;
        gm->UpdateCoinCount();
        if (hud) hud->UpdateCoinCountText();
        break;
    case CollectibleType::Gem:
        gm->_collectedGemCount += amount;
        gm->UpdateGemCount();
        if (hud) hud->UpdateGemCountText();
        break;
    case CollectibleType::Coin:
        gm->_collectedCoinCount += amount;
        gm->UpdateCoinCount();
        break;
    case CollectibleType::Key:
        // ActivateKey runs once per pickup, whatever the amount is.
        gm->_collectedKeyCount += amount;
        gm->ActivateKey();
        break;
    }
}

} // namespace game
