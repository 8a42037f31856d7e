/*
 * Measures two ways of turning JSON documents into objects: instantiating a loaded template many
 * times and loading a scene over its previous copy. The documents are generated in code, written
 * to a temporary directory and read back through a ContentDatabase, so the normal loading path is
 * used. The component types must be registered before anything is loaded, because the documents
 * refer to them by name. A run counts only if the load succeeds and the log stays empty.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/EngineTypes.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/testing/TestWorld.h"

using namespace engine;

namespace bench_content {

// Has one field of each kind the documents fill: numbers, a vector, a string, a reference to an
// object and one to a component. The names given in Reflect are the keys that Leaf and Crate
// write, so they have to change together.
struct Part : Component {
    int hits = 0;
    float speed = 1;
    Vector3 offset;
    std::string label;
    Ref<GameObject> buddy;
    Ref<Part> partner;
    static void Reflect(TypeBuilder<Part>& t) {
        t.Field("hits", &Part::hits)
            .Field("speed", &Part::speed)
            .Field("offset", &Part::offset)
            .Field("label", &Part::label)
            .Field("buddy", &Part::buddy)
            .Field("partner", &Part::partner);
    }
};

struct Spin : Component {
    Vector3 axis{0, 1, 0};
    float degreesPerSecond = 90;
    // Empty on purpose of cost: a frame pays for the call but for no work in it.
    void Update() override {}
    static void Reflect(TypeBuilder<Spin>& t) {
        t.Field("axis", &Spin::axis).Field("degreesPerSecond", &Spin::degreesPerSecond);
    }
};

// Runs at the start of each benchmark function, which the library may call several times, so the
// same names get registered repeatedly.
void RegisterTypes() {
    RegisterEngineTypes();
    TypeRegistry::Register<Part>("BenchPart");
    TypeRegistry::Register<Spin>("BenchSpin");
}

// Built by appending: GCC 12 warns falsely about "text" + std::string.
std::string Named(const char* prefix, int i) {
    std::string s(prefix);
    s += std::to_string(i);
    return s;
}

// A leaf with both component kinds, pointing back at its root through an id.
Json Leaf(const std::string& name, const std::string& rootId, int i) {
    return {{"name", name},
            {"transform", {{"position", {i % 7, i / 7, 0}}, {"scale", {0.5, 0.5, 0.5}}}},
            {"components",
             {{{"type", "BenchPart"},
               {"fields",
                {{"hits", i},
                 {"speed", 1.5},
                 {"offset", {1, 2, 3}},
                 {"label", name},
                 {"buddy", {{"ref", rootId}}}}}},
              {{"type", "BenchSpin"}, {"fields", {{"axis", {0, 0, 1}}, {"degreesPerSecond", 45}}}}}}};
}

// A root, 7 groups and 42 leaves: 50 objects. The root's part points at a leaf's part.
Json Crate() {
    Json groups = Json::array();
    for (int g = 0; g < 7; ++g) {
        Json leaves = Json::array();
        for (int l = 0; l < 6; ++l) {
            Json leaf = Leaf(Named("Leaf", l), "#root", g * 6 + l);
            // Only this leaf gets an id, as the target of the root's "#core" reference. Leaf names
            // repeat from group to group and could not single one out.
            if (g == 0 && l == 0) leaf["id"] = "core";
            leaves.push_back(std::move(leaf));
        }
        groups.push_back({{"name", Named("Group", g)}, {"children", std::move(leaves)}});
    }
    return {
        {"name", "Crate"},
        {"id", "root"},
        {"components", {{{"type", "BenchPart"}, {"fields", {{"hits", 1}, {"partner", {{"ref", "#core"}}}}}}}},
        {"children", std::move(groups)}};
}

// 20 roots of 10 objects each: 200 objects.
Json Yard() {
    Json objects = Json::array();
    for (int r = 0; r < 20; ++r) {
        // The piles share one document, so each needs its own id; the stones of pile 3 point to
        // "#r3".
        const std::string id = Named("r", r);
        const std::string ref = Named("#r", r);
        Json kids = Json::array();
        for (int k = 0; k < 9; ++k) kids.push_back(Leaf(Named("Stone", k), ref, k));
        objects.push_back({{"name", Named("Pile", r)},
                           {"id", id},
                           {"transform", {{"position", {r, 0, 0}}}},
                           {"components", {{{"type", "BenchSpin"}}}},
                           {"children", std::move(kids)}});
    }
    return {{"objects", std::move(objects)}};
}

// The flags multiply the value by the iterations, divide by the time and invert the result, which
// gives seconds per item: 1,000 copies in 50 ms come out as 50 microseconds.
void PerItem(benchmark::State& state, const char* name, double items) {
    state.counters[name] = benchmark::Counter(items, benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
}

std::unique_ptr<World> MakeWorld(const std::filesystem::path& content) {
    auto w = std::make_unique<World>(std::make_unique<FixedClock>(1.0 / 60.0));
    SceneManager::For(*w).SetContent(std::make_shared<ContentDatabase>(content));
    return w;
}

// One iteration makes 1,000 copies; a fresh world between iterations keeps the count from growing.
void BM_TemplateInstantiate(benchmark::State& state) {
    const int copies = static_cast<int>(state.range(0));
    RegisterTypes();
    test::TempDir dir;
    dir.Write("content/Resources/Bench/Crate.json", Crate().dump());
    // Declared before the world, so it is already capturing when the world is made and the
    // template loads.
    CapturedLog log;
    auto world = MakeWorld(dir.path() / "content");
    // The path leaves out the Resources folder and the extension. The shared_ptr keeps the
    // template alive when the world it was loaded under is replaced.
    std::shared_ptr<const Template> crate = Resources::Load("Bench/Crate");
    if (!crate) {
        state.SkipWithError(("the template did not load: " + log.Text()).c_str());
        return;
    }
    size_t objects = 0;
    for (auto _ : state) {
        for (int i = 0; i < copies; ++i) benchmark::DoNotOptimize(Instantiate(*crate));
        state.PauseTiming();
        // Read before the world goes away, and overwritten by each iteration, so it is the count
        // of a single one: 1,000 crates of 50 objects make 50,000.
        objects = static_cast<size_t>(world->objectCount());
        world.reset();
        world = MakeWorld(dir.path() / "content");
        state.ResumeTiming();
    }
    PerItem(state, "per_copy", copies);
    PerItem(state, "per_object", static_cast<double>(objects));
    state.counters["objects_per_copy"] = static_cast<double>(objects) / copies;
    if (!log.entries.empty()) state.SkipWithError(("the world logged: " + log.Text()).c_str());
}
BENCHMARK(BM_TemplateInstantiate)->Arg(1000)->Unit(benchmark::kMillisecond);

// Each load replaces the previous copy of the scene, as a level restart does, and is followed by
// the frame that runs the scene's Start calls. Cold reads and parses the file every time; warm
// builds from the cached document.
void SceneLoad(benchmark::State& state, bool cold) {
    RegisterTypes();
    test::TempDir dir;
    dir.Write("content/Scenes/Bench/Yard.json", Yard().dump());
    CapturedLog log;
    auto world = MakeWorld(dir.path() / "content");
    // An untimed first load, so that the first timed one already has a scene to replace and the
    // warm case finds the document cached.
    bool ok = SceneManager::For(*world).LoadSceneNow("Bench/Yard");
    for (auto _ : state) {
        if (cold) SceneManager::For(*world).content().ClearCache();
        // The load stands to the left of && so that it still runs after an earlier failure; the
        // other way round, ok being false would skip it and the loop would time empty frames.
        ok = SceneManager::For(*world).LoadSceneNow("Bench/Yard") && ok;
        world->Step();
    }
    // Taken after the last Step, so it describes one loaded scene and not the sum over the
    // iterations.
    const auto objects = static_cast<double>(world->objectCount());
    PerItem(state, "per_object", objects);
    state.counters["objects"] = objects;
    if (!ok || !log.entries.empty())
        state.SkipWithError(("the scene did not load quietly: " + log.Text()).c_str());
}

void BM_SceneLoad(benchmark::State& state) {
    SceneLoad(state, false);
}
void BM_SceneLoad_ColdCache(benchmark::State& state) {
    SceneLoad(state, true);
}
BENCHMARK(BM_SceneLoad)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SceneLoad_ColdCache)->Unit(benchmark::kMicrosecond);

} // namespace bench_content
