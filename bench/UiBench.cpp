/*
 * Measures what a frame costs as a world fills up: empty, then with plain objects, then with a UI
 * left idle or rewritten each frame, and last a press by name and a draw in a window. Each
 * benchmark makes its TestWorld before it creates objects, since GameObject::Create is handed no
 * world. Building comes ahead of the timed loop, so comparing two benchmarks shows what the added
 * objects or writes cost.
 */
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/present/Display.h"
#include "engine/present/Gl.h"
#include "engine/present/UiRenderer.h"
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

namespace bench_ui {

// A canvas with n elements under a few panels: images, labels, buttons, sliders and toggles in turn,
// each with its rect, as a HUD and its menus are.
void BuildUi(int n) {
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<UIRect>();
    canvas->AddComponent<CanvasGroup>();
    Transform* panel = nullptr;
    for (int i = 0; i < n; ++i) {
        // Starts a panel at 0, 20, 40 and so on, so panel is set before the first element is
        // parented to it. As 20 is a multiple of 5, a full panel holds four elements of each kind.
        if (i % 20 == 0) {
            GameObject* p = GameObject::Create("Panel" + std::to_string(i / 20));
            p->transform().SetParent(&canvas->transform());
            p->AddComponent<UIRect>();
            p->AddComponent<CanvasGroup>();
            panel = &p->transform();
        }
        GameObject* go = GameObject::Create("Element" + std::to_string(i));
        go->transform().SetParent(panel);
        go->AddComponent<UIRect>();
        switch (i % 5) {
        case 0:
            go->AddComponent<Image>()->SetFillAmount(0.5f);
            break;
        case 1:
            go->AddComponent<Label>()->text = "LEVEL " + std::to_string(i);
            break;
        case 2:
            go->AddComponent<Image>();
            go->AddComponent<Button>()->onClick.AddListener([] {});
            break;
        case 3:
            go->AddComponent<Slider>();
            break;
        case 4:
            go->AddComponent<Toggle>();
            break;
        }
    }
}

void BM_EmptyFrame(benchmark::State& state) {
    test::TestWorld tw;
    for (auto _ : state) tw.Step();
}
BENCHMARK(BM_EmptyFrame);

void BM_PlainObjectsFrame(benchmark::State& state) {
    test::TestWorld tw;
    for (int i = 0; i < state.range(0); ++i) GameObject::Create("Plain");
    for (auto _ : state) tw.Step();
}
BENCHMARK(BM_PlainObjectsFrame)->Arg(200);

void BM_IdleUiFrame(benchmark::State& state) {
    test::TestWorld tw;
    BuildUi(static_cast<int>(state.range(0)));
    // One step ahead of the loop keeps first-frame work on the new objects out of the timing.
    tw.Step();
    for (auto _ : state) tw.Step();
}
BENCHMARK(BM_IdleUiFrame)->Arg(200)->Arg(2000);

// What a busy HUD does each frame: every bar, label and slider is written once.
void BM_UiRefreshFrame(benchmark::State& state) {
    test::TestWorld tw;
    BuildUi(static_cast<int>(state.range(0)));
    std::vector<Image*> images = tw.world().FindObjectsOfType<Image>();
    std::vector<Label*> labels = tw.world().FindObjectsOfType<Label>();
    std::vector<Slider*> sliders = tw.world().FindObjectsOfType<Slider>();
    int frame = 0;
    for (auto _ : state) {
        // Runs from 0 to 0.99 and starts over after 100 frames. The labels read the counter after
        // it is raised, so the first pass writes 0 to the bars and "1" to the labels.
        float t = static_cast<float>(frame++ % 100) / 100.0f;
        for (Image* i : images) i->SetFillAmount(t);
        for (Label* l : labels) l->text = std::to_string(frame);
        for (Slider* s : sliders) s->SetValueWithoutNotify(t);
        tw.Step();
    }
}
BENCHMARK(BM_UiRefreshFrame)->Arg(200);

// A press by name looks through every object of the world.
void BM_ClickByName(benchmark::State& state) {
    test::TestWorld tw;
    BuildUi(static_cast<int>(state.range(0)));
    // For 200 this is 200 - 3 = 197, and 197 % 5 is 2: the last element that got a Button. The
    // argument must be at least 5, or no such element exists.
    std::string last = "Element" + std::to_string((state.range(0) / 5) * 5 - 3);
    for (auto _ : state) benchmark::DoNotOptimize(UI::Click(last));
}
BENCHMARK(BM_ClickByName)->Arg(200);

// Drawing the UI of 200 elements in a window (40 labels among them), with the labels' outlines
// (1) or without (0): the outline's share of the UI's cost.
void BM_UiDraw(benchmark::State& state) {
    // Has to run before DisplayAvailable and Open, so that both see the chosen display. An unset
    // or empty variable leaves DISPLAY as it is.
    if (const char* d = std::getenv("ZUNO_TEST_DISPLAY"); d && *d) setenv("DISPLAY", d, 1);
    test::TestWorld tw;
    std::string error;
    auto display =
        Window::DisplayAvailable() ? Display::Open(tw.world(), {"zuno bench", 540, 960}, error) : nullptr;
    if (!display)
        return state.SkipWithError(error.empty() ? "no display (run under xvfb-run -a)" : error.c_str());
    BuildUi(200);
    for (Label* l : tw.world().FindObjectsOfType<Label>()) {
        l->fontSize = 48;
        l->outline = state.range(0) != 0;
    }
    UiRenderer& ui = display->ui();
    ui.Draw(tw.world(), 540, 960);
    for (auto _ : state) {
        ui.Draw(tw.world(), 540, 960);
        state.PauseTiming();
        // Waits for the GPU with the clock stopped, so the figure is the time spent in Draw and
        // one pass's queued work does not slow the next.
        glFinish();
        state.ResumeTiming();
    }
    state.counters["quads"] = ui.quads();
}
BENCHMARK(BM_UiDraw)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace bench_ui
