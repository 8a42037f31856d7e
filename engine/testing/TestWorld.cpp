/*
 * Builds a world that tests drive by hand, with its content in a folder of its own. The
 * constructor registers the engine types, hands the world a fixed clock and points its scene
 * manager at the folder's content subfolder. Stepping, loading and instantiating first make this
 * world current, so a test may hold several.
 */
#include "engine/testing/TestWorld.h"

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <random>
#include <unistd.h>

#include "engine/EngineTypes.h"
#include "engine/content/ObjectBuilder.h"
#include "engine/content/SceneManager.h"

namespace engine::test {

namespace fs = std::filesystem;

TempDir::TempDir() {
    static std::atomic<int> counter{0};
    fs::path base = fs::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        // The process id separates test programs running at once, and the counter separates
        // folders within one.
        fs::path p = base / ("zuno-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::error_code ec;
        // Returns false when the folder already exists, for example left behind by an earlier
        // process with the same id, and the next number is tried.
        if (fs::create_directories(p, ec)) {
            path_ = p;
            return;
        }
    }
    throw std::runtime_error("cannot make a temporary folder in " + base.string());
}

TempDir::~TempDir() {
    std::error_code ec;
    // The error_code form keeps a failed removal from throwing out of the destructor.
    fs::remove_all(path_, ec);
}

void TempDir::Write(const std::string& relative, std::string_view text) const {
    fs::path p = path_ / relative;
    fs::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << text;
}

TestWorld::TestWorld(double dt) {
    RegisterEngineTypes();
    auto clock = std::make_unique<FixedClock>(dt);
    // The world takes ownership of the clock, so this plain pointer is valid only as long as the
    // world.
    clock_ = clock.get();
    world_ = std::make_unique<World>(std::move(clock));
    SceneManager::For(*world_).SetContent(std::make_shared<ContentDatabase>(dir_.path() / "content"));
}

TestWorld::~TestWorld() {
    // The world goes first, while the log and the content folder still exist.
    world_.reset();
}

void TestWorld::Step(int frames) {
    world_->MakeCurrent();
    for (int i = 0; i < frames; ++i) world_->Step();
}

void TestWorld::StepSeconds(double seconds) {
    // The small allowance absorbs rounding. At 1/60 of a second per frame, one second takes 60
    // steps even if the sum falls a hair short.
    double end = world_->time().realtime + seconds - 1e-9;
    while (world_->time().realtime < end) Step();
}

void TestWorld::WriteContent(const std::string& relative, std::string_view json) const {
    // Goes to the temporary folder even after UseContent has chosen another root.
    dir_.Write("content/" + relative, json);
}

void TestWorld::UseContent(const fs::path& root) {
    SceneManager::For(*world_).SetContent(std::make_shared<ContentDatabase>(root));
}

bool TestWorld::LoadJson(std::string_view sceneJson) {
    world_->MakeCurrent();
    std::vector<ContentError> errors;
    std::optional<Json> j = ParseContentJson(sceneJson, "<inline>", errors);
    ObjectBuilder builder(*world_, SceneManager::For(*world_).content());
    std::vector<std::unique_ptr<GameObject>> out;
    // On failure, the objects built so far are freed with out, and the scene gets none of them.
    if (!j || !builder.BuildSceneJson(*j, "<inline>", out, errors)) {
        for (const auto& e : errors) Log::Error(e.ToString());
        return false;
    }
    world_->Attach(std::move(out), &world_->activeScene());
    return true;
}

GameObject* TestWorld::Instantiate(std::string_view templateName, Transform* parent) {
    world_->MakeCurrent();
    // The engine:: prefix is needed because this method's name hides the free function.
    return engine::Instantiate(Resources::Load(templateName), parent);
}

} // namespace engine::test
