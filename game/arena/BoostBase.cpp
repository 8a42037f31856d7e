/*
 * Carries what the boosts share: finding the contestants, telling them apart by layer, and going
 * away after use. A trigger contact passes to the derived class's Boost, and Kill plays the sound
 * and clears the flag that holds BoostSpawner back.
 */
#include "game/arena/BoostBase.h"

#include "engine/reflect/TypeBuilder.h"

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/arena/ArenaLayers.h"
#include "game/arena/BoostSpawner.h"
#include "game/arena/Player.h"
#include "game/arena/Rival.h"
#include "game/level/GameManager.h"

namespace game {

using namespace engine;

void BoostBase::Reflect(TypeBuilder<BoostBase>& t) {
    t.Field("player", &BoostBase::player)
        .Field("rival", &BoostBase::rival)
        .Field("soundId", &BoostBase::soundId);
}

void BoostBase::Setup() {
    player = FindObjectOfType<BombArena::Player>();
    rival = FindObjectOfType<BombArena::Rival>();
    // A newer boost on this side replaces the rival's earlier target.
    if (transform().position().z > 0)
        if (BombArena::Rival* r = rival.get()) r->BoostTransform = &transform();
}

void BoostBase::OnTriggerEnter(Collider& other) {
    // Used up already: a second collider touching in the same step must not use it twice.
    if (gameObject().destroyRequested()) return;
    Boost(other.gameObject().layer(), &other.gameObject());
}

bool BoostBase::IsContestantLayer(int layer) {
    return layer == BombArena::ArenaLayers::kPlayer || layer == BombArena::ArenaLayers::kRival;
}

BombArena::Contestant* BoostBase::ContestantOn(int layer, bool opponent) const {
    // With opponent set, the rival's layer gives true != true, so the player, and the player's
    // layer gives the rival. Another layer is treated like the player's, so IsContestantLayer has
    // to be asked first.
    const bool rivals = (layer == BombArena::ArenaLayers::kRival) != opponent;
    return rivals ? static_cast<BombArena::Contestant*>(rival.get()) : player.get();
}

void BoostBase::PlayUsedSound() {
    if (soundId == 0) return;
    if (GameManager* gm = FindObjectOfType<GameManager>()) gm->PlaySFX(soundId);
}

void BoostBase::Kill() {
    PlayUsedSound();
    BombArena::BoostSpawner::IsBoosterExist = false;
    Destroy(&gameObject());
}

} // namespace game
