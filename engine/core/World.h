#pragma once

#include <array>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/DelayedCalls.h"
#include "engine/core/FramePhase.h"
#include "engine/core/GameObject.h"
#include "engine/core/LiveList.h"
#include "engine/core/Log.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace engine {

class World;

// An engine subsystem with work in phases of the frame. Each system type names its slot
// (`static constexpr SystemId kId`) and the phases it runs in (`static constexpr PhaseSet kPhases`);
// the world runs it in each of those phases at its slot's place.
class WorldSystem {
public:
    virtual ~WorldSystem() = default;
    virtual void Run(FramePhase phase, World& world) = 0;
    virtual void OnSceneLoaded(World&) {} // after a scene's objects woke up
};

// The running game: every object, the frame loop and the time.
class World {
public:
    explicit World(std::unique_ptr<Clock> clock = std::make_unique<SystemClock>());
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World& Current();
    static World* CurrentOrNull() { return current_; }
    void MakeCurrent() { current_ = this; }

    // One frame: the phases of kFrameOrder, in their order.
    void Step();

    // Timing each phase costs a clock read per phase, so it runs only while someone reads it (the
    // F1 overlay). Turning it on starts the profile afresh.
    void SetPhaseTiming(bool on);
    bool phaseTiming() const { return phaseTiming_; }
    const FrameProfile& frameProfile() const { return profile_; }

    const TimeState& time() const { return time_; }
    TimeState& mutableTime() { return time_; }
    void SetClock(std::unique_ptr<Clock> clock) { clock_ = std::move(clock); }

    GameObject* CreateGameObject(std::string name = "GameObject", Transform* parent = nullptr);
    // Deferred to the end of the frame (or later by delay); the object stays readable until then.
    void Destroy(Object* object, float delay = 0);
    void DestroyImmediate(Object* object);
    void DontDestroyOnLoad(GameObject& object);

    // Every attached object, in creation order (a destroyed object leaves a gap that the end of
    // some later frame closes up, keeping the order).
    class ObjectRange {
    public:
        using Slot = std::unique_ptr<GameObject>;
        class Iterator {
        public:
            Iterator(const Slot* p, const Slot* end) : p_(p), end_(end) { Skip(); }
            const Slot& operator*() const { return *p_; }
            const Slot* operator->() const { return p_; }
            Iterator& operator++() {
                ++p_;
                Skip();
                return *this;
            }
            bool operator==(const Iterator& o) const { return p_ == o.p_; }

        private:
            void Skip() {
                while (p_ != end_ && !*p_) ++p_;
            }
            const Slot* p_;
            const Slot* end_;
        };
        explicit ObjectRange(const std::vector<Slot>& v) : v_(v) {}
        Iterator begin() const { return {v_.data(), v_.data() + v_.size()}; }
        Iterator end() const { return {v_.data() + v_.size(), v_.data() + v_.size()}; }

    private:
        const std::vector<Slot>& v_;
    };
    ObjectRange objects() const { return ObjectRange(objects_); }
    template <class T> T* FindObjectOfType(bool includeInactive = false) const {
        for (const auto& go : objects())
            if (includeInactive || go->activeInHierarchy())
                if (T* t = go->GetComponent<T>()) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (const auto& go : objects())
            if (includeInactive || go->activeInHierarchy()) go->GetComponents(out);
        return out;
    }
    GameObject* Find(std::string_view name) const;

    RoutineScheduler& routines() { return routines_; }
    DelayedCalls& delayedCalls() { return delayed_; }
    Scene& activeScene() { return *activeScene_; }
    Scene& dontDestroyOnLoadScene() { return *keptScene_; }
    // Replaces every object not kept across loads by the built objects of the scene `name`, at
    // once, and tells the systems the new scene is awake.
    Scene& SwitchScene(std::string name, std::vector<std::unique_ptr<GameObject>> built);

    // The system of type T, made with these arguments the first time it is needed. Making one
    // while a phase runs is safe: the slots never move.
    template <class T, class... Args> T& EnsureSystem(Args&&... args) {
        auto& slot = systems_[static_cast<size_t>(T::kId)];
        if (!slot) {
            slot = std::make_unique<T>(std::forward<Args>(args)...);
            for (size_t p = 0; p < kPhaseCount; ++p)
                if (T::kPhases & PhaseBit(static_cast<FramePhase>(p)))
                    phaseSlots_[p] |= SlotSet{1} << static_cast<unsigned>(T::kId);
        }
        return static_cast<T&>(*slot);
    }
    template <class T> T* GetSystem() const {
        return static_cast<T*>(systems_[static_cast<size_t>(T::kId)].get());
    }
    // Tells every system that a scene's objects are awake.
    void NotifySceneLoaded();

    // Sent to every component of every attached object.
    void SendApplicationPause(bool paused);
    void SendApplicationQuit();

    // Calls a component callback; what it throws is logged and the frame goes on.
    template <class F> static void SafeCall(Component* c, const char* what, F&& f) {
        try {
            f();
        } catch (...) {
            LogCurrentException(c, what);
        }
    }
    static void LogCurrentException(const Component* c, const char* what);

