#pragma once

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/TypeIdentity.h"
#include "engine/ui/Label.h"

namespace game {

// A text that pops up (a damage number) and removes itself once its clip has played.
class FloatingText : public engine::Component {
public:
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::Label> damageText;

    void OnEnable() override;
    void SetText(const std::string& text);

    static void Reflect(engine::TypeBuilder<FloatingText>& t);
};

} // namespace game
