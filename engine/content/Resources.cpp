/*
 * Loads templates and assets for the current world and creates live copies of templates. The
 * Instantiate overloads all end in Build, which has ObjectBuilder make a detached tree, places its
 * root and then attaches the tree to a scene. Errors are logged here, and callers see just a null.
 */
#include "engine/content/Resources.h"

#include "engine/content/ObjectBuilder.h"
#include "engine/content/SceneManager.h"
#include "engine/core/World.h"

namespace engine {

namespace {
void LogErrors(const std::vector<ContentError>& errors) {
    for (const auto& e : errors) Log::Error(e.ToString());
}

// A null position or rotation means that the template's own value stays.
GameObject* Build(const Template& t, Transform* parent, const Vector3* position, const Quaternion* rotation) {
    World& world = World::Current();
    ObjectBuilder builder(world, SceneManager::For(world).content());
    std::vector<std::unique_ptr<GameObject>> out;
    std::vector<ContentError> errors;
    GameObject* root = builder.BuildTemplate(t, parent, out, errors);
    if (!root) {
        LogErrors(errors);
        Log::Error("Could not create '" + t.name + "'");
        return nullptr;
    }
    // Placed before Attach, so that Awake and OnEnable already see the final position and
    // rotation.
    if (position) root->transform().SetPosition(*position);
    if (rotation) root->transform().SetRotation(*rotation);
    // A copy under a parent joins the parent's scene, which need not be the active one.
    Scene* scene = parent ? parent->gameObject().scene() : &world.activeScene();
    // Takes over ownership of the objects; root stays usable because it points at the object and
    // not into the list.
    world.Attach(std::move(out), scene);
    return root;
}
} // namespace

std::shared_ptr<const Template> Resources::Load(std::string_view name) {
    std::vector<ContentError> errors;
    auto t = SceneManager::For(World::Current()).content().LoadTemplate(name, errors);
    if (!t) LogErrors(errors);
    return t;
}

std::shared_ptr<Asset> Resources::LoadAsset(std::string_view path) {
    std::vector<ContentError> errors;
    auto a = SceneManager::For(World::Current()).content().LoadAsset(path, errors);
    if (!a) LogErrors(errors);
    return a;
}

void Resources::LogWrongAssetType(std::string_view path) {
    Log::Error("The asset '" + std::string(path) + "' is not of the type asked for");
}

GameObject* Instantiate(const Template& t, Transform* parent) {
    return Build(t, parent, nullptr, nullptr);
}

GameObject* Instantiate(const Template& t, Vector3 position, Quaternion rotation, Transform* parent) {
    return Build(t, parent, &position, &rotation);
}

// Checks for null before the dereference, so the result of a failed Load can be passed straight
// in.
GameObject* Instantiate(const std::shared_ptr<const Template>& t, Transform* parent) {
    if (!t) {
        Log::Error("Instantiate: the template is none");
        return nullptr;
    }
    return Instantiate(*t, parent);
}

GameObject* Instantiate(const std::shared_ptr<const Template>& t, Vector3 position, Quaternion rotation,
                        Transform* parent) {
    if (!t) {
        Log::Error("Instantiate: the template is none");
        return nullptr;
    }
    return Instantiate(*t, position, rotation, parent);
}

} // namespace engine
