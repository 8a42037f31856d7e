/*
 * Builds game objects, ties components to them and looks objects up in the current world. Adding a
 * component, by template or by TypeInfo, ends in AttachComponent, which fills in the owner, type
 * and hooks before the world hears of it. A component marked destroyed can still be in the list,
 * so lookups by type skip it.
 */
#include "engine/core/GameObject.h"

#include "engine/reflect/TypeBuilder.h"

#include <algorithm>

#include "engine/core/World.h"

namespace engine {

GameObject::GameObject(World& world, std::string n)
    : Object(Kind::GameObject), name(std::move(n)), world_(&world) {
    auto t = std::make_unique<Transform>();
    transform_ = t.get();
    // Attached first, so the transform heads the component list. attached_ is still false here, so
    // the world is not notified.
    AttachComponent(std::move(t), TypeOf<Transform>());
}

GameObject::~GameObject() = default;

void GameObject::SetLayer(int layer) {
    layer_ = std::clamp(layer, 0, 31);
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    world_->PropagateActive(*this);
}

void GameObject::AttachComponent(std::unique_ptr<Component> c, const TypeInfo& type) {
    c->gameObject_ = this;
    c->type_ = &type;
    c->hooks_ = type.hooks;
    // Taken before the move, which leaves c null.
    Component& ref = *c;
    components_.push_back(std::move(c));
    if (attached_) world_->OnComponentAdded(ref);
}

Component* GameObject::AddComponent(const TypeInfo& type) {
    if (!type.createComponent) return nullptr;
    // An object has one transform, so asking for another returns the existing one.
    if (type.cppType == typeid(Transform)) return transform_;
    auto c = type.createComponent();
    Component* raw = c.get();
    AttachComponent(std::move(c), type);
    return raw;
}

Component* GameObject::GetComponent(const TypeInfo& type) const {
    // With several matches, the one attached earliest wins.
    for (const auto& c : components_)
        if (!c->destroyed_ && c->type().IsA(type)) return c.get();
    return nullptr;
}

std::vector<Component*> GameObject::components() const {
    std::vector<Component*> out;
    out.reserve(components_.size());
    ForEachComponent([&](Component* c) { out.push_back(c); });
    return out;
}

GameObject* GameObject::Find(std::string_view n) {
    return World::Current().Find(n);
}

GameObject* GameObject::FindWithTag(std::string_view t) {
    // Walks the world's objects in list order, so the cost grows with their number; the first
    // active match is returned.
    for (const auto& go : World::Current().objects())
        if (go->activeInHierarchy() && go->tag == t) return go.get();
    return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view t) {
    std::vector<GameObject*> out;
    for (const auto& go : World::Current().objects())
        if (go->activeInHierarchy() && go->tag == t) out.push_back(go.get());
    return out;
}

void GameObject::Reflect(TypeBuilder<GameObject>& t) {
    t.Method("SetActive", &GameObject::SetActive);
}

GameObject* GameObject::Create(std::string n) {
    return World::Current().CreateGameObject(std::move(n));
}

} // namespace engine
