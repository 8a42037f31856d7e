/*
 * Carries one dollar or gem through waiting or touch, flight and counting. Start fetches the game
 * manager, then Update asks PickupFlight each frame whether to begin the wait or to move. What it
 * answers depends on flags set elsewhere: the trigger callback marks the player's touch, and the
 * waiting coroutine sets fly. Reaching the collector ends in Count, which a flag keeps from
 * running again.
 */
#include "game/collectibles/DollarCollect.h"

#include "engine/reflect/TypeBuilder.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/audio/MakeNoiseZuno.h"
#include "game/collectibles/PickupFlight.h"
#include "game/level/GameManager.h"
#include "game/ui/UIManager.h"

namespace game {

void DollarCollect::Reflect(engine::TypeBuilder<DollarCollect>& t) {
    t.Field("_collectType", &DollarCollect::_collectType)
        .Field("_collectibleType", &DollarCollect::_collectibleType)
        .Field("canCollectible", &DollarCollect::canCollectible)
        .Field("amount", &DollarCollect::amount)
        .Field("dollarCollectorGO", &DollarCollect::dollarCollectorGO)
        .Field("isTriggeredWithPlayer", &DollarCollect::isTriggeredWithPlayer)
        .Field("isTriggeredWithDollarCollector", &DollarCollect::isTriggeredWithDollarCollector)
        .Field("_gameManager", &DollarCollect::_gameManager)
        .Field("accelerationSpeed", &DollarCollect::accelerationSpeed)
        .Field("fly", &DollarCollect::fly);
}

void DollarCollect::Start() {
    _gameManager = PickupFlight::FindPartners(*this).gameManager;
}

void DollarCollect::Update() {
    const PickupFlight::Frame f =
        PickupFlight::NextFrame(_collectType, isTriggeredWithPlayer, canCollectible, fly);
    if (f.startWaiting) StartCoroutine(FlyAfterWaiting());
    if (f.step) PickupFlight::Step(gameObject(), dollarCollectorGO.get(), accelerationSpeed);
}

// Runs beside Update, which goes on each frame but takes no step until fly is set. TakeOff comes
// first, so the body is already kinematic when the first step moves it.
engine::Routine DollarCollect::FlyAfterWaiting() {
    co_await engine::Seconds{PickupFlight::kAutomaticWaitDollar};
    PickupFlight::TakeOff(gameObject());
    fly = true;
}

void DollarCollect::OnTriggerEnter(engine::Collider& other) {
    GameManager* gm = _gameManager.get();
    if (_collectType == CollectType::WithPlayer && !isTriggeredWithPlayer &&
        PickupFlight::HasTag(other, {"Player"})) {
        // Set before anything else, so a later touch repeats neither the take-off nor the sound.
        // This flag alone makes Update step; fly stays false for a touched item.
        isTriggeredWithPlayer = true;
        PickupFlight::TakeOff(gameObject());
        if (gm) gm->PlaySFX(SoundId::Coin);
    }
    if (!isTriggeredWithDollarCollector && PickupFlight::HasTag(other, {"DollarCollector"})) Count();
}

void DollarCollect::Count() {
    isTriggeredWithDollarCollector = true;
    gameObject().SetActive(false);
    GameManager* gm = _gameManager.get();
    // Without a game manager the item still disappears, but nothing is added.
    if (!gm) return;
    UIManager* hud = gm->_gameUIManager.get();
    if (_collectibleType == CollectibleType::Dollar) {
        gm->_totalCoinCount += amount;
        if (hud) hud->UpdateCoinCountText();
    } else {
        // Every type other than Dollar lands in this total.
        gm->_totalGemCount += amount;
        if (hud) hud->UpdateGemCountText();
    }
}

} // namespace game
