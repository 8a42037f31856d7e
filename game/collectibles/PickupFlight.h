#pragma once

#include <initializer_list>
#include <string_view>

#include "game/data/Enums.h"

namespace engine {
class GameObject;
class Collider;
} // namespace engine

namespace game::PickupFlight {

// One frame of a picked-up item's flight: an approach whose rate grows every frame, so the item
// closes in on the target quickly without overshooting it. An item without a target stays put.
void Step(engine::GameObject& item, const engine::GameObject* target, float& accelerationSpeed);
// Physics lets go of the item: from here on only the flight moves it.
void MakeKinematic(engine::GameObject& item);
bool HasTag(const engine::Collider& other, std::initializer_list<std::string_view> tags);

// What a frame of an item does: whether the automatic wait starts, and whether the item steps.
struct Frame {
    bool startWaiting = false;
    bool step = false;
};
// A player-picked item steps once touched; an automatic one waits once canCollectible is set
// (clearing it) and steps once flying; a running item never moves by itself.
Frame NextFrame(CollectType type, bool isTriggeredWithPlayer, bool& canCollectible, bool fly);

inline constexpr float kAutomaticWaitCollector = 0.1f;
inline constexpr float kAutomaticWaitDollar = 3.0f;

} // namespace game::PickupFlight
