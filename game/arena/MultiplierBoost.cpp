/*
 * Runs a gate that multiplies the first bomb to reach it and then breaks. Init draws the number of
 * extra bombs and writes the label; Boost spawns them, pushes them along the first bomb's heading
 * and shatters one half of the gate. Its own Kill then reports the boost as used through the
 * static flag of BoostSpawner.
 */
#include "game/arena/MultiplierBoost.h"

#include "engine/reflect/TypeBuilder.h"

#include "engine/core/Random.h"
#include "engine/packages/Shatter.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/arena/ArenaLayers.h"
#include "game/arena/BombSpawner.h"
#include "game/arena/BoostSpawner.h"

namespace game::BombArena {

using namespace engine;

void MultiplierBoost::Reflect(TypeBuilder<MultiplierBoost>& t) {
    t.Base<BoostBase>()
        .Field("text", &MultiplierBoost::text)
        .Field("randomMultiplier", &MultiplierBoost::randomMultiplier);
}

void MultiplierBoost::Init() {
    _bombSpawner = FindObjectOfType<BombSpawner>();
    randomMultiplier = Random::Range(1, 2);
    if (TextLabel3D* label = text.get()) {
        // Appended piece by piece: GCC 12 warns falsely on a literal + string.
        std::string shown("X");
        // randomMultiplier counts the extra bombs, while the label counts the one passing through
        // as well: 1 extra shows as X2.
        shown.append(std::to_string(randomMultiplier + 1));
        label->SetText(std::move(shown));
    }
}

void MultiplierBoost::Boost(int layer, GameObject* collidedObject) {
    BoxCollider* gate = GetComponent<BoxCollider>();
    if (layer != ArenaLayers::kBomb || !collidedObject || (gate && !gate->enabled())) return;
    // Switched off before any bomb is created, so a further bomb, new or old, is turned away by
    // the check above.
    if (gate) gate->SetEnabled(false);
    const Rigidbody* through = collidedObject->GetComponent<Rigidbody>();
    // Normalized, so the extra bombs get the same push of 80 whatever the first bomb's speed.
    // Without a Rigidbody the heading is zero and they get no push.
    const Vector3 heading = through ? through->velocity().normalized() : Vector3::zero();
    if (BombSpawner* spawner = _bombSpawner.get()) {
        for (int i = 0; i < randomMultiplier; ++i) {
            GameObject* bomb = spawner->CreateBomb();
            if (Rigidbody* body = bomb ? bomb->GetComponent<Rigidbody>() : nullptr)
                body->AddForce(heading * 80, ForceMode::Impulse);
        }
    }
    if (TextLabel3D* label = text.get()) label->gameObject().SetActive(false);
    // Which half of the gate breaks depends on the side the bomb is on.
    const int n = transform().childCount();
    const bool bombBeyond = transform().position().z < collidedObject->transform().position().z;
    // The two halves must stay the last two children: with 5 children, a bomb at greater z than
    // the gate breaks child 4, otherwise child 3.
    Transform* piece = transform().GetChild(bombBeyond ? n - 1 : n - 2);
    if (Shatter* shatter = piece ? piece->gameObject().GetComponent<Shatter>() : nullptr) shatter->Explode(0);
    Kill();
}

void MultiplierBoost::Kill() {
    PlayUsedSound();
    BoostSpawner::IsBoosterExist = false;
}

} // namespace game::BombArena
