#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/content/ContentDatabase.h"
#include "engine/content/Resources.h"
#include "engine/content/SceneManager.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine::test {

// A temporary folder that is removed with the object.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    // Writes a file below the folder, making its parent folders.
    void Write(const std::string& relative, std::string_view text) const;

private:
    std::filesystem::path path_;
};

// A world for tests: fixed frame time, captured log, content in a temporary folder (or the
// repository's content/), stepped frame by frame.
class TestWorld {
public:
    explicit TestWorld(double dt = 1.0 / 60.0);
    ~TestWorld();

    World& world() { return *world_; }
    CapturedLog& log() { return log_; }
    TempDir& dir() { return dir_; }
    FixedClock& clock() { return *clock_; }

    void Step(int frames = 1);
    // Steps until at least this much real time passed.
    void StepSeconds(double seconds);

    // Content files written under the temporary content folder ("Scenes/Main.json", ...).
    void WriteContent(const std::string& relative, std::string_view json) const;
    void UseContent(const std::filesystem::path& root);
    ContentDatabase& content() { return SceneManager::For(*world_).content(); }

    // Builds and wakes the objects of an inline scene {"objects": [...]}; false on errors (logged).
    bool LoadJson(std::string_view sceneJson);
    bool LoadScene(std::string_view name) { return SceneManager::For(*world_).LoadSceneNow(name); }
    GameObject* Instantiate(std::string_view templateName, Transform* parent = nullptr);

    GameObject* Find(std::string_view name) const { return world_->Find(name); }
    template <class T> T* Find() const { return world_->FindObjectOfType<T>(true); }

private:
    TempDir dir_;
    CapturedLog log_;
    FixedClock* clock_;
    std::unique_ptr<World> world_;
};

} // namespace engine::test
