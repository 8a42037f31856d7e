#pragma once

#include "engine/core/Component.h"
#include "engine/core/TypeIdentity.h"

namespace game {

class ZunoPrefab;

// A scene played outside the level order (the shooting range). It opens from the fade it was
// loaded behind, keeps the level's HUD out of it, and its menu button or the back key (Escape,
// which the phone's back button sends) leaves for the menu behind the fade again.
class BackToMenu : public engine::Component {
public:
    void Start() override;
    void Update() override;

    void MenuButton();

    static void Reflect(engine::TypeBuilder<BackToMenu>& t);

private:
    engine::Ref<ZunoPrefab> root_;
    bool leaving_ = false;
};

} // namespace game
