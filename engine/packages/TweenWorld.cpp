/*
 * Owns a world's tweens and moves them once per frame. Run drops those whose target is gone and
 * advances the rest through Goto, which handles the delay, the first capture and the callbacks and
 * leaves the values to TweenerTo or SequenceTo; a sequence calls Goto on its children through
 * Span. Top-level cores sit in tweens_, children in their parent's items, and byId_ finds both. A
 * killed core leaves byId_ at once but stays in memory until Run finishes a pass, so code still
 * working on it keeps a valid reference.
 */
#include "engine/packages/TweenWorld.h"

#include <functional>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
// Shared by all worlds and never reset, so an id from one world does not match a tween in another.
uint64_t nextTweenId = 1;
constexpr double kInf = std::numeric_limits<double>::infinity();
// A frame can cross many short loops; past this many, the extra step callbacks are dropped.
constexpr int64_t kMaxStepCallbacks = 1000;

bool Yoyo(const TweenCore& c) {
    return c.loopType == LoopType::Yoyo;
}

// Which loop a time falls in and where inside it; the very end is the end of the last loop.
void Split(const TweenCore& c, double inner, int64_t& loop, double& t) {
    const double d = c.duration;
    const int l = c.EffectiveLoops();
    // Without this case the end would read as the start of a loop that does not exist: with
    // duration 2 and 3 loops, time 6 gives loop 2 at 2, not loop 3 at 0.
    if (l > 0 && inner >= d * l) {
        loop = l - 1;
        t = d;
        return;
    }
    loop = static_cast<int64_t>(std::floor(inner / d));
    t = inner - static_cast<double>(loop) * d;
}

// Destroyed, or going at the end of this frame: either way nothing more should run for it.
bool Gone(ObjectHandle h, ObjectHandle owner) {
    Object* o = ObjectRegistry::Resolve(h);
    if (!o || o->destroyRequested()) return true;
    if (owner.empty()) return false;
    Object* go = ObjectRegistry::Resolve(owner);
    return !go || go->destroyRequested();
}

// Unlike in Split, the very end counts all loops as done, so the last one gets its step callback
// too.
int64_t LoopsDone(const TweenCore& c, double inner) {
    const int l = c.EffectiveLoops();
    if (l > 0 && inner >= c.duration * l) return l;
    return static_cast<int64_t>(std::floor(inner / c.duration));
}
} // namespace

TweenWorld::~TweenWorld() = default;

ObjectHandle TweenWorld::OwnerOf(const Object& o) {
    auto* c = dynamic_cast<const Component*>(&o);
    return c ? c->gameObject().handle() : ObjectHandle{};
}

TweenWorld& TweenWorld::For(World& world) {
    return world.EnsureSystem<TweenWorld>();
}

TweenWorld* TweenWorld::Find() {
    World* w = World::CurrentOrNull();
    return w ? w->GetSystem<TweenWorld>() : nullptr;
}

TweenCore& TweenWorld::Create(bool sequence) {
    auto core = std::make_unique<TweenCore>();
    core->id = nextTweenId++;
    core->isSequence = sequence;
    if (sequence) core->ease = Ease::Linear;
    TweenCore& ref = *core;
    byId_[ref.id] = &ref;
    tweens_.push_back(std::move(core));
    return ref;
}

TweenCore* TweenWorld::Get(uint64_t id) const {
    auto it = byId_.find(id);
    return it == byId_.end() ? nullptr : it->second;
}

