/*
 * Shared flight rules for collectible items: NextFrame turns an item's flags into a decision for
 * the frame, and Step carries out the movement. The state stays with the caller and is changed
 * through references.
 */
#include "game/collectibles/PickupFlight.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace game::PickupFlight {

void Step(engine::GameObject& item, const engine::GameObject* target, float& accelerationSpeed) {
    accelerationSpeed += 0.1f;
    if (!target) return;
    // With accelerationSpeed raised from 0 to 0.1 and a 0.02 s frame, t is 0.02 * 2.6 = 0.052,
    // about 5% of the remaining way. The cap at 1 lands a long frame exactly on the target.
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
        // Consumes the request, so the next frame does not start a second wait.
        canCollectible = false;
        f.startWaiting = true;
    }
    f.step = f.step || fly;
    return f;
}

void MakeKinematic(engine::GameObject& item) {
    if (auto* body = item.GetComponent<engine::Rigidbody>()) body->isKinematic = true;
}

bool HasTag(const engine::Collider& other, std::initializer_list<std::string_view> tags) {
    const engine::GameObject& o = other.gameObject();
    return std::any_of(tags.begin(), tags.end(), [&](std::string_view tag) { return o.CompareTag(tag); });
}

} // namespace game::PickupFlight
