/*
 * Presses, slides and flips UI elements found by object name. An action finds its element, asks
 * Pressable, which logs the reason for a refusal, and then calls the element's own method, so its
 * listeners are raised as by a player's press. Missing words the warning when no element is found.
 */
#include "engine/ui/UI.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

namespace engine {

namespace {
template <class T> T* FindElement(std::string_view name) {
    World* world = World::CurrentOrNull();
    if (!world) return nullptr;
    if (name.find('/') != std::string_view::npos) {
        // A path is looked up as one object; if that one does not qualify, no other is tried.
        GameObject* go = GameObject::Find(name);
        T* t = go ? go->GetComponent<T>() : nullptr;
        return t && t->isActiveAndEnabled() ? t : nullptr;
    }
    for (const auto& go : world->objects()) {
        // Unusable objects are passed over, so an inactive panel's button does not hide an active
        // one of the same name.
        if (go->name != name || !go->activeInHierarchy()) continue;
        if (T* t = go->GetComponent<T>(); t && t->isActiveAndEnabled()) return t;
    }
    return nullptr;
}

// Why nothing answers to the name, for the warning.
std::string Missing(std::string_view name, const char* kind) {
    std::string msg = "UI: no active " + std::string(kind) + " named '" + std::string(name) + "'";
    if (World* world = World::CurrentOrNull())
        for (const auto& go : world->objects())
            if (go->name == name) {
                // Explains the first object of that name and stops; later ones are not mentioned.
                msg += go->activeInHierarchy() ? " (the object has no enabled " + std::string(kind) + ")"
                                               : " (the object is inactive)";
                break;
            }
    return msg;
}

bool Pressable(const Selectable& s, std::string_view name, const char* kind) {
    std::string what = std::string(kind) + " '" + std::string(name) + "'";
    // FindElement has already required active and enabled. The rest of CanBePressed is tested in
    // two parts, so that each refusal has its own warning.
    if (!s.IsInteractable()) {
        Log::Warning("UI: the " + what + " is not interactable");
        return false;
    }
    if (!CanvasGroup::AllowsRaycasts(s.gameObject())) {
        Log::Warning("UI: the " + what + " does not take presses (a canvas group above lets them through)");
        return false;
    }
    return true;
}
} // namespace

Button* UI::FindButton(std::string_view name) {
    return FindElement<Button>(name);
}

Slider* UI::FindSlider(std::string_view name) {
    return FindElement<Slider>(name);
}

Toggle* UI::FindToggle(std::string_view name) {
    return FindElement<Toggle>(name);
}

bool UI::Click(std::string_view name) {
    // A button that refuses ends the call; a toggle of the same name is not tried.
    if (Button* b = FindButton(name)) return Pressable(*b, name, "button") && b->Click();
    if (Toggle* t = FindToggle(name)) return Pressable(*t, name, "toggle") && t->Click();
    Log::Warning(Missing(name, "button"));
    return false;
}

bool UI::SetSliderValue(std::string_view name, float value) {
    Slider* s = FindSlider(name);
    if (!s) {
        Log::Warning(Missing(name, "slider"));
        return false;
    }
    if (!Pressable(*s, name, "slider")) return false;
    s->SetValue(value);
    // True says the slider was given the value, not that it changed: 5 on a 0 to 1 slider is
    // stored as 1.
    return true;
}

bool UI::SetToggle(std::string_view name, bool on) {
    Toggle* t = FindToggle(name);
    if (!t) {
        Log::Warning(Missing(name, "toggle"));
        return false;
    }
    if (!Pressable(*t, name, "toggle")) return false;
    t->SetIsOn(on);
    return true;
}

} // namespace engine
