#pragma once

#include "engine/core/Component.h"
#include "engine/core/TypeIdentity.h"

namespace engine {

class GameObject;

// Fades, locks or lets presses through everything below its object. Groups multiply their alphas
// and any group that is not interactable (or does not block raycasts) decides for the elements
// below, up to a group that ignores its parents.
class CanvasGroup : public Component {
public:
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // 0 to 1; values outside are clamped.
    float alpha() const;
    void SetAlpha(float alpha);

    // What the enabled groups on the object and above it say for an element there.
    static float GroupAlpha(const GameObject& element);
    static bool AllowsInteraction(const GameObject& element);
    static bool AllowsRaycasts(const GameObject& element);

    static void Reflect(TypeBuilder<CanvasGroup>& t);

private:
    float alpha_ = 1;
};

} // namespace engine
