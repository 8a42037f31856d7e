#pragma once

#include "engine/core/Component.h"
#include "engine/core/TypeIdentity.h"

namespace game {

class Black;

// On the fade's animated object: the fade animations' events reach the fade component through it.
class BlackAnimatorEvent : public engine::Component {
public:
    engine::Ref<Black> black;

    void ActivateLoadingIndicator();
    void DeActivateLoadingIndicator();
    void GoToScene();

    static void Reflect(engine::TypeBuilder<BlackAnimatorEvent>& t);

private:
    void ShowLoading(bool shown);
};

} // namespace game
