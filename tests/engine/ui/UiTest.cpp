/*
 * Checks presses, value changes, load errors, clamping and layout of the UI components, each test
 * against a fresh test world. A test loads a small JSON scene or builds objects in code, acts
 * through UI by object name or on the component itself, and compares what came of it. Where events
 * matter, the scene wires them to a Listener on the object Hud, which appends its calls to one
 * list, so order and count can be read from it. The Listener type must be registered before such a
 * scene loads, because the JSON names it by string.
 */
#include <gtest/gtest.h>

#include "engine/reflect/TypeBuilder.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UI.h"
#include "engine/ui/UIRect.h"

using namespace engine;

namespace {

// Writes down what the UI asked of it.
struct Listener : Component {
    std::vector<std::string> heard;
    void Ping() { heard.push_back("Ping"); }
    void Note(std::string s) { heard.push_back(s); }
    void Volume(float v) { heard.push_back("Volume " + std::to_string(v)); }
    void Flag(bool b) { heard.push_back(b ? "Flag on" : "Flag off"); }
    // The strings here are what a scene's "method" entry is matched against, so renaming one
    // breaks the JSON in the tests. Volume and Flag take the value the event carries, Note the
    // authored "argument", and Ping nothing.
    static void Reflect(TypeBuilder<Listener>& t) {
        t.Method("Ping", &Listener::Ping)
            .Method("Note", &Listener::Note)
            .Method("Volume", &Listener::Volume)
            .Method("Flag", &Listener::Flag);
    }
};

struct UiFixture : ::testing::Test {
    UiFixture() { TypeRegistry::Register<Listener>("Test.UiListener"); }
    test::TestWorld tw;
    Listener& listener() { return *tw.Find("Hud")->GetComponent<Listener>(); }
};

// The four authored calls leave only three entries, because SetActive goes to Panel and not to the
// listener. It also gives no component, so the test mixes calls on a component with a call on the
// object itself.
TEST_F(UiFixture, AButtonPressRunsItsCallsInOrder) {
    ASSERT_TRUE(tw.LoadJson(R"({"objects": [
        {"name": "Hud", "id": "hud", "components": [{"type": "Test.UiListener"}]},
        {"name": "Panel", "id": "panel"},
        {"name": "Menu", "components": [{"type": "CanvasGroup"}], "children": [
            {"name": "PauseButton", "components": [{"type": "Image"}, {"type": "Button", "fields": {"onClick": [
                {"target": {"ref": "#hud"}, "component": "Test.UiListener", "method": "Note", "argument": "first"},
                {"target": {"ref": "#hud"}, "component": "Test.UiListener", "method": "Ping"},
                {"target": {"ref": "#panel"}, "method": "SetActive", "argument": false},
                {"target": {"ref": "#hud"}, "component": "Test.UiListener", "method": "Note", "argument": "last"}]}}]}]}
    ]})"))
        << tw.log().Text();
    auto* button = UI::FindButton("PauseButton");
    ASSERT_NE(button, nullptr);
    std::vector<std::string> order;
    // Copies the list at the moment this listener runs. Had it run before the authored calls, the
    // copy would be shorter than the final list and the comparison below would fail.
    button->onClick.AddListener([&] { order = listener().heard; });
    EXPECT_TRUE(UI::Click("PauseButton"));
    EXPECT_EQ(listener().heard, (std::vector<std::string>{"first", "Ping", "last"}));
    EXPECT_EQ(order, listener().heard) << "listeners from code run after the authored calls";
    // Find does not return an inactive object, so a null result shows that SetActive(false) took
    // effect.
    EXPECT_FALSE(tw.Find("Panel"));
    EXPECT_TRUE(UI::Click("Menu/PauseButton")) << "by path as well";
    EXPECT_EQ(listener().heard.size(), 6u);
}

