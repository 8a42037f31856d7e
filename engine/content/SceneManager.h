#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/World.h"

namespace engine {

class ContentDatabase;
struct ContentError;

// A background scene load. Routines can wait for it: co_await operation;
class AsyncOperation {
public:
    // 0.9 once the scene is loaded and waiting for activation, 1 when it is active.
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool failed() const { return failed_; }
    // While false, a loaded scene waits at 0.9.
    bool allowSceneActivation = true;

private:
    friend class SceneManager;
    float progress_ = 0;
    bool done_ = false;
    bool failed_ = false;
};

// The content side of one world: its content folder, and the scenes it loads by name from
// content/Scenes/. A load replaces every object not kept across loads; a scene that fails to load
// leaves the current one as it was.
class SceneManager final : public WorldSystem {
public:
    explicit SceneManager(World& world) : world_(world) {}
    ~SceneManager() override;

    static SceneManager& For(World& world);
    static SceneManager* Find(const World& world) { return world.GetSystem<SceneManager>(); }

    ContentDatabase& content();
    void SetContent(std::shared_ptr<ContentDatabase> content);
    bool hasContent() const { return content_ != nullptr; }

    Scene& activeScene() { return world_.activeScene(); }
    Scene& dontDestroyOnLoadScene() { return world_.dontDestroyOnLoadScene(); }

    // At the end of this frame.
    void LoadScene(std::string_view name);
    // At once; for start-up and tests. False (and a log line per error) when the scene cannot load.
    bool LoadSceneNow(std::string_view name);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
    // Whether a scene load is on its way (at the end of the frame, or waiting for activation).
    bool loading() const { return !pending_.empty(); }
    // Builds the active scene again from its file now, to replace the running one at the end of
    // this frame; false with the errors, the running scene left alone, when it does not build.
    bool ReloadActiveScene(std::vector<ContentError>& errors);
    // Assets are shared and released with their last user, so there is nothing to do here.
    std::shared_ptr<AsyncOperation> UnloadUnusedAssets();

    void AddSceneLoadedListener(std::function<void(Scene&)> listener);

    static constexpr SystemId kId = SystemId::Scenes;
    static constexpr PhaseSet kPhases = PhaseBit(FramePhase::SceneSwitch);
    void Run(FramePhase phase, World& world) override;

private:
    struct Pending {
        std::string name;
        std::shared_ptr<AsyncOperation> op;
        bool staged = false;
        std::vector<std::unique_ptr<GameObject>> objects;
    };
    bool Build(Pending& p, std::vector<ContentError>& errors);
    bool Stage(Pending& p);
    void Activate(Pending& p);

    World& world_;
    std::shared_ptr<ContentDatabase> content_;
    std::vector<Pending> pending_;
    std::vector<std::function<void(Scene&)>> listeners_;
};

} // namespace engine