bool TweenWorld::Nest(TweenCore& seq, uint64_t childId, double at) {
    TweenCore* child = Get(childId);
    const char* problem = nullptr;
    if (seq.started)
        problem = "the sequence has already started";
    else if (!child)
        problem = "the tween is no longer running";
    else if (child == &seq)
        problem = "a sequence cannot hold itself";
    else if (child->parent)
        problem = "the tween already belongs to a sequence";
    else if (child->started)
        problem = "the tween has already started";
    // A ring of parents would make recursive walks such as Remove endless, so the ancestors of seq
    // are checked as well.
    for (TweenCore* p = seq.parent; !problem && p; p = p->parent)
        if (p == child) problem = "a sequence cannot hold a sequence it belongs to";
    if (problem) {
        Log::Warning(std::string("Sequence: cannot add the tween: ") + problem);
        return false;
    }
    std::unique_ptr<TweenCore> owned;
    for (auto it = tweens_.rbegin(); it != tweens_.rend(); ++it)
        if (it->get() == child) {
            // Leaves an empty slot instead of erasing it, since a callback may be adding tweens
            // while Run goes through tweens_ by index.
            owned = std::move(*it);
            break;
        }
    if (!owned) return false;
    // Must come before Full() below: with a parent, endless looping counts as one pass, otherwise
    // the end would be infinite.
    owned->parent = &seq;
    owned->paused = false;
    if (!std::isfinite(at) || at < 0) at = 0;
    TweenCore::Item item;
    item.at = at;
    item.tween = std::move(owned);
    double end = at + item.tween->Full();
    // upper_bound places the item after others with the same start, so ties keep the order they
    // were added in.
    auto pos = std::upper_bound(seq.items.begin(), seq.items.end(), at,
                                [](double a, const TweenCore::Item& i) { return a < i.at; });
    seq.items.insert(pos, std::move(item));
    seq.duration = std::max(seq.duration, end);
    seq.lastStart = at;
    return true;
}

void TweenWorld::AddCallback(TweenCore& seq, double at, std::function<void()> callback) {
    if (seq.started) {
        Log::Warning("Sequence: cannot add a callback: the sequence has already started");
        return;
    }
    if (!std::isfinite(at) || at < 0) at = 0;
    TweenCore::Item item;
    item.at = at;
    item.callback = std::move(callback);
    auto pos = std::upper_bound(seq.items.begin(), seq.items.end(), at,
                                [](double a, const TweenCore::Item& i) { return a < i.at; });
    seq.items.insert(pos, std::move(item));
    seq.duration = std::max(seq.duration, at);
}

void TweenWorld::Run(FramePhase, World& world) {
    const float game = world.time().deltaTime;
    const float real = world.time().unscaledDeltaTime;
    // Tweens made by callbacks in this pass start moving next frame.
    const size_t n = tweens_.size();
    for (size_t i = 0; i < n; ++i) {
        TweenCore* c = tweens_[i].get();
        if (!c || c->killed) continue;
        // A paused tween dies with its target too, or it would read as active forever.
        if (!Alive(*c)) {
            MarkKilled(*c);
            continue;
        }
        if (c->paused) continue;
        double dt = c->realTime ? real : game;
        // A tween that has not started goes on even when no time has passed, so one without a
        // delay captures and writes its start value while time is stopped.
        if (dt <= 0 && c->started) continue;
        try {
            Goto(*c, c->position + dt);
        } catch (...) {
            World::LogCurrentException(nullptr, "a tween");
            MarkKilled(*c);
        }
    }
    tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(),
                                 [](const std::unique_ptr<TweenCore>& c) { return !c || c->killed; }),
                  tweens_.end());
}

bool TweenWorld::Alive(const TweenCore& c) const {
    if (!c.target.empty() && Gone(c.target, c.targetOwner)) return false;
    if (!c.link.empty() && Gone(c.link, c.linkOwner)) return false;
    if (c.plugin && !c.plugin->Alive()) return false;
    for (const auto& item : c.items)
        if (item.tween && !Alive(*item.tween)) return false;
    return true;
}

void TweenWorld::Remove(TweenCore& c) {
    byId_.erase(c.id);
    for (auto& item : c.items)
        if (item.tween) Remove(*item.tween);
}

void TweenWorld::MarkKilled(TweenCore& c) {
    // The whole tree goes, because a child has no life apart from its sequence; Remove then makes
    // all its handles inactive.
    TweenCore* root = &c;
    while (root->parent) root = root->parent;
    root->killed = true;
    Remove(*root);
}

void TweenWorld::Call(const std::function<void()>& f, const char* what) {
    // silent_ is set while a sequence is put back to an earlier state, where its callbacks should
    // not run again.
    if (silent_ || !f) return;
    std::function<void()> copy = f; // the callback may replace itself while it runs
    try {
        copy();
    } catch (...) {
        World::LogCurrentException(nullptr, what);
    }
}