// The group sits on the parent and the button on the child, so the group cases show that a press
// takes account of what lies above the button. Each case changes one thing in an otherwise working
// setup.
TEST(UiPressTest, APressThatCannotLandDoesNothing) {
    struct Case {
        const char* name;
        std::function<void(Button&, CanvasGroup&)> block;
        const char* warning;
    };
    const Case cases[] = {
        {"not interactable", [](Button& b, CanvasGroup&) { b.interactable = false; }, "not interactable"},
        {"group not interactable", [](Button&, CanvasGroup& g) { g.interactable = false; },
         "not interactable"},
        {"group lets presses through", [](Button&, CanvasGroup& g) { g.blocksRaycasts = false; },
         "lets them through"},
        {"button disabled", [](Button& b, CanvasGroup&) { b.SetEnabled(false); }, "has no enabled button"},
        {"object inactive", [](Button& b, CanvasGroup&) { b.gameObject().SetActive(false); }, "is inactive"},
    };
    for (const Case& c : cases) {
        // A new world for each case keeps the log to that case's own warnings. With a shared one,
        // the "not interactable" logged by the first case would also satisfy the second.
        test::TestWorld w;
        GameObject* menu = GameObject::Create("Menu");
        auto* group = menu->AddComponent<CanvasGroup>();
        GameObject* go = GameObject::Create("Go");
        go->transform().SetParent(&menu->transform());
        auto* button = go->AddComponent<Button>();
        int clicks = 0;
        button->onClick.AddListener([&] { ++clicks; });
        c.block(*button, *group);
        EXPECT_FALSE(UI::Click("Go")) << c.name;
        EXPECT_EQ(clicks, 0) << c.name;
        EXPECT_TRUE(w.log().Contains(c.warning, LogLevel::Warning)) << c.name << ": " << w.log().Text();
        EXPECT_FALSE(button->Click()) << c.name << ": a press by code lands where a press by name does";
    }
}

// The steps act on one slider, so each starts from the value the step before left, and reordering
// them changes the expected results. What counts is a change of the clamped value, not the call:
// 1.5 becomes 1 and notifies, then 2.5 also becomes 1 and stays silent.
TEST_F(UiFixture, ASliderNotifiesOnlyWhenItsValueChanges) {
    ASSERT_TRUE(tw.LoadJson(R"({"objects": [
        {"name": "Hud", "id": "hud", "components": [{"type": "Test.UiListener"}]},
        {"name": "Music", "components": [{"type": "Slider", "fields": {"value": 0.5, "onValueChanged": [
            {"target": {"ref": "#hud"}, "component": "Test.UiListener", "method": "Volume"},
            {"target": {"ref": "#hud"}, "component": "Test.UiListener", "method": "Ping"}]}}]}
    ]})"))
        << tw.log().Text();
    auto* slider = UI::FindSlider("Music");
    ASSERT_NE(slider, nullptr);
    struct Step {
        std::function<void(Slider&)> act;
        float value;
        size_t raised; // entries the listener gained: two per notification
    };
    // Limits and rounding notify too when they move the value. Raising the maximum to 10 leaves 0
    // alone, so nothing is raised, but it makes room for 4.4. Whole numbers then turn 4.4 into 4,
    // and a minimum of 6 lifts 4 to 6, each adding two entries.
    const Step steps[] = {
        {[](Slider& s) { s.SetValueWithoutNotify(0.25f); }, 0.25f, 0},
        {[](Slider& s) { s.SetValue(0.25f); }, 0.25f, 0},
        {[](Slider& s) { s.SetValue(1.5f); }, 1.0f, 2},
        {[](Slider& s) { s.SetValue(2.5f); }, 1.0f, 0},
        {[](Slider& s) { s.SetValueWithoutNotify(-3); }, 0.0f, 0},
        {[](Slider& s) { s.SetMaxValue(10); }, 0.0f, 0},
        {[](Slider& s) { s.SetValue(4.4f); }, 4.4f, 2},
        {[](Slider& s) { s.SetWholeNumbers(true); }, 4.0f, 2},
        {[](Slider& s) { s.SetMinValue(6); }, 6.0f, 2},
    };
    // Counting from zero covers the load as well: had the authored 0.5 raised the event, step 0
    // would see extra entries.
    size_t before = 0;
    for (size_t i = 0; i < std::size(steps); ++i) {
        steps[i].act(*slider);
        EXPECT_FLOAT_EQ(slider->value(), steps[i].value) << "step " << i;
        EXPECT_EQ(listener().heard.size() - before, steps[i].raised) << "step " << i;
        before = listener().heard.size();
    }
    EXPECT_EQ(listener().heard[0], "Volume " + std::to_string(1.0f)) << "the value is passed along";
    EXPECT_TRUE(UI::SetSliderValue("Music", 8));
    EXPECT_EQ(listener().heard.back(), "Ping");
}

