/*
 * Delivers what the layers queued during a step, namely clip events and state enter or exit
 * notices, once the pose is set. Dispatch drains the queue in order and hands each notice to
 * FireEvent or NotifyBehaviours, which look up receivers on the animator's own object through
 * reflection. Callbacks can run arbitrary game code, so each stage holds a Ref to the animator and
 * returns false as soon as it is gone, after which no member may be touched. The controller is
 * kept alive for the whole pass, as the notices are indices into its tables.
 */
#include "engine/anim/Animator.h"

#include <array>
#include <span>

#include "engine/anim/StateMachineBehaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeInfo.h"

namespace engine {

namespace {
// The argument an event passes to an operation that takes `kind`; false when it cannot fit. An
// event without one passes the kind's zero, and an int fits a float.
bool ArgumentFor(ArgKind kind, const CallArg& given, CallArg& out) {
    // Numbers are the one mismatch let through: an Int 3 fits a Float operation, while a Float 3.5
    // for an Int is refused.
    const ArgKind got = KindOf(given);
    // Such an operation runs whatever the event carries; the value is dropped and is no mismatch.
    if (kind == ArgKind::None || kind == ArgKind::Object) {
        out = std::monostate{};
        return true;
    }
    if (got == ArgKind::None) {
        switch (kind) {
        case ArgKind::Int:
            out = 0;
            break;
        case ArgKind::Float:
            out = 0.0f;
            break;
        case ArgKind::String:
            out = std::string();
            break;
        default:
            out = false;
            break;
        }
        return true;
    }
    if (got != kind && !(kind == ArgKind::Float && got == ArgKind::Int)) return false;
    // An Int given to a Float operation is copied as the Int it is; no conversion happens here.
    out = given;
    return true;
}
} // namespace

void Animator::Dispatch() {
    if (pending_.empty() || !built_) return;
    std::shared_ptr<const AnimatorController> keep = built_;
    // The two lists take turns, so neither gives its memory back between frames.
    std::vector<Notice> notices = std::move(spareNotices_);
    notices.clear();
    // Leaves pending_ empty before the first callback, so notices raised by a callback wait for a
    // later Dispatch instead of changing the list being walked.
    notices.swap(pending_);
    Ref<Animator> self(this);
    for (const Notice& n : notices) {
        bool alive = n.kind == NoticeKind::Event ? FireEvent(*keep, n) : NotifyBehaviours(*keep, n);
        if (!alive || !self.get()) return;
        // A callback that swapped the controller made the remaining notices meaningless.
        if (built_ != keep) break;
    }
    notices.clear();
    if (spareNotices_.capacity() < notices.capacity()) spareNotices_ = std::move(notices);
}

bool Animator::FireEvent(const Controller& c, const Notice& n) {
    // The indices are not range checked: they must come from the same controller c, and an Event
    // notice needs a state with a clip.
    const auto& s = c.builtLayers()[static_cast<size_t>(n.layer)].states[static_cast<size_t>(n.state)];
    const AnimationEvent& e = s.clip->events[static_cast<size_t>(n.event)];
    Ref<Animator> self(this);
    // By reference, as a receiver may destroy another; on the stack for any usual object.
    constexpr size_t kOnStack = 16;
    std::array<Ref<Component>, kOnStack> onStack;
    std::vector<Ref<Component>> onHeap;
    const size_t count = gameObject().componentCount();
    if (count > kOnStack) onHeap.resize(count);
    std::span<Ref<Component>> receivers(count > kOnStack ? onHeap.data() : onStack.data(), count);
    size_t taken = 0;
    // The receivers are listed before any call, so a component added by a receiver does not get
    // this event. With 16 components the array on the stack is enough; with 17 the heap list is
    // used.
    gameObject().ForEachComponent([&](Component* comp) { receivers[taken++] = comp; });
    int found = 0;
    for (const Ref<Component>& r : receivers.first(taken)) {
        Component* comp = r.get();
        if (!comp) continue;
        const MethodInfo* m = comp->type().FindMethod(e.function);
        if (!m) continue;
        // Counted before the argument checks, so a receiver with an unfit signature gets its own
        // warning and not the "no receiver" one as well.
        ++found;
        if (m->args.size() > 1) {
            c.WarnOnce("arg:" + e.function, "The animation event '" + e.function + "' of clip '" +
                                                s.clip->name + "' passes one argument but " +
                                                comp->type().name + "." + e.function + " takes " +
                                                std::to_string(m->args.size()));
            continue;
        }
        CallArg arg;
        if (!ArgumentFor(m->arg, e.argument, arg)) {
            c.WarnOnce("arg:" + e.function,
                       "The animation event '" + e.function + "' of clip '" + s.clip->name + "' passes " +
                           engine::ToString(KindOf(e.argument)) + " but " + comp->type().name + "." +
                           e.function + " takes " + engine::ToString(m->arg));
            continue;
        }
        // The call takes an untyped pointer, so the component is first converted by its own type.
        void* target = comp->type().fromComponent(comp);
        World::SafeCall(comp, e.function.c_str(), [&] { m->call(target, arg); });
        if (!self.get()) return false;
    }
    if (found == 0)
        c.WarnOnce("event:" + e.function, "The animation event '" + e.function + "' of clip '" +
                                              s.clip->name + "' has no receiver: no component of '" + name() +
                                              "' has that operation");
    return true;
}

bool Animator::NotifyBehaviours(const Controller& c, const Notice& n) {
    const auto& s = c.builtLayers()[static_cast<size_t>(n.layer)].states[static_cast<size_t>(n.state)];
    if (s.behaviours.empty()) return true;
    Ref<Animator> self(this);
    // Built from the time stored in the notice and shared by all behaviours of the state, so each
    // one sees the same moment.
    AnimatorStateInfo info = InfoFor(n.layer, n.state, n.normalizedTime);
    for (const TypeInfo* type : s.behaviours) {
        StateMachineBehaviour* b = nullptr;
        for (Component* comp : gameObject().components())
            if (&comp->type() == type || comp->type().IsA(*type))
                if ((b = dynamic_cast<StateMachineBehaviour*>(comp))) break;
        if (!b) {
            // A behaviour the object lacks is added on first use; later notices find that
            // component. Adding it may run code that destroys this animator, hence the check that
            // follows.
            b = dynamic_cast<StateMachineBehaviour*>(gameObject().AddComponent(*type));
            if (!self.get()) return false;
        }
        if (!b || !b->enabled()) continue;
        if (n.kind == NoticeKind::Enter)
            World::SafeCall(b, "OnStateEnter", [&] { b->OnStateEnter(*this, info, n.layer); });
        else
            World::SafeCall(b, "OnStateExit", [&] { b->OnStateExit(*this, info, n.layer); });
        if (!self.get()) return false;
    }
    return true;
}

} // namespace engine
