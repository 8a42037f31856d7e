/*
 * Queues scene loads and carries them out in EndOfFrame, in two stages. Stage builds the new
 * objects into the Pending entry, detached from the world, so a failed build leaves the active
 * scene in place. Activate then destroys the old scene's objects, attaches the new ones and tells
 * the listeners. LoadSceneNow runs both stages directly, without the queue.
 */
#include "engine/core/SceneManager.h"

#include "engine/content/ContentDatabase.h"
#include "engine/content/ObjectBuilder.h"
#include "engine/core/World.h"

namespace engine {

// The first scene gets handle 1 and the kept one 2, so the first load gets 3.
SceneManager::SceneManager(World& world) : world_(world) {
    active_ = std::make_unique<Scene>(Scene{"Untitled", nextHandle_++, true});
    kept_ = std::make_unique<Scene>(Scene{"DontDestroyOnLoad", nextHandle_++, true});
}

SceneManager::~SceneManager() = default;

void SceneManager::LoadScene(std::string_view name) {
    pending_.push_back({std::string(name), nullptr, false, {}});
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
    auto op = std::make_shared<AsyncOperation>();
    pending_.push_back({std::string(name), op, false, {}});
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadUnusedAssets() {
    auto op = std::make_shared<AsyncOperation>();
    // Returned already done, so a routine awaiting it goes on in the next frame.
    op->progress_ = 1;
    op->done_ = true;
    return op;
}

void SceneManager::AddSceneLoadedListener(std::function<void(Scene&)> listener) {
    listeners_.push_back(std::move(listener));
}

bool SceneManager::Stage(Pending& p) {
    // Set before the build, so a load held back from activation is not built again.
    p.staged = true;
    if (!world_.hasContent()) {
        Log::Error("Cannot load the scene '" + p.name + "': no content folder");
        return false;
    }
    ObjectBuilder builder(world_, world_.content());
    std::vector<ContentError> errors;
    if (!builder.BuildScene(p.name, p.objects, errors)) {
        for (const auto& e : errors) Log::Error(e.ToString());
        Log::Error("The scene '" + p.name + "' was not loaded");
        return false;
    }
    return true;
}

void SceneManager::Activate(Pending& p) {
    world_.DestroySceneObjects();
    // Kept alive to the end of the function, because the search for strays below compares scene
    // pointers with it.
    auto previous = std::move(active_);
    active_ = std::make_unique<Scene>(Scene{p.name, nextHandle_++, true});
    // Objects made by OnDestroy callbacks of the old scene go with it.
    std::vector<GameObject*> strays;
    for (const auto& go : world_.objects())
        if (go->scene() == previous.get() && !go->transform().parent()) strays.push_back(go.get());
    for (GameObject* go : strays) world_.DestroyImmediate(go);
    previous->isLoaded = false;
    world_.Attach(std::move(p.objects), active_.get());
    world_.NotifySceneLoaded();
    // A copy, so a listener may add another during the loop; the new one is first called on the
    // next load.
    auto listeners = listeners_;
    for (auto& l : listeners) l(*active_);
    if (p.op) {
        p.op->progress_ = 1;
        p.op->done_ = true;
    }
}

bool SceneManager::LoadSceneNow(std::string_view name) {
    Pending p{std::string(name), nullptr, false, {}};
    if (!Stage(p)) return false;
    Activate(p);
    return true;
}

void SceneManager::EndOfFrame() {
    if (pending_.empty()) return;
    // Loads asked for during activation wait for the next frame.
    auto pending = std::move(pending_);
    pending_.clear();
    std::vector<Pending> waiting;
    // Two plain loads queued in one frame are both staged and activated in turn, so the last one
    // stays active.
    for (auto& p : pending) {
        if (!p.staged) {
            if (!Stage(p)) {
                world_.DiscardDetached(std::move(p.objects));
                if (p.op) {
                    p.op->failed_ = true;
                    p.op->done_ = true;
                }
                continue;
            }
            if (p.op) p.op->progress_ = 0.9f;
        }
        if (!p.op || p.op->allowSceneActivation)
            Activate(p);
        else
            waiting.push_back(std::move(p));
    }
    // Held loads go behind those requested during activation: with A held and C requested by a
    // listener, the next frame handles C, then A.
    for (auto& w : waiting) pending_.push_back(std::move(w));
}

} // namespace engine