// The toggle starts on. After the silent change it is off while Icon is still active, so the first
// SetIsOn(true) is a real change and the second is not. The click then flips it to off, which
// gives two entries from three calls.
TEST_F(UiFixture, AToggleSetWithoutNotifyingRaisesNothing) {
    ASSERT_TRUE(tw.LoadJson(R"({"objects": [
        {"name": "Hud", "id": "hud", "components": [{"type": "Test.UiListener"}]},
        {"name": "Icon", "id": "icon"},
        {"name": "Haptics", "components": [{"type": "Toggle", "fields": {"isOn": true, "onValueChanged": [
            {"target": {"ref": "#hud"}, "component": "Test.UiListener", "method": "Flag"},
            {"target": {"ref": "#icon"}, "method": "SetActive"}]}}]}
    ]})"))
        << tw.log().Text();
    auto* toggle = UI::FindToggle("Haptics");
    toggle->SetIsOnWithoutNotify(false);
    EXPECT_TRUE(listener().heard.empty());
    EXPECT_TRUE(tw.Find("Icon"));
    toggle->SetIsOn(true);
    toggle->SetIsOn(true);
    EXPECT_TRUE(UI::Click("Haptics"));
    EXPECT_EQ(listener().heard, (std::vector<std::string>{"Flag on", "Flag off"}));
    EXPECT_FALSE(tw.Find("Icon")) << "the state reaches an operation that takes a bool";
}

// A call's parameter is checked against what the event carries while the scene loads, not when the
// event fires. A button event carries no value, so Volume lacks its float; a toggle offers a bool
// to Volume and a slider a float to Flag, and neither fits.
TEST(UiLoadTest, CallsThatCannotWorkAreLoadErrors) {
    TypeRegistry::Register<Listener>("Test.UiListener");
    struct Case {
        const char* element;
        const char* method;
        const char* error;
    };
    const Case cases[] = {
        {"Button", "Missing", "has no operation 'Missing'"},
        {"Button", "Volume", "takes a float"},
        {"Toggle", "Volume", "takes a float"},
        {"Slider", "Flag", "takes a bool"},
    };
    const char* event[] = {"onClick", "onValueChanged"};
    for (const Case& c : cases) {
        test::TestWorld w;
        std::string kind = c.element;
        std::string scene =
            R"({"objects": [{"name": "Hud", "id": "hud", "components": [{"type": "Test.UiListener"}]},
            {"name": "E", "components": [{"type": ")" +
            kind + R"(", "fields": {")" + event[kind == "Button" ? 0 : 1] +
            R"(": [{"target": {"ref": "#hud"}, "component": "Test.UiListener", "method": ")" + c.method +
            R"("}]}}]}]})";
        EXPECT_FALSE(w.LoadJson(scene)) << c.element << "." << c.method;
        EXPECT_TRUE(w.log().Contains(c.error)) << w.log().Text();
        EXPECT_EQ(w.Find("E"), nullptr) << "nothing of a failed scene stays";
    }
}

TEST_F(UiFixture, FillAndAlphaAreClamped) {
    GameObject* go = GameObject::Create("Bar");
    auto* image = go->AddComponent<Image>();
    auto* group = go->AddComponent<CanvasGroup>();
    struct Case {
        float in, out;
    };
    // Exact comparison works here because clamping gives back either the input itself or one of
    // the bounds 0 and 1.
    for (Case c : {Case{0.3f, 0.3f}, Case{-0.5f, 0}, Case{1.5f, 1}, Case{1, 1}, Case{0, 0}}) {
        image->SetFillAmount(c.in);
        group->SetAlpha(c.in);
        EXPECT_EQ(image->fillAmount(), c.out) << c.in;
        EXPECT_EQ(group->alpha(), c.out) << c.in;
    }
    ASSERT_TRUE(tw.LoadJson(R"({"objects": [{"name": "Loaded", "components": [
        {"type": "Image", "fields": {"fillAmount": 7, "color": [1, 1, 1, 0.5]}},
        {"type": "CanvasGroup", "fields": {"alpha": -2}}]}]})"));
    GameObject* loaded = tw.Find("Loaded");
    EXPECT_EQ(loaded->GetComponent<Image>()->fillAmount(), 1) << "authored values are clamped too";
    EXPECT_EQ(loaded->GetComponent<CanvasGroup>()->alpha(), 0);
    // The authored colour alpha of 0.5 times the group's 0.5 gives 0.25, so a group on the image's
    // own object counts too.
    loaded->GetComponent<CanvasGroup>()->SetAlpha(0.5f);
    EXPECT_FLOAT_EQ(loaded->GetComponent<Image>()->EffectiveAlpha(), 0.25f);
}

