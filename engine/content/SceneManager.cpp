/*
 * Queues scene loads and carries them out when the frame reaches Run. Each load is first staged,
 * its objects built apart from the running scene, and then activated, which switches the world
 * over and tells the listeners. An async load may rest between the two steps until its operation
 * allows activation. A reload of the active scene is built at once and only its activation is
 * queued, while LoadSceneNow does both steps without the queue.
 */
#include "engine/content/SceneManager.h"

#include <stdexcept>

#include "engine/content/ContentDatabase.h"
#include "engine/content/ObjectBuilder.h"

namespace engine {

SceneManager::~SceneManager() = default;

SceneManager& SceneManager::For(World& world) {
    return world.EnsureSystem<SceneManager>(world);
}

ContentDatabase& SceneManager::content() {
    if (!content_) throw std::logic_error("the world has no content folder");
    return *content_;
}

void SceneManager::SetContent(std::shared_ptr<ContentDatabase> content) {
    content_ = std::move(content);
}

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
    // Already done when returned, so a caller waiting on it goes straight on.
    op->progress_ = 1;
    op->done_ = true;
    return op;
}

void SceneManager::AddSceneLoadedListener(std::function<void(Scene&)> listener) {
    listeners_.push_back(std::move(listener));
}

bool SceneManager::Build(Pending& p, std::vector<ContentError>& errors) {
    // Marks the entry as built, so that Run activates a queued reload or a held scene without
    // building it a second time.
    p.staged = true;
    if (!content_) {
        errors.push_back({ContentDatabase::FileOf(ContentKind::Scene, p.name), "",
                          "no content folder to load the scene from"});
        return false;
    }
    ObjectBuilder builder(world_, *content_);
    return builder.BuildScene(p.name, p.objects, errors);
}

bool SceneManager::Stage(Pending& p) {
    std::vector<ContentError> errors;
    if (!Build(p, errors)) {
        for (const auto& e : errors) Log::Error(e.ToString());
        Log::Error("The scene '" + p.name + "' was not loaded");
        return false;
    }
    return true;
}

bool SceneManager::ReloadActiveScene(std::vector<ContentError>& errors) {
    Pending p{activeScene().name, nullptr, false, {}};
    if (!Build(p, errors)) {
        // A failed build can leave some objects behind; they are discarded here and the queue
        // stays untouched, so the running scene plays on.
        world_.DiscardDetached(std::move(p.objects));
        return false;
    }
    pending_.push_back(std::move(p));
    return true;
}

void SceneManager::Activate(Pending& p) {
    Scene& scene = world_.SwitchScene(p.name, std::move(p.objects));
    // Iterates over a copy, because a listener may add another one and so reallocate the vector;
    // the new one is first called at the next activation.
    auto listeners = listeners_;
    for (auto& l : listeners) l(scene);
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

void SceneManager::Run(FramePhase, World&) {
    if (pending_.empty()) return;
    // Loads asked for during activation wait for the next frame.
    auto pending = std::move(pending_);
    pending_.clear();
    std::vector<Pending> waiting;
    for (auto& p : pending) {
        if (!p.staged) {
            if (!Stage(p)) {
                world_.DiscardDetached(std::move(p.objects));
                if (p.op) {
                    // Failure also counts as done, so that whoever waits for the operation does
                    // not wait forever.
                    p.op->failed_ = true;
                    p.op->done_ = true;
                }
                continue;
            }
            if (p.op) p.op->progress_ = 0.9f;
        }
        // Loads without an operation activate at once, in queue order: with A and then B queued,
        // both are switched to in the same run and B stays.
        if (!p.op || p.op->allowSceneActivation)
            Activate(p);
        else
            waiting.push_back(std::move(p));
    }
    // Held scenes go behind loads queued during this run: if A is held and a listener asks for B,
    // the next run sees B, then A.
    for (auto& w : waiting) pending_.push_back(std::move(w));
}

} // namespace engine