    // Attaches objects that were built off-world (a template instance or a scene), then wakes them.
    void Attach(std::vector<std::unique_ptr<GameObject>> built, Scene* scene);
    std::unique_ptr<GameObject> NewDetachedObject(std::string name);
    void DiscardDetached(std::vector<std::unique_ptr<GameObject>> built);

    // Destroys every object not kept across scene loads, at once, with their callbacks.
    void DestroySceneObjects();
    int64_t objectCount() const { return static_cast<int64_t>(objects_.size() - objectGaps_); }

private:
    friend class GameObject;
    friend class Component;
    friend class Transform;

    enum List { kUpdate, kLateUpdate, kFixedUpdate };

    void Activate(GameObject& go);
    void Deactivate(GameObject& go);
    void PropagateActive(GameObject& go);
    void ActivateComponent(Component& c);
    void DeactivateComponent(Component& c);
    void AddToLists(Component& c);
    void RemoveFromLists(Component& c);
    void CompactLists();
    void ForgetStart(Component& c);
    void RunStarts();
    void RunSystems(FramePhase phase);
    template <size_t... I> void RunPhases(std::index_sequence<I...>);
    template <size_t... I> void RunTimedPhases(std::index_sequence<I...>);
    template <size_t I> void RunPhase();
    template <size_t I, size_t... K> void RunPhase(std::index_sequence<K...>);
    template <FrameWork W> void Run(FramePhase phase);
    void RecordPhaseTimes(const PhaseTimes& frame);
    void OnParentChanged(GameObject& go);
    void SendToAll(const char* what, const std::function<void(Component&)>& hook);
    void OnComponentAdded(Component& c);
    void OnEnabledChanged(Component& c);
    void ProcessDestroys();
    void DestroyNow(GameObject& go);
    void DestroyComponentNow(Component& c);
    void Unlink(GameObject& go);

    static World* current_;

    std::unique_ptr<Clock> clock_;
    TimeState time_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    size_t objectGaps_ = 0;
    void CloseObjectGaps();
    // One list per type for each hook, so each type's walk calls its hook directly.
    struct HookSlot {
        int list = 0;
        int32_t& operator()(Component& c) const;
    };
    struct TypeList {
        explicit TypeList(List l, HookWalk w) : walk(w), items(HookSlot{l}) {}
        HookWalk walk;
        LiveList<Component, HookSlot, HoleFill::FromEnd> items;
    };
    struct HookLists {
        std::vector<std::unique_ptr<TypeList>> types; // in the order their first component joined
        std::vector<int32_t> ofType;                  // TypeInfo::index → place in types, or -1
        std::vector<size_t> counts;                   // each list's length when the walk began
        std::vector<TypeList*> holed;                 // lists with holes to fill at the end of frame
        int walking = 0;
    };
    // Calls the hook of every component in its lists, type by type.
    void CallHook(List list);
    TypeList& ListOf(List list, const TypeInfo& type);
    HookLists hookLists_[3];
    std::vector<Component*> startQueue_;
    std::vector<ObjectHandle> destroyQueue_;
    std::vector<ObjectHandle> destroyBatch_;
    struct TimedDestroy {
        double due;
        ObjectHandle target;
    };
    std::vector<TimedDestroy> timedDestroys_;
    RoutineScheduler routines_;
    DelayedCalls delayed_;
    static constexpr size_t kSystemCount = static_cast<size_t>(SystemId::Count);
    std::array<std::unique_ptr<WorldSystem>, kSystemCount> systems_;
    using SlotSet = uint32_t;
    std::array<SlotSet, kPhaseCount> phaseSlots_{}; // the slots that run in each phase
    bool phaseTiming_ = false;
    FrameProfile profile_;
    std::unique_ptr<Scene> activeScene_;
    std::unique_ptr<Scene> keptScene_;
    int nextSceneHandle_ = 1;
    bool tearingDown_ = false;
    // Depth of walks over object trees that must not see an object freed under them.
    int busy_ = 0;
    struct Busy {
        explicit Busy(int& depth) : depth_(depth) { ++depth_; }
        ~Busy() { --depth_; }
        Busy(const Busy&) = delete;
        Busy& operator=(const Busy&) = delete;
        int& depth_;
    };
};

// Shorthands for game code, on the current world.
void Destroy(Object* object, float delay = 0);
template <class T> T* FindObjectOfType(bool includeInactive = false) {
    return World::Current().FindObjectOfType<T>(includeInactive);
}
template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    return World::Current().FindObjectsOfType<T>(includeInactive);
}
void DontDestroyOnLoad(GameObject& object);
// A partner found once: a reference that still reads is kept, one that reads as none is looked up
// among the active objects again.
template <class T> T* FindOnce(Ref<T>& partner) {
    if (!partner) partner = FindObjectOfType<T>();
    return partner.get();
}

} // namespace engine
