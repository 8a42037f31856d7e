#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/EngineTypes.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Matrix4x4.h"
#include "engine/platform/Platform.h"
#include "engine/present/Display.h"
#include "engine/present/Gl.h"
#include "engine/present/SceneRenderer.h"
#include "engine/present/ShaderProgram.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderWorld.h"
#include "engine/testing/TestWorld.h"
#include "game/GameTypes.h"

using namespace engine;

namespace bench_render {

constexpr int kRenderers = 2000;
const PrimitiveType kShapes[] = {PrimitiveType::Cube, PrimitiveType::Sphere, PrimitiveType::Capsule};

// The same GL calls as the renderer's draw of the same scene, from data made beforehand: the
// clears, the pipeline's state, the uniforms, one instance upload and one instanced draw per shape.
struct RawGlLoop {
    SceneRenderer& r;
    Pipeline& pipeline;
    Matrix4x4 viewProj;
    // In the renderer's order: by shape as the shapes are numbered (sphere, capsule, cube).
    const int order[3] = {1, 2, 0};
    std::vector<float> instances;
    int counts[3] = {0, 0, 0};
    float sunDir[12] = {}, sunColor[12] = {1, 1, 1};

    RawGlLoop(Display& display, World& world)
        : r(display.scene()), pipeline(display.pipeline()),
          viewProj(SceneRenderer::ViewProjection(*RenderWorld::For(world).viewCamera(), 540.0f / 960.0f)) {
        for (int shape : order)
            for (int i = shape; i < kRenderers; i += 3) {
                Transform& t = world.Find("Shape" + std::to_string(i))->transform();
                Matrix4x4 m = Matrix4x4::TRS(t.position(), t.rotation(), t.lossyScale());
                instances.insert(instances.end(), m.m, m.m + 16);
                instances.insert(instances.end(), {static_cast<float>(i % 7) / 7, 0.5f, 0.8f, 1});
                ++counts[shape];
            }
        Vector3 sun = world.Find("Sun")->transform().forward();
        sunDir[0] = sun.x;
        sunDir[1] = sun.y;
        sunDir[2] = sun.z;
    }

    void Frame() {
        const ShaderProgram& lit = r.litProgram();
        MeshCache& meshes = r.meshes();
        const float zeros[32] = {};
        pipeline.Apply(pipeline.Clearing(false));
        glViewport(0, 0, 540, 960);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glScissor(0, 0, 540, 960);
        pipeline.Apply(pipeline.Clearing(true));
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        pipeline.Apply(r.opaqueState());
        glUniformMatrix4fv(lit.Uniform(SceneRenderer::kUniformViewProj), 1, GL_FALSE, viewProj.m);
        glUniform3f(lit.Uniform(SceneRenderer::kUniformAmbient), 0.25f, 0.25f, 0.25f);
        glUniform1i(lit.Uniform(SceneRenderer::kUniformDirectionalCount), 1);
        glUniform3fv(lit.Uniform(SceneRenderer::kUniformDirectionalDir), 4, sunDir);
        glUniform3fv(lit.Uniform(SceneRenderer::kUniformDirectionalColor), 4, sunColor);
        glUniform1i(lit.Uniform(SceneRenderer::kUniformPointCount), 0);
        glUniform4fv(lit.Uniform(SceneRenderer::kUniformPointPosition), 8, zeros);
        glUniform3fv(lit.Uniform(SceneRenderer::kUniformPointColor), 8, zeros);
        glBindBuffer(GL_ARRAY_BUFFER, meshes.instanceBuffer());
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(float)),
                     instances.data(), GL_STREAM_DRAW);
        size_t first = 0;
        for (int shape : order) {
            const MeshCache::GpuMesh* gpu = meshes.Get(kShapes[shape]);
            glBindVertexArray(gpu->vao);
            const GLsizei stride = MeshCache::kInstanceFloats * sizeof(float);
            for (GLuint k = 0; k < 5; ++k)
                glVertexAttribPointer(
                    2 + k, 4, GL_FLOAT, GL_FALSE, stride,
                    reinterpret_cast<void*>((first * MeshCache::kInstanceFloats + k * 4) * sizeof(float)));
            glDrawElementsInstanced(GL_TRIANGLES, gpu->indexCount, GL_UNSIGNED_INT, nullptr, counts[shape]);
            first += static_cast<size_t>(counts[shape]);
        }
        glBindVertexArray(0);
    }
};

// 2,000 shapes in a 50 × 40 grid in front of a camera, each in a colour of its own, under a sun.
// Both loops run in this process on the scene's one window, whose opening set the heap up for
// both (Window::Open). The hand-written loop's data is made with the scene, before the renderer's
// first frame, so that both draw over the same heap: made later, it would sit on the heap's top
// and keep what either loop's frames free below it from going back to the kernel, sparing that
// loop alone the page faults of taking it back.
struct Scene {
    test::TestWorld tw;
    std::unique_ptr<Display> display;
    std::unique_ptr<RawGlLoop> raw;
    std::string error;