void TweenWorld::Goto(TweenCore& c, double full) {
    const double total = c.Total();
    full = std::clamp(full, 0.0, c.delay + total);
    const bool fresh = !c.started;
    if (fresh) {
        if (full < c.delay) {
            c.position = full;
            return;
        }
        c.started = true;
        // Runs once only: started stays true when a sequence rewinds, so later loops replay from
        // the same start value.
        if (c.plugin) c.plugin->Capture(c.relative);
    }
    const double prevInner = fresh ? 0 : std::clamp(c.position - c.delay, 0.0, total);
    const double inner = std::max(0.0, full - c.delay);
    c.position = full;
    if (c.isSequence)
        SequenceTo(c, prevInner, inner, fresh);
    else
        TweenerTo(c, prevInner, inner, fresh);
    if (c.killed) return;
    Call(c.onUpdate, "a tween's OnUpdate");
    if (c.killed) return;
    // True only on the step that reaches the end, so OnComplete does not repeat while a child
    // rests there; fresh covers a total of 0, which prevInner is never below.
    if (inner >= total && (fresh || prevInner < total)) {
        Call(c.onComplete, "a tween's OnComplete");
        // Children are kept, since a looping or backward-playing sequence needs them again.
        if (!c.parent && !c.killed) MarkKilled(c);
    }
}

void TweenWorld::TweenerTo(TweenCore& c, double prevInner, double inner, bool fresh) {
    if (!c.plugin) return;
    if (c.duration <= 0) {
        c.plugin->Apply(1, 0);
        return;
    }
    int64_t loop;
    double t;
    Split(c, inner, loop, t);
    double p = t / c.duration;
    // On the way back progress is mirrored before easing: with duration 2, time 3.5 is loop 1 at
    // 0.75, played as 0.25.
    if (Yoyo(c) && loop % 2 == 1) p = 1 - p;
    float eased =
        c.curve ? c.curve->Evaluate(static_cast<float>(p)) : EvaluateEase(c.ease, static_cast<float>(p));
    int added = c.loopType == LoopType::Incremental ? static_cast<int>(loop) : 0;
    c.plugin->Apply(eased, added);
    if (c.onStepComplete) {
        // With duration 1 and 5 loops, moving from 1.5 to 4.2 gives 4 - 1 = 3 calls; moving
        // backwards gives zero or less, so none.
        int64_t steps = LoopsDone(c, inner) - (fresh ? 0 : LoopsDone(c, prevInner));
        for (int64_t i = 0; i < std::min(steps, kMaxStepCallbacks) && !c.killed; ++i)
            Call(c.onStepComplete, "a tween's OnStepComplete");
    }
}

void TweenWorld::SequenceTo(TweenCore& c, double prevInner, double inner, bool fresh) {
    const double d = c.duration;
    if (d <= 0) {
        Span(c, fresh ? -kInf : 0, 0);
        return;
    }
    // Sequence time inside a loop: yoyo loops with an odd index play backwards.
    auto local = [&](int64_t loop, double t) { return Yoyo(c) && loop % 2 == 1 ? d - t : t; };
    // Span leaves out the point it starts from, so a yoyo loop does not repeat the callback that
    // just ran at the turn. Other loops start at minus infinity so that a callback at 0 runs
    // again.
    auto loopStart = [&](int64_t loop) { return Yoyo(c) ? (loop % 2 == 1 ? d : 0.0) : -kInf; };
    auto loopEnd = [&](int64_t loop) { return Yoyo(c) && loop % 2 == 1 ? 0.0 : d; };
    int64_t kp = 0, kn;
    double tp = 0, tn;
    if (!fresh) Split(c, prevInner, kp, tp);
    Split(c, inner, kn, tn);
    double from = fresh ? -kInf : local(kp, tp);
    if (kn == kp) {
        Span(c, from, local(kn, tn));
        return;
    }
    if (kn < kp) {
        // Only a parent playing backwards gets here: settle the values, skip the callbacks.
        bool was = silent_;
        silent_ = true;
        Rewind(c);
        Span(c, -kInf, local(kn, tn));
        silent_ = was;
        return;
    }
    // A step across loops is played in parts: the rest of the old loop, then whole loops, then the
    // new one up to the current time.
    Span(c, from, loopEnd(kp));
    int64_t steps = 0;
    for (int64_t k = kp + 1; k <= kn && !c.killed; ++k) {
        if (steps++ < kMaxStepCallbacks) Call(c.onStepComplete, "a sequence's OnStepComplete");
        if (c.killed) return;
        if (!Yoyo(c)) {
            bool was = silent_;
            silent_ = true;
            Rewind(c);
            silent_ = was;
        }
        // Whole loops skipped in one frame still run their callbacks once each, up to a limit.
        Span(c, loopStart(k), k == kn ? local(kn, tn) : loopEnd(k));
        // With 5000 loops to cross from loop 0, loop 1 plays whole, k becomes 4999 and the
        // increment moves on to loop 5000, so the final state is still reached.
        if (kn - k > kMaxStepCallbacks) k = kn - 1;
    }
}

