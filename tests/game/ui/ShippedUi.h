/*
 * Runs UI tests on the source tree's own content directory and lets them ask whether an element is
 * visible or what a label says without checking for null first.
 */
#pragma once

#include <filesystem>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Label.h"
#include "engine/ui/UI.h"
#include "game/ui/UIManager.h"
#include "tests/game/GameFixture.h"

namespace game::test {

// The shipped content: its level scenes, root object and UI root.
struct ShippedUi : GameFixture {
    ShippedUi() { tw.UseContent(std::filesystem::path(ZUNO_SOURCE_DIR) / "content"); }

    // Null counts as not shown, and so does an active object below an inactive parent.
    static bool Shown(const engine::GameObject* object) { return object && object->activeInHierarchy(); }
    static bool Shown(const engine::Ref<engine::GameObject>& object) { return Shown(object.get()); }
    template <class T> static bool Shown(const engine::Ref<T>& element) {
        return element && element->gameObject().activeInHierarchy();
    }
    static std::string Text(const engine::Ref<engine::Label>& label) {
        return label ? label->text : "(none)";
    }
};

} // namespace game::test