    Scene() {
        if (const char* d = std::getenv("ZUNO_TEST_DISPLAY"); d && *d) setenv("DISPLAY", d, 1);
        display =
            Window::DisplayAvailable() ? Display::Open(tw.world(), {"zuno bench", 540, 960}, error) : nullptr;
        if (!display && error.empty()) error = "no display (run under xvfb-run -a)";
        GameObject* cam = GameObject::Create("Camera");
        cam->tag = "MainCamera";
        cam->transform().SetPosition({0, 10, -70});
        cam->transform().SetEulerAngles({12, 0, 0});
        cam->AddComponent<Camera>();
        GameObject* sun = GameObject::Create("Sun");
        sun->transform().SetEulerAngles({50, -30, 0});
        sun->AddComponent<Light>()->type = LightType::Directional;
        for (int i = 0; i < kRenderers; ++i) {
            GameObject* go = GameObject::Create("Shape" + std::to_string(i));
            go->transform().SetPosition({static_cast<float>(i % 50 - 25),
                                         static_cast<float>(i / 50 % 40) * 0.6f,
                                         static_cast<float>(i / 50) * 0.8f});
            go->transform().SetEulerAngles({0, static_cast<float>(i * 7 % 360), 0});
            go->transform().SetLocalScale({0.5f, 0.5f, 0.5f});
            go->AddComponent<MeshFilter>()->SetPrimitive(kShapes[i % 3]);
            auto* r = go->AddComponent<MeshRenderer>();
            r->SetSharedMaterial(Material::Create("M", {static_cast<float>(i % 7) / 7, 0.5f, 0.8f, 1}));
        }
        if (!display) return;
        raw = std::make_unique<RawGlLoop>(*display, tw.world());
        display->scene().Draw(tw.world(), 540, 960);
    }
};

Scene& TheScene() {
    // Built on the first call and kept: the library may call a benchmark function several times to
    // settle its iteration count, and both users need the same scene.
    static Scene scene;
    return scene;
}

long MinorFaults() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_minflt;
}

// Pages the process faulted in per frame: memory handed back to the kernel and taken again.
void CountFaults(benchmark::State& state, long before) {
    state.counters["faults"] =
        benchmark::Counter(static_cast<double>(MinorFaults() - before), benchmark::Counter::kAvgIterations);
}

void BM_Renderer2000(benchmark::State& state) {
    Scene& s = TheScene();
    if (!s.display) return state.SkipWithError(s.error.c_str());
    SceneRenderer& r = s.display->scene();
    const long faults = MinorFaults();
    for (auto _ : state) {
        r.Draw(s.tw.world(), 540, 960);
        state.PauseTiming();
        glFinish();
        state.ResumeTiming();
    }
    CountFaults(state, faults);
    state.counters["drawCalls"] = r.stats().drawCalls;
    state.counters["drawn"] = r.stats().renderers;
}
BENCHMARK(BM_Renderer2000)->Unit(benchmark::kMicrosecond);

void BM_RawGlLoop2000(benchmark::State& state) {
    Scene& s = TheScene();
    if (!s.display) return state.SkipWithError(s.error.c_str());
    const long faults = MinorFaults();
    for (auto _ : state) {
        s.raw->Frame();
        state.PauseTiming();
        glFinish();
        state.ResumeTiming();
    }
    CountFaults(state, faults);
}
BENCHMARK(BM_RawGlLoop2000)->Unit(benchmark::kMicrosecond);

// "vs_raw" is the renderer's frame time over the hand-written loop's, in runs of frames taken in
// turns so that both meet the same machine load. A frame's time leaves out the glFinish after it,
// as the two benchmarks above do; each side's page faults a frame are counted apart. Taking
// turns changes what lies on the heap's top between frames, so a heap that trims shows in the
// faults of the two benchmarks above, not always in these.
void BM_Renderer2000_VsRaw(benchmark::State& state) {
    Scene& s = TheScene();
    if (!s.display) return state.SkipWithError(s.error.c_str());
    SceneRenderer& r = s.display->scene();
    using Clock = std::chrono::steady_clock;
    constexpr int kRun = 8;
    Clock::duration rendererTime{}, rawTime{};
    long rendererFaults = 0, rawFaults = 0;
    auto run = [](auto&& frame, Clock::duration& time, long& faults) {
        const long before = MinorFaults();
        for (int i = 0; i < kRun; ++i) {
            const Clock::time_point start = Clock::now();
            frame();
            time += Clock::now() - start;
            glFinish();
        }
        faults += MinorFaults() - before;
    };
    for (auto _ : state) {
        run([&] { s.raw->Frame(); }, rawTime, rawFaults);
        run([&] { r.Draw(s.tw.world(), 540, 960); }, rendererTime, rendererFaults);
    }
    const double frames = static_cast<double>(state.iterations() * kRun);
    state.counters["vs_raw"] =
        std::chrono::duration<double>(rendererTime) / std::chrono::duration<double>(rawTime);
    state.counters["rendererFaults"] = static_cast<double>(rendererFaults) / frames;
    state.counters["rawFaults"] = static_cast<double>(rawFaults) / frames;
}
BENCHMARK(BM_Renderer2000_VsRaw)->Unit(benchmark::kMillisecond);

// The duel level in a window, frame after frame, as a player sees it.
void BM_DuelLevelFrame(benchmark::State& state) {
    RegisterEngineTypes();
    game::RegisterGameTypes();
    Platform::SetStore(KeyValueStore::OpenInMemory());
    test::TestWorld tw;
    tw.UseContent(std::string(ZUNO_SOURCE_DIR) + "/content");
    std::string error;
    auto display = Window::DisplayAvailable() ? Display::Open(tw.world(), {}, error) : nullptr;
    if (!display)
        return state.SkipWithError(error.empty() ? "no display (run under xvfb-run -a)" : error.c_str());
    if (!tw.LoadScene("Level")) return state.SkipWithError("the Level scene did not load");
    const long faults = MinorFaults();
    for (auto _ : state) {
        tw.Step();
        glFinish();
    }
    CountFaults(state, faults);
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DuelLevelFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace bench_render