void TweenWorld::Rewind(TweenCore& seq) {
    // Goes backwards so that when two tweens change the same value, the earliest is restored last
    // and its start value stands.
    for (auto it = seq.items.rbegin(); it != seq.items.rend(); ++it)
        if (it->tween && it->tween->started) Goto(*it->tween, 0);
}

void TweenWorld::Span(TweenCore& seq, double from, double to) {
    const bool forward = to >= from;
    // The count cannot change during the walk, because Nest and AddCallback refuse a started
    // sequence.
    const size_t n = seq.items.size();
    for (size_t step = 0; step < n; ++step) {
        auto& item = seq.items[forward ? step : n - 1 - step];
        const double s = item.at;
        if (!item.tween) {
            bool crossed = forward ? (from < s && s <= to) : (to <= s && s < from);
            if (crossed) Call(item.callback, "a sequence callback");
        } else {
            TweenCore& child = *item.tween;
            const double e = s + child.Full();
            if (forward ? (to < s || from > e) : (to > e || from < s)) continue;
            if (!Alive(child)) {
                MarkKilled(seq);
                return;
            }
            // Time is cut to the child's own range so a long frame still lands on its exact end: a
            // child at 1 lasting 2 gets 2 when time goes from 0.5 to 4, and 0 on the way back.
            Goto(child, (forward ? std::min(to, e) : std::max(to, s)) - s);
        }
        if (seq.killed) return;
    }
}

void TweenWorld::Kill(TweenCore& c, bool complete) {
    // The completing flag keeps a callback that kills its own tween during the jump to the end
    // from starting that jump again.
    if (c.killed || c.completing) return;
    if (c.parent) {
        Log::Warning("Tween: a tween inside a sequence is killed with its sequence");
        return;
    }
    if (complete && Alive(c)) {
        c.completing = true;
        try {
            if (c.loops < 0 && c.duration > 0) {
                // Forever: finish the loop under way.
                double inner = std::max(0.0, c.position - c.delay);
                // Total() is infinite for endless loops, so a finite count is set first: duration
                // 2 with 5 s played gives 3 loops, ending at 6.
                c.loops = static_cast<int>(std::min(std::floor(inner / c.duration) + 1, 1e9));
            }
            Goto(c, c.delay + c.Total());
        } catch (...) {
            World::LogCurrentException(nullptr, "a tween");
        }
        c.completing = false;
    }
    if (!c.killed) MarkKilled(c);
}

int TweenWorld::KillWhere(const std::function<bool(const TweenCore&)>& match, bool complete) {
    // Ids first: completing one tween may start or kill others.
    std::vector<uint64_t> ids;
    // Children are not in tweens_, so just top-level tweens and sequences are matched.
    for (const auto& c : tweens_)
        if (c && !c->killed && match(*c)) ids.push_back(c->id);
    int killed = 0;
    for (uint64_t id : ids)
        if (TweenCore* c = Get(id)) {
            Kill(*c, complete);
            ++killed;
        }
    return killed;
}

int TweenWorld::KillTweensOf(ObjectHandle target, bool complete) {
    // An empty handle would equal the unset target or link of unrelated tweens and kill them.
    if (target.empty()) return 0;
    return KillWhere([&](const TweenCore& c) { return c.target == target || c.link == target; }, complete);
}

int TweenWorld::KillAll(bool complete) {
    return KillWhere([](const TweenCore&) { return true; }, complete);
}

size_t TweenWorld::activeCount() const {
    size_t n = 0;
    for (const auto& c : tweens_)
        if (c && !c->killed) ++n;
    return n;
}

} // namespace engine