TEST_F(UiFixture, RectsLayOutInsideTheirParent) {
    ASSERT_TRUE(tw.LoadJson(R"({"objects": [{"name": "Canvas", "components": [
        {"type": "UIRect", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}}], "children": [
        {"name": "Corner", "components": [{"type": "UIRect", "fields": {"anchorMin": [0, 1], "anchorMax": [0, 1],
            "pivot": [0, 1], "anchoredPosition": [40, -40], "sizeDelta": [200, 80]}},
            {"type": "Label", "fields": {"text": "LEVEL 1", "fontSize": 48}}]}]}]})"))
        << tw.log().Text();
    auto* corner = tw.Find("Corner")->GetComponent<UIRect>();
    // The anchor is the canvas's top-left corner, (0, 1920) with y growing upward. The offset (40,
    // -40) puts the pivot at (40, 1880), and as the pivot is the element's own top-left corner,
    // its box hangs 80 below that, starting at y = 1800.
    EXPECT_EQ(corner->ScreenRect(), Rect(40, 1920 - 40 - 80, 200, 80));
    // Measured from the pivot, so the anchored offset does not appear and the box reaches from -80
    // up to 0.
    EXPECT_EQ(corner->rect(), Rect(0, -80, 200, 80));
    EXPECT_EQ(tw.Find("Corner")->GetComponent<Label>()->text, "LEVEL 1");
}

TEST_F(UiFixture, ScaleGrowsAnElementAndWhatItHoldsAboutTheirPivots) {
    ASSERT_TRUE(tw.LoadJson(R"({"objects": [{"name": "Panel", "components": [
        {"type": "UIRect", "fields": {"pivot": [0, 0], "anchoredPosition": [100, 100], "sizeDelta": [400, 200]}}],
        "children": [{"name": "Badge", "components": [{"type": "UIRect", "fields": {"anchorMin": [1, 1],
            "anchorMax": [1, 1], "sizeDelta": [40, 20]}}]}]}]})"))
        << tw.log().Text();
    auto* panel = tw.Find("Panel")->GetComponent<UIRect>();
    auto* badge = tw.Find("Badge")->GetComponent<UIRect>();
    const Rect panelAt = panel->ScreenRect(), badgeAt = badge->ScreenRect();
    struct Case {
        Vector3 panelScale, badgeScale;
        Rect panel, badge;
    };
    // The panel's pivot is its bottom-left corner, so (px, py) stays put under any scale. The
    // badge's centre lies on the panel's top-right corner, 400 and 200 away. At half scale that
    // centre moves to (px + 200, py + 100), and the 20 by 10 badge starts at (px + 190, py + 95).
    // With x flipped, the centre is at px - 400 and the badge begins 20 to its left.
    const float px = panelAt.x, py = panelAt.y;
    for (const Case& c : std::initializer_list<Case>{
             {{1, 1, 1}, {1, 1, 1}, panelAt, badgeAt},
             // A pulse on the badge grows it about its centre; the panel stays.
             {{1, 1, 1}, {2, 2, 1}, panelAt, {badgeAt.x - 20, badgeAt.y - 10, 80, 40}},
             // Half the panel: it shrinks toward its bottom-left pivot and takes the badge along.
             {{0.5f, 0.5f, 1}, {1, 1, 1}, {px, py, 200, 100}, {px + 190, py + 95, 20, 10}},
             // Flipped on x, the rect stays a rect.
             {{-1, 1, 1}, {1, 1, 1}, {px - 400, py, 400, 200}, {px - 420, py + 190, 40, 20}},
             {{0, 0, 1}, {1, 1, 1}, {px, py, 0, 0}, {px, py, 0, 0}},
         }) {
        panel->transform().SetLocalScale(c.panelScale);
        badge->transform().SetLocalScale(c.badgeScale);
        EXPECT_EQ(panel->ScreenRect(), c.panel) << c.panelScale.x;
        EXPECT_EQ(badge->ScreenRect(), c.badge) << c.panelScale.x << " " << c.badgeScale.x;
    }
    EXPECT_EQ(badge->rect(), Rect(-20, -10, 40, 20)) << "the layout itself does not scale";
}

} // namespace
