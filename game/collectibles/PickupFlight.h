#pragma once

#include <initializer_list>
#include <string_view>

#include "game/data/Enums.h"

namespace engine {
class Component;
class GameObject;
class Collider;
} // namespace engine

namespace game {
class GameManager;
} // namespace game

namespace game::PickupFlight {

// What a pickup finds once before its first frame: the objects named "GemKeeper" and "KeyKeeper"
// and the scene's game manager.
struct Partners {
    engine::GameObject* gemKeeper = nullptr;
    engine::GameObject* keyKeeper = nullptr;
    GameManager* gameManager = nullptr;
};
// Each search walks every object of the scene, and a level's pickups start together: one search
// serves all that start in the same frame while no object came or went since and what it found
// is still there and active, so that a stage of thousands starts in time that grows with their
// number, not with its square. `asker` is the pickup that asks.
Partners FindPartners(engine::Component& asker);

// One frame of a picked-up item's flight: an approach whose rate grows every frame, so the item
// closes in on the target quickly without overshooting it. An item without a target stays put.
void Step(engine::GameObject& item, const engine::GameObject* target, float& accelerationSpeed);
// Physics lets go of the item and it takes off: from here on only the flight moves it, and its
// colliders go on the flying pickups' layer.
void TakeOff(engine::GameObject& item);
bool HasTag(const engine::Collider& other, std::initializer_list<std::string_view> tags);

// What a frame of an item does: whether the automatic wait starts, and whether the item steps.
struct Frame {
    bool startWaiting = false;
    bool step = false;
};
// A player-picked item steps once touched; an automatic one waits once canCollectible is set
// (clearing it) and steps once flying; a running item never moves by itself.
Frame NextFrame(CollectType type, bool isTriggeredWithPlayer, bool& canCollectible, bool fly);

// The layer of pickups in flight, "Pickup" in content/Config/physics.json: it meets every layer
// but its own. Pickups fly to the same few points and end up inside each other; were they to
// meet, a level's worth flying at once would fill the physics with a pair for every two of them.
inline constexpr int kFlyingLayer = 9;

inline constexpr float kAutomaticWaitCollector = 0.1f;
inline constexpr float kAutomaticWaitDollar = 3.0f;

} // namespace game::PickupFlight
