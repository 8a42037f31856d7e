/*
 * Provides the shared stages of a pickup's flight as free functions working on state that the
 * callers own. A pickup looks up its partners at the start, asks NextFrame what each frame should
 * do, calls TakeOff as the flight begins and Step for each frame of movement. Flags and speed
 * passed by reference are changed in place. The one thing remembered here is the last partner
 * search, a single record shared by all callers.
 */
#include "game/collectibles/PickupFlight.h"

#include <algorithm>
#include <type_traits>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/level/GameManager.h"

namespace game::PickupFlight {

namespace {

// The last search, and what tells whether it still holds.
struct LastSearch {
    engine::Ref<engine::Component> asker; // of the world it was made in; reads as none once that is gone
    int64_t frame = -1;
    size_t liveObjects = 0;
    engine::Ref<engine::GameObject> gemKeeper, keyKeeper;
    engine::Ref<GameManager> gameManager;
    // These tell a partner that was never there from one that has gone since, as both read as null
    // through their Ref. Only the second case calls for a new search.
    bool foundGemKeeper = false, foundKeyKeeper = false, foundGameManager = false;
};

// A partner found is still one while it is there and active; one not found stays not found.
template <class T> bool StillHolds(const engine::Ref<T>& partner, bool found) {
    if (!found) return true;
    const T* p = partner.get();
    if (!p) return false;
    if constexpr (std::is_same_v<T, engine::GameObject>)
        return p->activeInHierarchy();
    else
        return p->gameObject().activeInHierarchy();
}

} // namespace

Partners FindPartners(engine::Component& asker) {
    static LastSearch last;
    engine::World& world = asker.gameObject().world();
    const engine::Component* before = last.asker.get();
    // The earlier asker is tested for null before its world is compared. The world has to match as
    // well as the frame, since two worlds can show the same frame count.
    const bool holds =
        before && &before->gameObject().world() == &world && last.frame == world.time().frameCount &&
        last.liveObjects == engine::ObjectRegistry::liveCount() &&
        StillHolds(last.gemKeeper, last.foundGemKeeper) && StillHolds(last.keyKeeper, last.foundKeyKeeper) &&
        StillHolds(last.gameManager, last.foundGameManager);
    if (!holds) {
        last.asker = &asker;
        last.frame = world.time().frameCount;
        last.liveObjects = engine::ObjectRegistry::liveCount();
        last.gemKeeper = world.Find("GemKeeper");
        last.keyKeeper = world.Find("KeyKeeper");
        last.gameManager = world.FindObjectOfType<GameManager>();
        last.foundGemKeeper = static_cast<bool>(last.gemKeeper);
        last.foundKeyKeeper = static_cast<bool>(last.keyKeeper);
        last.foundGameManager = static_cast<bool>(last.gameManager);
    }
    return {last.gemKeeper.get(), last.keyKeeper.get(), last.gameManager.get()};
}

void Step(engine::GameObject& item, const engine::GameObject* target, float& accelerationSpeed) {
    // Grows by 0.1 per call, even without a target, so an item that gets its target late starts
    // off faster.
    accelerationSpeed += 0.1f;
    if (!target) return;
    // The share of the remaining distance covered in this step. From a speed of 0 and a frame of
    // 0.02 s, the first step gives 0.02 * 2.6 = 0.052; at speed 10 it is 0.25. At the cap of 1 the
    // item lands exactly on the target.
    const float t = std::clamp(engine::Time::deltaTime() * (accelerationSpeed + 2.5f), 0.0f, 1.0f);
    engine::Transform& node = item.transform();
    const engine::Vector3 from = node.position();
    node.SetPosition(from + (target->transform().position() - from) * t);
}

Frame NextFrame(CollectType type, bool isTriggeredWithPlayer, bool& canCollectible, bool fly) {
    Frame f;
    if (type == CollectType::WithPlayer) {
        if (!isTriggeredWithPlayer) return f;
        f.step = true;
    }
    if (type == CollectType::Automatic && canCollectible) {
        // Cleared as it is read, so one setting of the flag starts one wait rather than one per
        // frame.
        canCollectible = false;
        f.startWaiting = true;
    }
    f.step = f.step || fly;
    return f;
}

void TakeOff(engine::GameObject& item) {
    if (auto* body = item.GetComponent<engine::Rigidbody>()) body->isKinematic = true;
    // The layer goes on each collider's own object, as colliders may sit on children; child
    // objects without one keep their layer.
    for (engine::Collider* c : item.GetComponentsInChildren<engine::Collider>(true))
        c->gameObject().SetLayer(kFlyingLayer);
}

bool HasTag(const engine::Collider& other, std::initializer_list<std::string_view> tags) {
    const engine::GameObject& o = other.gameObject();
    return std::any_of(tags.begin(), tags.end(), [&](std::string_view tag) { return o.CompareTag(tag); });
}

} // namespace game::PickupFlight
