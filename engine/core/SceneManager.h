#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class World;
class GameObject;

struct Scene {
    std::string name;
    int handle = 0;
    bool isLoaded = false;
};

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

// Loads scenes by name from content/Scenes/. A load replaces every object not kept across loads;
// a scene that fails to load leaves the current one as it was.
class SceneManager {
public:
    explicit SceneManager(World& world);
    ~SceneManager();

    Scene& activeScene() { return *active_; }
    Scene& dontDestroyOnLoadScene() { return *kept_; }

    // At the end of this frame.
    void LoadScene(std::string_view name);
    // At once; for start-up and tests. False (and a log line per error) when the scene cannot load.
    bool LoadSceneNow(std::string_view name);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
    // Assets are shared and released with their last user, so there is nothing to do here.
    std::shared_ptr<AsyncOperation> UnloadUnusedAssets();

    void AddSceneLoadedListener(std::function<void(Scene&)> listener);
    void EndOfFrame();

private:
    struct Pending {
        std::string name;
        std::shared_ptr<AsyncOperation> op;
        bool staged = false;
        std::vector<std::unique_ptr<GameObject>> objects;
    };
    bool Stage(Pending& p);
    void Activate(Pending& p);

    World& world_;
    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> kept_;
    std::vector<Pending> pending_;
    std::vector<std::function<void(Scene&)>> listeners_;
    int nextHandle_ = 1;
};

} // namespace engine
