#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
struct Collision;
struct TypeInfo;
class World;

// A behaviour attached to a game object. The frame loop calls the hooks below in the
// order Awake, OnEnable, Start (once, before the first Update), Update, LateUpdate, ...
// Hooks are public so that the engine can tell at compile time which ones a type overrides.
class Component : public Object {
public:
    Component() : Object(Kind::Component) {}
    ~Component() override;

    // Components of one size share slabs: a type's components lie close together, which is what
    // its walk through Update reads, and adding one is no trip to the general heap.
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size) noexcept;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;
    const TypeInfo& type() const { return *type_; }

    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    bool isActiveAndEnabled() const { return activeAndEnabled_; }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool paused) { (void)paused; }
    virtual void OnApplicationQuit() {}
    virtual void OnTriggerEnter(Collider& other) { (void)other; }
    virtual void OnTriggerStay(Collider& other) { (void)other; }
    virtual void OnTriggerExit(Collider& other) { (void)other; }
    virtual void OnCollisionEnter(const Collision& collision) { (void)collision; }
    virtual void OnCollisionStay(const Collision& collision) { (void)collision; }
    virtual void OnCollisionExit(const Collision& collision) { (void)collision; }

    // Routines run until they finish, StopCoroutine/StopAllCoroutines, or the object is deactivated.
    Coroutine StartCoroutine(Routine routine);
    void StopCoroutine(Coroutine routine);
    void StopAllCoroutines();

    // Delayed calls by operation name, in game time. An unknown name is an error now, not later.
    bool Invoke(std::string_view method, float delay);
    bool InvokeRepeating(std::string_view method, float delay, float repeatRate);
    void CancelInvoke();
    void CancelInvoke(std::string_view method);
    bool IsInvoking(std::string_view method) const;
    bool IsInvoking() const;

    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;

protected:
    explicit Component(Kind kind) : Object(kind) {}

private:
    friend class GameObject;
    friend class World;
    friend class RoutineScheduler;
    friend class DelayedCalls;
    friend class ObjectBuilder;

    // Packed into one cache line with the base, so a type's walk through its hook reads little
    // more than the type's own fields.
    int32_t startSlot_ = -1;
    GameObject* gameObject_ = nullptr;
    const TypeInfo* type_ = nullptr;
    int32_t listIndex_[3] = {-1, -1, -1};
    uint32_t invokeEpoch_ = 0;
    uint32_t routineCount_ = 0;
    bool enabled_ : 1 = true;
    bool activeAndEnabled_ : 1 = false;
    bool awoken_ : 1 = false;
    bool started_ : 1 = false;
    bool destroyed_ : 1 = false;
    uint16_t hooks_ = 0;
};

// Which hooks a type overrides; found at compile time, so the frame loop walks only the
// components that do something in that phase, and physics prepares events only for listeners.
// Lifecycle callbacks a type leaves empty are not called at all.
enum ComponentHook : uint16_t {
    kHookUpdate = 1,
    kHookLateUpdate = 2,
    kHookFixedUpdate = 4,
    kHookTrigger = 8,
    kHookCollision = 16,
    kHookAwake = 32,
    kHookOnEnable = 64,
    kHookStart = 128,
    kHookOnDisable = 256,
    kHookOnDestroy = 512,
    // Beside the trigger and collision hooks: the type also hears a pair that stays touching.
    kHookTriggerStay = 1024,
    kHookCollisionStay = 2048
};

// One type's components through one hook, with direct calls: the frame loop pays one indirect
// call per type and hook, not one per component. Walks the first `count` slots; empty ones are
// components that left during the walk.
using HookWalk = void (*)(const std::vector<Component*>& items, size_t count);
void LogHookException(const Component* c, const char* what);

template <class F>
void WalkHook(const std::vector<Component*>& items, size_t count, const char* what, F call) {
    for (size_t i = 0; i < count; ++i)
        if (Component* c = items[i]) {
            try {
                call(c);
            } catch (...) {
                LogHookException(c, what);
            }
        }
}
template <class T> void WalkUpdate(const std::vector<Component*>& items, size_t count) {
    WalkHook(items, count, "Update", [](Component* c) { static_cast<T*>(c)->T::Update(); });
}
template <class T> void WalkLateUpdate(const std::vector<Component*>& items, size_t count) {
    WalkHook(items, count, "LateUpdate", [](Component* c) { static_cast<T*>(c)->T::LateUpdate(); });
}
template <class T> void WalkFixedUpdate(const std::vector<Component*>& items, size_t count) {
    WalkHook(items, count, "FixedUpdate", [](Component* c) { static_cast<T*>(c)->T::FixedUpdate(); });
}

template <class T> constexpr uint16_t HooksOf() {
    uint16_t h = 0;
    if constexpr (!std::is_same_v<decltype(&T::Awake), decltype(&Component::Awake)>) h |= kHookAwake;
    if constexpr (!std::is_same_v<decltype(&T::OnEnable), decltype(&Component::OnEnable)>) h |= kHookOnEnable;
    if constexpr (!std::is_same_v<decltype(&T::Start), decltype(&Component::Start)>) h |= kHookStart;
    if constexpr (!std::is_same_v<decltype(&T::OnDisable), decltype(&Component::OnDisable)>)
        h |= kHookOnDisable;
    if constexpr (!std::is_same_v<decltype(&T::OnDestroy), decltype(&Component::OnDestroy)>)
        h |= kHookOnDestroy;
    if constexpr (!std::is_same_v<decltype(&T::Update), decltype(&Component::Update)>) h |= kHookUpdate;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), decltype(&Component::LateUpdate)>)
        h |= kHookLateUpdate;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), decltype(&Component::FixedUpdate)>)
        h |= kHookFixedUpdate;
    if constexpr (!std::is_same_v<decltype(&T::OnTriggerEnter), decltype(&Component::OnTriggerEnter)> ||
                  !std::is_same_v<decltype(&T::OnTriggerStay), decltype(&Component::OnTriggerStay)> ||
                  !std::is_same_v<decltype(&T::OnTriggerExit), decltype(&Component::OnTriggerExit)>)
        h |= kHookTrigger;
    if constexpr (!std::is_same_v<decltype(&T::OnCollisionEnter), decltype(&Component::OnCollisionEnter)> ||
                  !std::is_same_v<decltype(&T::OnCollisionStay), decltype(&Component::OnCollisionStay)> ||
                  !std::is_same_v<decltype(&T::OnCollisionExit), decltype(&Component::OnCollisionExit)>)
        h |= kHookCollision;
    if constexpr (!std::is_same_v<decltype(&T::OnTriggerStay), decltype(&Component::OnTriggerStay)>)
        h |= kHookTriggerStay;
    if constexpr (!std::is_same_v<decltype(&T::OnCollisionStay), decltype(&Component::OnCollisionStay)>)
        h |= kHookCollisionStay;
    return h;
}

} // namespace engine
