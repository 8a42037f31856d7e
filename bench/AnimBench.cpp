#include <benchmark/benchmark.h>

#include <string>

#include "engine/anim/Animator.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/testing/TestWorld.h"

using namespace engine;

namespace bench_anim {

struct Foot : Component {
    int64_t steps = 0;
    void Step() { ++steps; }
    static void Reflect(TypeBuilder<Foot>& t) { t.Method("Step", &Foot::Step); }
};

// A walk cycle: four curves on a child, one on the object, two foot steps a pass; a float
// parameter switches between walking and standing.
const char* kWalker = R"({"type": "AnimatorController", "fields": {
    "parameters": [{"name": "Speed", "type": "Float", "defaultFloat": 1}],
    "clips": [
        {"name": "Walk", "length": 0.8, "loop": true,
         "events": [{"time": 0.2, "function": "Step"}, {"time": 0.6, "function": "Step"}],
         "curves": [
            {"path": "Arm", "property": "localPosition.y", "curve": [[0, 0], [0.4, 0.2], [0.8, 0]]},
            {"path": "Arm", "property": "localRotation.z", "curve": [[0, -20], [0.4, 20], [0.8, -20]]},
            {"path": "Arm", "property": "localScale.x", "curve": [[0, 1], [0.4, 1.1], [0.8, 1]]},
            {"path": "Arm", "property": "localRotation.x", "curve": [[0, 0], [0.8, 10]]},
            {"property": "localPosition.y", "curve": [[0, 0], [0.4, 0.05], [0.8, 0]]}]},
        {"name": "Stand", "length": 1, "loop": true,
         "curves": [{"path": "Arm", "property": "localRotation.z", "curve": [[0, 0], [1, 0]]}]}],
    "layers": [{"states": [{"name": "Walk", "clip": "Walk"}, {"name": "Stand", "clip": "Stand"}],
        "transitions": [
            {"from": "Walk", "to": "Stand", "duration": 0.2, "conditions": [{"parameter": "Speed", "mode": "Less", "threshold": 0.5}]},
            {"from": "Stand", "to": "Walk", "duration": 0.2, "conditions": [{"parameter": "Speed", "mode": "Greater", "threshold": 0.5}]}]}]}})";

// count objects, each with a child "Arm"; withAnimator adds the animator and its receiver.
std::string Scene(int count, bool withAnimator) {
    std::string objects;
    for (int i = 0; i < count; ++i) {
        if (i) objects += ",";
        objects += R"({"name": "W)" + std::to_string(i) + R"(", "components": [)";
        if (withAnimator)
            objects +=
                R"({"type": "Animator", "fields": {"controller": {"asset": "Anim/Walker"}}}, {"type": "BenchFoot"})";
        objects += R"(], "children": [{"name": "Arm"}]})";
    }
    return R"({"objects": [)" + objects + "]}";
}

struct Crowd {
    test::TestWorld tw{1.0 / 60};
    explicit Crowd(int count, bool withAnimator) {
        TypeRegistry::Register<Foot>("BenchFoot");
        tw.WriteContent("Assets/Anim/Walker.json", kWalker);
        if (!tw.LoadJson(Scene(count, withAnimator))) throw std::runtime_error(tw.log().Text());
        tw.Step(); // first frame: starts and the default states' enter notices
    }
};

void PerAnimator(benchmark::State& state, int count) {
    state.counters["per_object"] = benchmark::Counter(count, benchmark::Counter::kIsIterationInvariantRate |
                                                                 benchmark::Counter::kInvert);
}

// A whole frame of the world with animated objects.
void BM_FrameWithAnimators(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Crowd crowd(count, true);
    for (auto _ : state) crowd.tw.Step();
    PerAnimator(state, count);
}
BENCHMARK(BM_FrameWithAnimators)->Arg(500)->Arg(5000)->Unit(benchmark::kMicrosecond);

// The same objects without animators: what a frame costs anyway.
void BM_FrameWithoutAnimators(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Crowd crowd(count, false);
    for (auto _ : state) crowd.tw.Step();
    PerAnimator(state, count);
}
BENCHMARK(BM_FrameWithoutAnimators)->Arg(500)->Unit(benchmark::kMicrosecond);

// Half the crowd switches state every frame (fading), the other half walks on.
void BM_FrameWithTransitions(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Crowd crowd(count, true);
    std::vector<Animator*> animators = crowd.tw.world().FindObjectsOfType<Animator>();
    bool slow = false;
    for (auto _ : state) {
        slow = !slow;
        for (size_t i = 0; i < animators.size(); i += 2) animators[i]->SetFloat("Speed", slow ? 0.0f : 1.0f);
        crowd.tw.Step();
    }
    PerAnimator(state, count);
}
BENCHMARK(BM_FrameWithTransitions)->Arg(500)->Unit(benchmark::kMicrosecond);

// Parameter writes by name, as game code does every frame.
void BM_SetFloatByName(benchmark::State& state) {
    Crowd crowd(1, true);
    Animator* a = crowd.tw.world().FindObjectOfType<Animator>();
    float v = 0;
    for (auto _ : state) {
        a->SetFloat("Speed", v);
        v += 0.001f;
    }
}
BENCHMARK(BM_SetFloatByName);

} // namespace bench_anim
