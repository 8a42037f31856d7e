/*
 * Turns a trigger contact into a smash of the player, filtering by tag first and by component
 * second.
 */
#include "game/level/KillPlayer.h"

#include "engine/reflect/TypeBuilder.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/player/ZunoPlayerController.h"

namespace game {

void KillPlayer::OnTriggerEnter(engine::Collider& other) {
    if (!other.CompareTag("Player")) return;
    // An object tagged Player but lacking the controller is ignored.
    if (ZunoPlayerController* player = other.gameObject().GetComponent<ZunoPlayerController>())
        player->PlayerSmash();
}

} // namespace game
