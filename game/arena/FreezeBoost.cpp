/*
 * Handles the touch of a contestant by placing an effect on the floor, freezing the other
 * contestant and using the boost up.
 */
#include "game/arena/FreezeBoost.h"

#include "engine/reflect/TypeBuilder.h"

#include "engine/content/Resources.h"
#include "game/arena/Player.h"
#include "game/arena/Rival.h"

namespace game::BombArena {

using namespace engine;

void FreezeBoost::Reflect(TypeBuilder<FreezeBoost>& t) {
    t.Base<BoostBase>().Field("particle", &FreezeBoost::particle, ContentKind::Template);
}

void FreezeBoost::Boost(int layer, GameObject*) {
    // Other layers, such as a bomb's, leave the boost in place.
    if (!IsContestantLayer(layer)) return;
    // The true asks for the opponent of the one on this layer.
    if (Contestant* target = ContestantOn(layer, true)) {
        // The effect lies on the floor under the boost, facing the one it freezes.
        Vector3 at = transform().position();
        auto tpl = particle.empty() ? nullptr : Resources::Load(particle);
        if (GameObject* fx = tpl ? Instantiate(tpl, {at.x, 0, at.z}, Quaternion::identity()) : nullptr)
            fx->transform().LookAt(target->transform().position());
        target->Freeze();
    }
    // Used up even when no opponent was found.
    Kill();
}

} // namespace game::BombArena
