/*
 * Keeps a list of objects switched off from Awake until ActivateObjects switches them on and, when
 * an animator is set, fires its "anim" trigger.
 */
#include "game/level/ActivateObject.h"

#include "engine/reflect/TypeBuilder.h"

namespace game {

void ActivateObject::Reflect(engine::TypeBuilder<ActivateObject>& t) {
    t.Field("objects", &ActivateObject::objects)
        .Field("animator", &ActivateObject::animator)
        .Method("ActivateObjects", &ActivateObject::ActivateObjects);
}

void ActivateObject::Awake() {
    // List slots that refer to nothing are skipped, here and in ActivateObjects.
    for (const auto& o : objects)
        if (engine::GameObject* go = o.get()) go->SetActive(false);
}

void ActivateObject::ActivateObjects() {
    for (const auto& o : objects)
        if (engine::GameObject* go = o.get()) go->SetActive(true);
    if (engine::Animator* a = animator.get()) a->SetTrigger("anim");
}

} // namespace game
