/*
 * Turns saved edits into a rebuilt running scene. Poll gathers the changed files the watcher
 * reports and holds them while a scene load is on its way, then hands them to Reload as one batch.
 * Reload forgets what was read from them, checks them and has the scene manager build the active
 * scene again; the switch itself happens later, when the scene manager runs.
 */
#include "engine/content/ContentReload.h"

#include <algorithm>
#include <utility>

#include "engine/content/SceneManager.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

ContentReload::ContentReload(World& world, ContentCheck& check)
    : world_(world), check_(check), watcher_(SceneManager::For(world).content().root()) {
    // Whoever edits content knows from the first lines that a save will show.
    Log::Info("Content: edits of " + SceneManager::For(world).content().root().string() +
              " are played as they are saved");
}

void ContentReload::Poll(FileWatcher::Clock::time_point now) {
    for (std::string& file : watcher_.Poll(now))
        if (std::find(waiting_.begin(), waiting_.end(), file) == waiting_.end())
            waiting_.push_back(std::move(file));
    if (waiting_.empty() || SceneManager::For(world_).loading()) return;
    std::sort(waiting_.begin(), waiting_.end());
    // The waiting list is emptied before the call, so a batch that fails is not tried again until
    // another change is seen.
    Reload(std::exchange(waiting_, {}));
}

// The list must hold at least one file, since both outcomes name the first; three files are logged
// as the first "(and 2 more)".
bool ContentReload::Reload(const std::vector<std::string>& files) {
    SceneManager& scenes = SceneManager::For(world_);
    ContentDatabase& content = scenes.content();
    const std::string scene = scenes.activeScene().name;
    // Comes before the checks and the build, which could otherwise be served from the cache.
    content.Forget(files);
    std::vector<ContentError> errors;
    for (const std::string& file : files) {
        const auto place = ContentDatabase::PlaceOfFile(file);
        // A file taken away is missed by whatever still uses it, which the scene's build finds;
        // the scene's own file is built just below.
        if (!place || !content.Has(place->first, place->second)) continue;
        if (place->first == ContentKind::Scene && place->second == scene) continue;
        check_.File(place->first, place->second, errors);
    }
    // One error in a changed file skips the build, so nothing is queued and beforeSwitch is not
    // called.
    if (errors.empty() && scenes.ReloadActiveScene(errors)) {
        if (beforeSwitch) beforeSwitch();
        const std::string more =
            files.size() > 1 ? " (and " + std::to_string(files.size() - 1) + " more)" : "";
        Log::Info("Content: " + files.front() + more + " changed; reloading the scene '" + scene + "'");
        problem_.clear();
        return true;
    }
    problem_.clear();
    for (const ContentError& e : errors) {
        Log::Error(e.ToString());
        problem_ += e.ToString() + "\n";
    }
    Log::Error("Content: " + files.front() + " changed but does not load; the scene '" + scene +
               "' plays on as it was");
    problem_ += "The scene plays on as it was until the content loads again.";
    return false;
}

} // namespace engine
