#pragma once

#include "engine/core/Component.h"
#include "engine/core/TypeIdentity.h"

namespace game {

// The exit panel, opened and closed by the back key (Escape, which the phone's back button sends).
class ExitScript : public engine::Component {
public:
    engine::Ref<engine::GameObject> exitPanel;

    void Awake() override;
    void Update() override;

    void OpenClosePanel();
    void ExitTheGame();

    static void Reflect(engine::TypeBuilder<ExitScript>& t);
};

} // namespace game
