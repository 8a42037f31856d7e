/*
 * Runs a game world frame by frame: it owns the game objects, wakes, starts, updates and destroys
 * their components, and drives the systems and routines in between. Step turns the clock's time
 * into the frame's TimeState and then runs the phases of kFrameOrder, which reach RunStarts, the
 * hook lists, the systems and ProcessDestroys. Objects are built detached and enter through
 * Attach; from then on ActivateComponent and DeactivateComponent keep each component's flags,
 * start slot and hook list entries in step. Callbacks may create, switch or destroy objects at
 * nearly any point, so the walks use handles, re-read sizes or fixed counts, and busy_ puts off
 * immediate destruction while a tree is being changed.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <bit>
#include <chrono>
#include <cstring>
#include <utility>

#include "engine/reflect/TypeRegistry.h"

namespace engine {

World* World::current_ = nullptr;

namespace {
// Leaves both values as they are when no world is current, so a log line written outside a world
// keeps the caller's defaults.
void StampFromWorld(int64_t& frame, double& time) {
    if (World* w = World::CurrentOrNull()) {
        frame = w->time().frameCount;
        time = w->time().time;
    }
}
} // namespace

// The newest world becomes the current one. Both scenes exist from the start, so an object made
// without a parent has a scene to go to before the first SwitchScene.
World::World(std::unique_ptr<Clock> clock) : clock_(std::move(clock)) {
    activeScene_ = std::make_unique<Scene>(Scene{"Untitled", nextSceneHandle_++, true});
    keptScene_ = std::make_unique<Scene>(Scene{"DontDestroyOnLoad", nextSceneHandle_++, true});
    current_ = this;
    Log::SetStamp(&StampFromWorld);
}

// Makes this world current for the length of the teardown, because callbacks reach it through
// World::Current(). Each component in the snapshot gets its OnDisable before the first one gets
// OnDestroy. Raising busy_ turns a DestroyImmediate from a callback into a queued request, so
// nothing is freed under these loops.
World::~World() {
    tearingDown_ = true;
    World* previous = current_;
    current_ = this;
    routines_.Clear();
    ++busy_;
    // By handle: a callback may create objects (an explosion spawned in OnDestroy) while we walk.
    std::vector<ObjectHandle> components;
    for (const auto& go : objects())
        for (auto& c : go->components_) components.push_back(c->handle());
    for (ObjectHandle h : components)
        if (auto* c = static_cast<Component*>(ObjectRegistry::Resolve(h)); c && c->activeAndEnabled_) {
            // Cleared before the call: DeactivateComponent returns early on this flag, so
            // switching the component off from inside its own OnDisable cannot call it twice.
            c->activeAndEnabled_ = false;
            if (c->hooks_ & kHookOnDisable) SafeCall(c, "OnDisable", [&] { c->OnDisable(); });
        }
    // A component that never woke gets no OnDestroy, the same rule as in DestroyNow.
    for (ObjectHandle h : components)
        if (auto* c = static_cast<Component*>(ObjectRegistry::Resolve(h));
            c && c->awoken_ && !c->destroyed_) {
            c->destroyed_ = true;
            if (c->hooks_ & kHookOnDestroy) SafeCall(c, "OnDestroy", [&] { c->OnDestroy(); });
        }
    // Cleared a second time, as the callbacks above may have started new routines.
    routines_.Clear();
    // Children first, so no transform outlives its parent's list of children.
    for (auto it = objects_.rbegin(); it != objects_.rend(); ++it)
        if (*it) (*it)->transform_->children_.clear();
    objects_.clear();
    // Systems go after the objects, last slot first, so they still exist while component
    // destructors run.
    for (auto it = systems_.rbegin(); it != systems_.rend(); ++it) it->reset();
    current_ = previous == this ? nullptr : previous;
}

World& World::Current() {
    if (!current_) throw std::logic_error("no world is running");
    return *current_;
}

// Call it only from inside a catch block: the bare throw raises the exception being handled again
// to sort it by type, and with none in flight it would end the program.
void World::LogCurrentException(const Component* c, const char* what) {
    std::string msg;
    try {
        throw;
    } catch (const std::exception& e) {
        msg = DemangledName(typeid(e)) + ": " + e.what();
    } catch (...) {
        msg = "an unknown exception";
    }
    if (c && c->type_ && c->gameObject_)
        msg += " (in " + c->type().name + "." + what + " on '" + c->name() + "')";
    else
        msg += std::string(" (in ") + what + ")";
    Log::Error(msg);
}

// Parents the object before Attach, so that its scene and activity already follow from the parent
// when Awake could run. The local pose is kept, which places the new object at the parent's origin
// if its local position is zero.
GameObject* World::CreateGameObject(std::string name, Transform* parent) {
    std::vector<std::unique_ptr<GameObject>> one;
    one.push_back(NewDetachedObject(std::move(name)));
    GameObject* go = one.back().get();
    if (parent) go->transform_->SetParent(parent, false);
    Attach(std::move(one), parent ? parent->gameObject().scene_ : activeScene_.get());
    return go;
}

std::unique_ptr<GameObject> World::NewDetachedObject(std::string name) {
    return std::unique_ptr<GameObject>(new GameObject(*this, std::move(name)));
}

// Drops a built list that will not be attached. Only a parent already in the world outlives the
// list, so only its children are searched for the link; left there, it would point at freed
// memory.
void World::DiscardDetached(std::vector<std::unique_ptr<GameObject>> built) {
    for (auto& go : built) {
        if (go->transform_->parent_ && go->transform_->parent_->gameObject().attached_) {
            auto& sib = go->transform_->parent_->children_;
            sib.erase(std::remove(sib.begin(), sib.end(), go->transform_), sib.end());
        }
        go->transform_->children_.clear();
    }
    built.clear();
}

// Works in three passes: register every object, settle every activity flag, then run the
// callbacks. An Awake can therefore look up any object of the list, even one whose own Awake is
// still to come, and see whether it is active.
void World::Attach(std::vector<std::unique_ptr<GameObject>> built, Scene* scene) {
    std::vector<GameObject*> order;
    order.reserve(built.size());
    for (auto& go : built) {
        GameObject* raw = go.get();
        raw->attached_ = true;
        raw->scene_ = scene;
        // The object's slot in objects_. DestroyNow uses it to reach the slot without a search,
        // and CloseObjectGaps rewrites it when objects move.
        raw->worldIndex_ = static_cast<int32_t>(objects_.size());
        objects_.push_back(std::move(go));
        order.push_back(raw);
    }
    // Parents come before their children in a built list, so one pass settles activity.
    for (GameObject* go : order) {
        Transform* p = go->transform_->parent_;
        go->activeInHierarchy_ = go->activeSelf_ && (!p || p->gameObject().activeInHierarchy_);
    }
    // An Awake may destroy objects further down the list at once, so they are found by handle.
    std::vector<ObjectHandle> handles;
    handles.reserve(order.size());
    for (GameObject* go : order) handles.push_back(go->handle());
    for (ObjectHandle h : handles) {
        // The object is resolved and its component count read again on each turn, since the Awake
        // just run may have destroyed it, switched it off or added another component.
        for (size_t i = 0;; ++i) {
            auto* go = static_cast<GameObject*>(ObjectRegistry::Resolve(h));
            if (!go || !go->activeInHierarchy_ || i >= go->components_.size()) break;
            Component& c = *go->components_[i];
            if (!c.destroyed_) ActivateComponent(c);
        }
    }
}

// On an inactive object the component stays asleep until PropagateActive switches the object on.
void World::OnComponentAdded(Component& c) {
    if (c.gameObject_->activeInHierarchy_) ActivateComponent(c);
}

// A change before Awake needs no action here, as ActivateComponent reads enabled_ itself once the
// component is woken.
void World::OnEnabledChanged(Component& c) {
    if (!c.gameObject_->attached_ || !c.gameObject_->activeInHierarchy_ || !c.awoken_) return;
    if (c.enabled_)
        ActivateComponent(c);
    else
        DeactivateComponent(c);
}

// Takes a component as far as its state allows. Awake comes once and even when the component is
// disabled, as long as its object is active; OnEnable comes on each change to active and enabled.
// The flags are set before the calls, so a callback that leads back here repeats nothing.
void World::ActivateComponent(Component& c) {
    if (!c.awoken_) {
        c.awoken_ = true;
        if (c.hooks_ & kHookAwake) SafeCall(&c, "Awake", [&] { c.Awake(); });
    }
    // Asked again after Awake, which may have switched the object off.
    if (c.destroyed_ || !c.gameObject_->activeInHierarchy_) return;
    if (c.enabled_ && !c.activeAndEnabled_) {
        c.activeAndEnabled_ = true;
        // Joins the lists before OnEnable runs, so an OnEnable that disables the component again
        // finds a complete state for DeactivateComponent to undo.
        AddToLists(c);
        // A component switched off and on again before its Start keeps the slot it has, so it is
        // queued only once.
        if (!c.started_ && c.startSlot_ < 0) {
            c.startSlot_ = static_cast<int32_t>(startQueue_.size());
            startQueue_.push_back(&c);
        }
        if (c.hooks_ & kHookOnEnable) SafeCall(&c, "OnEnable", [&] { c.OnEnable(); });
    }
}

// The reverse of ActivateComponent, and harmless when repeated. A start slot is kept: RunStarts
// passes over a component that is inactive by then.
void World::DeactivateComponent(Component& c) {
    if (!c.activeAndEnabled_) return;
    c.activeAndEnabled_ = false;
    RemoveFromLists(c);
    if (c.hooks_ & kHookOnDisable) SafeCall(&c, "OnDisable", [&] { c.OnDisable(); });
}

// Brings an object and what lies below it in line with activeSelf_ and its parent. An unchanged
// result ends the descent: when a parent is switched on, a child whose own activeSelf_ is false
// stays off, and its subtree is not visited. Busy keeps DestroyImmediate from freeing the object
// during the walk.
void World::PropagateActive(GameObject& go) {
    if (!go.attached_) return;
    Busy busy(busy_);
    Transform* p = go.transform_->parent_;
    bool should = go.activeSelf_ && (!p || p->gameObject().activeInHierarchy_);
    if (should == go.activeInHierarchy_) return;
    go.activeInHierarchy_ = should;
    for (size_t i = 0; i < go.components_.size(); ++i) {
        Component& c = *go.components_[i];
        if (c.destroyed_) continue;
        if (should) {
            ActivateComponent(c);
        } else {
            DeactivateComponent(c);
            // Routines stop when the object goes inactive. Disabling just the component goes
            // through OnEnabledChanged, which leaves them running.
            routines_.StopAll(&c);
        }
        // A callback switched the object again; that call has settled the rest.
        if (go.activeInHierarchy_ != should) return;
    }
    // A copy, since a callback below may change the parent of one of these children and so alter
    // the list being walked.
    auto kids = go.transform_->children_;
    for (Transform* k : kids) PropagateActive(k->gameObject());
}

// Carries the whole subtree into the new parent's scene, then settles activity. An object that
// became a root keeps the scene it was in.
void World::OnParentChanged(GameObject& go) {
    if (!go.attached_) return;
    if (Transform* p = go.transform_->parent_) {
        Scene* s = p->gameObject().scene_;
        std::vector<GameObject*> stack{&go};
        while (!stack.empty()) {
            GameObject* g = stack.back();
            stack.pop_back();
            g->scene_ = s;
            for (Transform* k : g->transform_->children_) stack.push_back(&k->gameObject());
        }
    }
    PropagateActive(go);
}

// Finds or makes the list of one component type for one hook. ofType maps a type's index to a
// place in types, with -1 for none: if the first type to arrive has index 7, ofType grows to eight
// entries and ofType[7] becomes 0. The lists are held by pointer, so a reference to one stays good
// when a callback brings in a new type during a walk.
World::TypeList& World::ListOf(List l, const TypeInfo& type) {
    HookLists& h = hookLists_[l];
    const auto t = static_cast<size_t>(type.index);
    if (t >= h.ofType.size()) h.ofType.resize(t + 1, -1);
    if (h.ofType[t] < 0) {
        h.ofType[t] = static_cast<int32_t>(h.types.size());
        h.types.push_back(std::make_unique<TypeList>(l, type.walks[l]));
    }
    return *h.types[static_cast<size_t>(h.ofType[t])];
}

void World::AddToLists(Component& c) {
    // Must keep the order of List, since the same number picks the flag here, the hook list, the
    // type's walk and the component's listIndex_.
    static constexpr uint8_t flags[3] = {kHookUpdate, kHookLateUpdate, kHookFixedUpdate};
    for (int l = 0; l < 3; ++l)
        if ((c.hooks_ & flags[l]) && c.listIndex_[l] < 0) {
            ListOf(static_cast<List>(l), *c.type_).items.Add(c);
        }
}

void World::RemoveFromLists(Component& c) {
    for (int l = 0; l < 3; ++l)
        if (c.listIndex_[l] >= 0) {
            HookLists& h = hookLists_[l];
            TypeList& list = *h.types[static_cast<size_t>(h.ofType[static_cast<size_t>(c.type_->index)])];
            // Asked before Remove leaves its gap, so a list enters holed once however many
            // components leave it before the next compaction.
            if (!list.items.hasHoles()) h.holed.push_back(&list);
            list.items.Remove(c);
        }
}

// Takes the component out of the start queue, which holds plain pointers and would otherwise keep
// one to freed memory. The slot is emptied rather than erased, so the other components' slot
// numbers and the index in RunStarts stay right.
void World::ForgetStart(Component& c) {
    if (c.startSlot_ >= 0 && static_cast<size_t>(c.startSlot_) < startQueue_.size() &&
        startQueue_[static_cast<size_t>(c.startSlot_)] == &c)
        startQueue_[static_cast<size_t>(c.startSlot_)] = nullptr;
    c.startSlot_ = -1;
}

int32_t& World::HookSlot::operator()(Component& c) const {
    return c.listIndex_[list];
}

// Closes the gaps in the lists that have some. A hook being walked is left for a later call, as
// moving its entries would make the walk skip or repeat components.
void World::CompactLists() {
    for (HookLists& h : hookLists_) {
        if (h.holed.empty() || h.walking > 0) continue;
        for (TypeList* tl : h.holed) tl->items.Compact();
        h.holed.clear();
    }
}

void World::RunStarts() {
    // The size is read on every turn, so a component enabled by another's Start gets its own Start
    // in the same pass.
    for (size_t i = 0; i < startQueue_.size(); ++i) {
        Component* c = startQueue_[i];
        if (!c) continue;
        // Given up even if the component is inactive now; ActivateComponent can then queue it
        // again when it is next enabled.
        c->startSlot_ = -1;
        if (c->activeAndEnabled_ && !c->started_) {
            c->started_ = true;
            if (c->hooks_ & kHookStart) SafeCall(c, "Start", [&] { c->Start(); });
        }
    }
    startQueue_.clear();
}

void LogHookException(const Component* c, const char* what) {
    World::LogCurrentException(c, what);
}

// Calls one hook on its components, type by type. The slot counts are taken before the first call:
// if a type has 5 slots then and a callback enables a sixth component, that one is first called in
// the next walk. While walking is above 0, CompactLists leaves these slots where they are.
inline void World::CallHook(List l) {
    HookLists& h = hookLists_[l];
    // What joins during the walk (a component enabled, a new type) waits for the next walk.
    const size_t types = h.types.size();
    h.counts.resize(std::max(h.counts.size(), types));
    for (size_t t = 0; t < types; ++t) h.counts[t] = h.types[t]->items.slots().size();
    ++h.walking;
    for (size_t t = 0; t < types; ++t) {
        TypeList& list = *h.types[t];
        if (h.counts[t] > 0) list.walk(list.items.slots(), h.counts[t]);
    }
    --h.walking;
}

void World::RunSystems(FramePhase phase) {
    const SlotSet& slots = phaseSlots_[static_cast<size_t>(phase)];
    // In slot order, reading the set afresh: a system made during this walk runs if its place
    // is still ahead, and nothing moves under us.
    for (unsigned i = 0; i < kSystemCount; ++i) {
        // Shifting drops the slots already passed, and countr_zero jumps to the next one set. With
        // slots 0b10100, i goes from 0 to 2 and runs it, then from 3 to 4 and runs that, and at 5
        // nothing is left.
        const SlotSet ahead = slots >> i;
        if (!ahead) break;
        i += static_cast<unsigned>(std::countr_zero(ahead));
        systems_[i]->Run(phase, *this);
    }
}

void World::NotifySceneLoaded() {
    for (size_t i = 0; i < kSystemCount; ++i)
        if (systems_[i]) systems_[i]->OnSceneLoaded(*this);
}

// Does one kind of work from the frame table. The kind is a template argument, so only its own
// branch is compiled in. Delayed calls go by scaled time and therefore wait while timeScale is 0.
template <FrameWork W> [[gnu::always_inline]] inline void World::Run(FramePhase phase) {
    TimeState& t = time_;
    if constexpr (W == FrameWork::Starts)
        RunStarts();
    else if constexpr (W == FrameWork::FixedUpdate)
        CallHook(kFixedUpdate);
    else if constexpr (W == FrameWork::Update)
        CallHook(kUpdate);
    else if constexpr (W == FrameWork::LateUpdate)
        CallHook(kLateUpdate);
    else if constexpr (W == FrameWork::Systems)
        RunSystems(phase);
    else if constexpr (W == FrameWork::FixedRoutines) {
        ++t.fixedStepCount;
        routines_.ResumeFixed(t);
    } else if constexpr (W == FrameWork::Routines)
        routines_.ResumeFrame(t);
    else if constexpr (W == FrameWork::DelayedCalls)
        delayed_.Run(t.time);
    else if constexpr (W == FrameWork::Destroys)
        ProcessDestroys();
    else if constexpr (W == FrameWork::CloseGaps) {
        CompactLists();
        CloseObjectGaps();
    }
}

// The table's phase I, its work unrolled at compile time: the frame costs what it would written
// out by hand.
template <size_t I, size_t... K>
[[gnu::always_inline]] inline void World::RunPhase(std::index_sequence<K...>) {
    constexpr PhaseEntry phase = kFrameOrder[I];
    if constexpr (phase.eachFixedStep) {
        // Catches game time up in steps of fixedDeltaTime; none while the scale is 0.
        TimeState& t = time_;
        // The small tolerance lets a step run when rounding has left the accumulator a hair short
        // of it. With a step of 0.02, a frame of 0.05 from an empty accumulator runs two steps and
        // leaves about 0.01 for the next frame. The step must be above 0 for the loop to end.
        while (t.fixedAccumulator + 1e-7 >= t.fixedDeltaTime) {
            t.fixedAccumulator -= t.fixedDeltaTime;
            t.fixedTime += t.fixedDeltaTime;
            t.inFixedStep = true;
            (Run<phase.work[K]>(phase.phase), ...);
            t.inFixedStep = false;
        }
    } else {
        (Run<phase.work[K]>(phase.phase), ...);
    }
}

template <size_t I> [[gnu::always_inline]] inline void World::RunPhase() {
    RunPhase<I>(std::make_index_sequence<kFrameOrder[I].workCount>{});
}

// The comma fold runs from left to right, so the phases keep the order of the table.
template <size_t... I> void World::RunPhases(std::index_sequence<I...>) {
    (RunPhase<I>(), ...);
}

template <size_t... I> void World::RunTimedPhases(std::index_sequence<I...>) {
    using Clock = std::chrono::steady_clock;
    PhaseTimes times;
    Clock::time_point lap = Clock::now();
    // One clock reading ends a phase and begins the next, so no time between phases goes
    // uncounted.
    const auto timed = [&](size_t phase, auto run) {
        run();
        const Clock::time_point now = Clock::now();
        times.ms[phase] = std::chrono::duration<float, std::milli>(now - lap).count();
        lap = now;
    };
    (timed(I, [this] { RunPhase<I>(); }), ...);
    // The overlay may have turned timing off from inside the frame.
    if (phaseTiming_) RecordPhaseTimes(times);
}

void World::SetPhaseTiming(bool on) {
    // Only turning timing on from off starts a new profile; asking again while it runs keeps the
    // averages.
    if (on && !phaseTiming_) profile_ = {};
    phaseTiming_ = on;
}

void World::RecordPhaseTimes(const PhaseTimes& frame) {
    // A running average over about the last 30 frames.
    constexpr float kWeight = 1.0f / 30;
    FrameProfile& p = profile_;
    p.last = frame;
    for (size_t i = 0; i < kPhaseCount; ++i) {
        const float ms = frame.ms[i];
        // The first frame sets the average outright, so it need not climb from 0. After that each
        // frame moves it by a thirtieth of the difference: an average of 3 ms and a frame of 6 ms
        // give 3.1 ms.
        p.average.ms[i] = p.frames == 0 ? ms : p.average.ms[i] + (ms - p.average.ms[i]) * kWeight;
        p.max.ms[i] = std::max(p.max.ms[i], ms);
    }
    ++p.frames;
}

// Advances the world by one frame. The times are settled before the first phase, so all the work
// of a frame sees the same frameCount and time. Without a clock the frame still runs, with no time
// passed.
void World::Step() {
    MakeCurrent();
    TimeState& t = time_;
    double real = clock_ ? clock_->FrameSeconds() : 0;
    // Written as a negated test so that it catches NaN as well as negative times; either would
    // otherwise spoil the running sums.
    if (!(real >= 0)) real = 0;
    ++t.frameCount;
    t.realtime += real;
    t.unscaledDeltaTime = static_cast<float>(std::min(real, static_cast<double>(t.maximumDeltaTime)));
    t.deltaTime = t.unscaledDeltaTime * t.timeScale;
    t.unscaledTime += t.unscaledDeltaTime;
    t.time += t.deltaTime;
    // Game time feeds the fixed steps, so the cap also bounds how many a slow frame can add. At a
    // timeScale of 0.5 and a cap of 1/3, a real 0.5 s adds 0.5 to realtime, 0.333 to unscaledTime
    // and 0.167 here, which is 8 steps of 0.02.
    t.fixedAccumulator += t.deltaTime;

    // Chosen once a frame, so an untimed frame pays nothing per phase.
    if (phaseTiming_)
        RunTimedPhases(std::make_index_sequence<kPhaseCount>{});
    else
        RunPhases(std::make_index_sequence<kPhaseCount>{});
}

// Only queues the object; it lives on until ProcessDestroys. A second request is ignored.
void World::Destroy(Object* object, float delay) {
    if (!object || object->destroyRequested_) return;
    if (object->kind_ == Object::Kind::Transform) {
        Log::Error("Destroying a transform is not allowed; destroy its game object instead");
        return;
    }
    // A delayed request does not set destroyRequested_, so a plain Destroy can still come first;
    // the handle then resolves to nothing when the delay runs out. The delay counts in scaled
    // time.
    if (delay > 0) {
        timedDestroys_.push_back({time_.time + delay, object->handle()});
        return;
    }
    object->destroyRequested_ = true;
    destroyQueue_.push_back(object->handle());
}

void World::DestroyImmediate(Object* object) {
    if (!object) return;
    if (busy_ > 0) {
        // Freeing an object while its tree is being switched or torn down would pull the ground
        // from under that walk: it goes at the end of the frame instead.
        Log::Warning("DestroyImmediate during activation or destruction; destroying at the end of the frame");
        Destroy(object);
        return;
    }
    if (object->kind_ == Object::Kind::GameObject) {
        auto* go = static_cast<GameObject*>(object);
        // A detached object still belongs to the list it was built in, so it is not destroyed
        // here.
        if (!go->attached_) return;
        go->destroyRequested_ = true;
        DestroyNow(*go);
    } else if (object->kind_ == Object::Kind::Component) {
        auto* c = static_cast<Component*>(object);
        c->destroyRequested_ = true;
        DestroyComponentNow(*c);
    }
}

// Moves the delayed requests that are due into the queue first, so they go in this same pass. The
// loop then repeats until the queue stays empty, which takes in what the OnDestroy callbacks ask
// to destroy. Those requests land in the queue and not in the batch being walked.
void World::ProcessDestroys() {
    if (!timedDestroys_.empty()) {
        auto due = [&](const TimedDestroy& d) { return d.due <= time_.time; };
        for (const auto& d : timedDestroys_)
            if (due(d))
                if (Object* o = ObjectRegistry::Resolve(d.target)) Destroy(o);
        timedDestroys_.erase(std::remove_if(timedDestroys_.begin(), timedDestroys_.end(), due),
                             timedDestroys_.end());
    }
    while (!destroyQueue_.empty()) {
        // Swapped with a kept batch, so neither list gives its memory back every frame.
        std::swap(destroyBatch_, destroyQueue_);
        for (ObjectHandle h : destroyBatch_) {
            Object* o = ObjectRegistry::Resolve(h);
            if (!o) continue;
            if (o->kind_ == Object::Kind::GameObject)
                DestroyNow(*static_cast<GameObject*>(o));
            else if (o->kind_ == Object::Kind::Component)
                DestroyComponentNow(*static_cast<Component*>(o));
        }
        destroyBatch_.clear();
    }
}

// Destroys an object and its subtree in passes: switch everything off, call OnDestroy, unlink the
// transforms, free the memory. By the first OnDestroy the whole tree has been through OnDisable,
// and no memory goes until the last callback has returned.
void World::DestroyNow(GameObject& root) {
    Busy busy(busy_);
    // Everything below the object goes with it: callbacks parent first, then the memory.
    std::vector<GameObject*> tree;
    std::vector<GameObject*> stack{&root};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        tree.push_back(g);
        const auto& kids = g->transform_->children_;
        // Pushed last child first, so the stack hands them back in order: a root with children A
        // and B, where A has a child C, gives root, A, C, B.
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(&(*it)->gameObject());
    }
    std::vector<ObjectHandle> handles;
    for (GameObject* g : tree) {
        // Marked up front, so a Destroy on one of these objects from a callback does nothing.
        g->destroyRequested_ = true;
        handles.push_back(g->handle());
    }
    for (GameObject* g : tree) {
        for (size_t i = 0; i < g->components_.size(); ++i) {
            Component& c = *g->components_[i];
            if (c.destroyed_) continue;
            DeactivateComponent(c);
            routines_.StopAll(&c);
        }
        g->activeInHierarchy_ = false;
    }
    for (GameObject* g : tree)
        for (size_t i = 0; i < g->components_.size(); ++i) {
            Component& c = *g->components_[i];
            if (c.destroyed_) continue;
            c.destroyed_ = true;
            ForgetStart(c);
            // Stopped again, as an OnDisable or an earlier OnDestroy may have started a routine on
            // this component since the first pass.
            routines_.StopAll(&c);
            if (c.awoken_ && (c.hooks_ & kHookOnDestroy)) SafeCall(&c, "OnDestroy", [&] { c.OnDestroy(); });
        }
    if (Transform* p = root.transform_->parent_) {
        auto& sib = p->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), root.transform_), sib.end());
        root.transform_->parent_ = nullptr;
    }
    // Children that a callback moved elsewhere in the meantime leave with the tree all the same.
    for (GameObject* g : tree) {
        if (g != &root && g->transform_->parent_ && !g->transform_->parent_->gameObject().destroyRequested_) {
            auto& sib = g->transform_->parent_->children_;
            sib.erase(std::remove(sib.begin(), sib.end(), g->transform_), sib.end());
        }
        g->transform_->children_.clear();
        g->transform_->parent_ = nullptr;
    }
    // A gap stays where the object was, so the others keep their creation order; the gaps are
    // closed up once they are a quarter of the list, so the cost follows the objects destroyed.
    std::vector<std::unique_ptr<GameObject>> doomed;
    for (ObjectHandle h : handles) {
        auto* g = static_cast<GameObject*>(ObjectRegistry::Resolve(h));
        if (!g || !g->attached_) continue;
        size_t idx = static_cast<size_t>(g->worldIndex_);
        doomed.push_back(std::move(objects_[idx]));
        if (idx + 1 == objects_.size())
            objects_.pop_back();
        else
            ++objectGaps_;
        g->attached_ = false;
    }
    // The memory goes only now, when objects_ and the gap count are settled, so destructors never
    // see them half changed.
    doomed.clear();
}

// Removes one component from an object that lives on. The component is freed by the time this
// returns, so the caller must not use the reference again.
void World::DestroyComponentNow(Component& c) {
    if (c.destroyed_) return;
    Busy busy(busy_);
    GameObject& go = *c.gameObject_;
    DeactivateComponent(c);
    routines_.StopAll(&c);
    c.destroyed_ = true;
    ForgetStart(c);
    if (c.awoken_ && (c.hooks_ & kHookOnDestroy)) SafeCall(&c, "OnDestroy", [&] { c.OnDestroy(); });
    RemoveFromLists(c);
    auto& list = go.components_;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == &c) {
            // Held until after the erase, so the destructor runs when the object's list no longer
            // contains the component.
            auto doomed = std::move(list[i]);
            list.erase(list.begin() + static_cast<long>(i));
            break;
        }
}

// Closes the gaps DestroyNow left, keeping creation order. With 100 slots, 24 gaps are left alone
// (96 is below 100) and 25 are closed. It waits while busy_ is raised, since it changes
// worldIndex_ and moves the slots.
void World::CloseObjectGaps() {
    if (objectGaps_ == 0 || busy_ > 0 || objectGaps_ * 4 < objects_.size()) return;
    size_t w = 0;
    for (auto& go : objects_)
        if (go) {
            go->worldIndex_ = static_cast<int32_t>(w);
            // w never passes the entry being read, so no object is overwritten. Before the first
            // gap an entry is moved onto itself, which leaves a unique_ptr as it was.
            objects_[w++] = std::move(go);
        }
    objects_.resize(w);
    objectGaps_ = 0;
}

// Collects the roots before destroying the first, as DestroyNow changes objects_. Children need no
// entry of their own, since they go with their root, and handles pass over a root that is gone by
// its turn.
void World::DestroySceneObjects() {
    std::vector<GameObject*> roots;
    for (const auto& go : objects())
        if (!go->transform_->parent_ && !go->dontDestroyOnLoad_) roots.push_back(go.get());
    std::vector<ObjectHandle> handles;
    for (GameObject* r : roots) handles.push_back(r->handle());
    for (ObjectHandle h : handles)
        if (auto* go = static_cast<GameObject*>(ObjectRegistry::Resolve(h))) DestroyNow(*go);
}

// Replaces the active scene. The old objects are gone before the built ones are attached, so
// OnDestroy callbacks cannot find the new scene's objects. Systems hear of the new scene only
// after its Awake callbacks have run.
Scene& World::SwitchScene(std::string name, std::vector<std::unique_ptr<GameObject>> built) {
    DestroySceneObjects();
    // Kept until the end of the function, because strays are recognised by still pointing at this
    // scene.
    auto previous = std::move(activeScene_);
    activeScene_ = std::make_unique<Scene>(Scene{std::move(name), nextSceneHandle_++, true});
    // Objects made by OnDestroy callbacks of the old scene go with it.
    std::vector<GameObject*> strays;
    for (const auto& go : objects())
        if (go->scene() == previous.get() && !go->transform().parent()) strays.push_back(go.get());
    for (GameObject* go : strays) DestroyImmediate(go);
    previous->isLoaded = false;
    Attach(std::move(built), activeScene_.get());
    NotifySceneLoaded();
    return *activeScene_;
}

void World::DontDestroyOnLoad(GameObject& object) {
    if (object.transform_->parent_) {
        Log::Warning("DontDestroyOnLoad only works for root objects ('" + object.name + "' has a parent)");
        return;
    }
    std::vector<GameObject*> stack{&object};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        // Set on every descendant too: DestroySceneObjects looks at the flag of roots alone, so a
        // child later detached from this object still survives a switch.
        g->dontDestroyOnLoad_ = true;
        g->scene_ = keptScene_.get();
        for (Transform* k : g->transform_->children_) stack.push_back(&k->gameObject());
    }
}

// A plain name matches an active object at any depth, the first in creation order. A path starts
// at a root: "Level/Door/Handle" tries each active root named Level and asks it for "Door/Handle".
// An inactive match does not end the search, as another root may hold an active one.
GameObject* World::Find(std::string_view name) const {
    size_t slash = name.find('/');
    if (slash != std::string_view::npos) {
        std::string_view first = name.substr(0, slash);
        for (const auto& go : objects())
            if (go->activeInHierarchy_ && !go->transform_->parent_ && go->name == first)
                if (Transform* t = go->transform_->Find(name.substr(slash + 1)))
                    if (t->gameObject().activeInHierarchy_) return &t->gameObject();
        return nullptr;
    }
    for (const auto& go : objects())
        if (go->activeInHierarchy_ && go->name == name) return go.get();
    return nullptr;
}

// Calls a hook on every component that has woken, including those disabled or on inactive objects.
// Components created by the callbacks are not in the list and miss this round.
void World::SendToAll(const char* what, const std::function<void(Component&)>& hook) {
    MakeCurrent();
    // Held by reference: a callback may destroy other objects on the way.
    std::vector<Ref<Component>> targets;
    for (const auto& go : objects())
        for (auto& c : go->components_)
            if (c->awoken_ && !c->destroyed_) targets.emplace_back(c.get());
    for (auto& r : targets)
        if (Component* c = r.get()) SafeCall(c, what, [&] { hook(*c); });
}

void World::SendApplicationPause(bool paused) {
    SendToAll("OnApplicationPause", [paused](Component& c) { c.OnApplicationPause(paused); });
}

void World::SendApplicationQuit() {
    SendToAll("OnApplicationQuit", [](Component& c) { c.OnApplicationQuit(); });
}

// Acts on whichever world is current, and throws std::logic_error through World::Current() when
// there is none.
void Destroy(Object* object, float delay) {
    World::Current().Destroy(object, delay);
}
void DontDestroyOnLoad(GameObject& object) {
    World::Current().DontDestroyOnLoad(object);
}

} // namespace engine
