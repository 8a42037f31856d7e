#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/TypeIdentity.h"

namespace engine {

class Transform;
class World;
struct Scene;

// A scene object: name, tag, layer, active flag, a transform that is always there, components.
class GameObject final : public Object {
public:
    ~GameObject() override;

    std::string name;
    std::string tag = "Untagged";

    int layer() const { return layer_; }
    // Layers run 0 to 31; anything else is clamped so that layer masks stay defined.
    void SetLayer(int layer);

    Transform& transform() const { return *transform_; }
    World& world() const { return *world_; }
    Scene* scene() const { return scene_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    bool CompareTag(std::string_view t) const { return tag == t; }

    template <class T> T* AddComponent() {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>();
        T* raw = c.get();
        AttachComponent(std::move(c), TypeOf<T>());
        return raw;
    }
    // Adds a component of a type known by name; null when the type cannot be made.
    Component* AddComponent(const TypeInfo& type);

    template <class T> T* GetComponent() const {
        for (const auto& c : components_)
            if (!c->destroyed_)
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T> void GetComponents(std::vector<T*>& out) const {
        for (const auto& c : components_)
            if (!c->destroyed_)
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    template <class T> std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        GetComponents(out);
        return out;
    }
    Component* GetComponent(const TypeInfo& type) const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;

    // Every live component, the transform first.
    std::vector<Component*> components() const;
    // The same, without a list of its own; f must not add or remove components.
    template <class F> void ForEachComponent(F&& f) const {
        for (const auto& c : components_)
            if (!c->destroyed_) f(c.get());
    }
    size_t componentCount() const { return components_.size(); }

    // Active objects only; a name with slashes is a path from a root object ("Canvas/Hud").
    static GameObject* Find(std::string_view name);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

    // Made on the current world, active, at the origin.
    static GameObject* Create(std::string name = "GameObject");

    static void Reflect(TypeBuilder<GameObject>& t);

private:
    friend class World;
    friend class Transform;
    friend class Component;
    friend class ObjectBuilder;
    GameObject(World& world, std::string name);
    void AttachComponent(std::unique_ptr<Component> c, const TypeInfo& type);

    World* world_;
    Scene* scene_ = nullptr;
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false; // true once attached to the world and active up the chain
    bool attached_ = false;
    bool dontDestroyOnLoad_ = false;
    int32_t worldIndex_ = -1;
};

} // namespace engine

#include "engine/core/Transform.h"

namespace engine {

template <class T> T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_ && attached_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* child : transform_->children())
        if (T* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T> std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    std::vector<const GameObject*> stack{this};
    while (!stack.empty()) {
        const GameObject* go = stack.back();
        stack.pop_back();
        if (!includeInactive && go->attached_ && !go->activeInHierarchy_) continue;
        go->GetComponents(out);
        const auto& kids = go->transform_->children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(&(*it)->gameObject());
    }
    return out;
}

template <class T> T* GameObject::GetComponentInParent() const {
    for (Transform* t = transform_; t; t = t->parent())
        if (T* c = t->gameObject().GetComponent<T>()) return c;
    return nullptr;
}

template <class T> T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T> std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return gameObject_->GetComponentsInChildren<T>(includeInactive);
}
template <class T> T* Component::GetComponentInParent() const {
    return gameObject_->GetComponentInParent<T>();
}

} // namespace engine
