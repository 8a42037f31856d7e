#pragma once

#include <string>
#include <string_view>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Label.h"

// The UI's small steps on references the scene data may leave unset: each does nothing on none.
namespace game::ui {

template <class T> engine::GameObject* ObjectOf(const engine::Ref<T>& element) {
    T* e = element.get();
    return e ? &e->gameObject() : nullptr;
}

inline void Show(engine::GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

inline void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
    Show(object.get(), shown);
}

inline void SetText(const engine::Ref<engine::Label>& label, std::string text) {
    if (engine::Label* l = label.get()) l->text = std::move(text);
}

inline void Trigger(const engine::Ref<engine::Animator>& animator, std::string_view trigger) {
    if (engine::Animator* a = animator.get()) a->SetTrigger(trigger);
}

// A settings button's look: full when the setting is on, dimmed to 0.4 when off.
inline void ShowSetting(const engine::Ref<engine::CanvasGroup>& group,
                        const engine::Ref<engine::Label>& label, bool on, const char* onText,
                        const char* offText) {
    if (engine::CanvasGroup* g = group.get()) g->SetAlpha(on ? 1.0f : 0.4f);
    SetText(label, on ? onText : offText);
}

} // namespace game::ui
