#include "game/dance/DanceHud.h"

#include "engine/reflect/TypeBuilder.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/ui/UIManager.h"

namespace game::Dancer {

using namespace engine;

namespace {
// A bar is drawn with its frame and name around it: the holder goes, unless the bar sits straight
// under the HUD's root.
GameObject* Holder(const Component* bar, const UIManager& hud) {
    if (!bar) return nullptr;
    const Transform* parent = bar->transform().parent();
    if (parent && &parent->gameObject() != &hud.gameObject()) return &parent->gameObject();
    return &bar->gameObject();
}
} // namespace

void DanceHud::Reflect(TypeBuilder<DanceHud>&) {}

void DanceHud::Start() {
    UIManager* hud = FindOnce(hud_);
    if (!hud) return;
    const Component* portrait = hud->opponentIcon.get();
    const Component* damage = hud->damageIndicatorStopButton.get();
    hud->ShowMovementHint(GamePlayJoysticMode::Swipe); // the dance is played by swiping
    for (GameObject* part :
         {Holder(hud->characterHealthBarImage.get(), *hud), Holder(hud->opponentHealthBarImage.get(), *hud),
          portrait ? &portrait->gameObject() : nullptr, damage ? &damage->gameObject() : nullptr}) {
        if (!part || !part->activeSelf()) continue;
        part->SetActive(false);
        hidden_.emplace_back(part);
    }
}

void DanceHud::LateUpdate() {
    // The level's HUD is drawn over the root object's, panels included: it steps aside for them.
    const UIManager* hud = FindOnce(hud_);
    bool show = true;
    if (hud)
        for (const Animator* panel :
             {hud->pauseAnimator.get(), hud->levelCompletedAnimator.get(), hud->gameOverAnimator.get()})
            if (panel && panel->gameObject().activeInHierarchy()) show = false;
    for (Transform* part : transform().children())
        if (part->gameObject().activeSelf() != show) part->gameObject().SetActive(show);
}

void DanceHud::OnDestroy() {
    if (UIManager* hud = hud_.get()) hud->ShowConfiguredMovementHint();
    for (const Ref<GameObject>& part : hidden_)
        if (GameObject* p = part.get()) p->SetActive(true);
    hidden_.clear();
}

} // namespace game::Dancer
