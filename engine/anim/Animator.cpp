/*
 * Plays a controller on one object: the controller holds states and curves, the animator the
 * values that change while it runs. Queries and setters go through EnsureBuilt, which rebuilds
 * when another controller has been assigned. params_, layers_, targets_ and values_ are indexed
 * like the controller's parameters, layers, target paths and channels, so their contents fit
 * built_ alone. Tick steps the layers, poses the objects and then dispatches the notices queued in
 * pending_.
 */
#include "engine/anim/Animator.h"

#include "engine/reflect/TypeBuilder.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimationWorld.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

namespace {
using P = AnimatorControllerParameterType;

// The enum value doubles as the index into Target::channel, so ClipProperty has to keep the slot
// order that BindTargets and ApplyCurves use by number.
int SlotOf(ClipProperty p) {
    return static_cast<int>(p);
}

const std::string& NoName() {
    static const std::string empty;
    return empty;
}
} // namespace

// Play is registered through PlayFromContent because a pointer to Play itself would need all three
// arguments; defaults are not part of a function's type.
void Animator::Reflect(TypeBuilder<Animator>& t) {
    t.Field("controller", &Animator::controller)
        .Field("speed", &Animator::speed)
        .Field("applyRootMotion", &Animator::applyRootMotion)
        .Field("updateMode", &Animator::updateMode)
        .Field("keepStateOnDisable", &Animator::keepStateOnDisable)
        .Method("SetTrigger", &Animator::SetTrigger)
        .Method("ResetTrigger", &Animator::ResetTrigger)
        .Method("Play", &Animator::PlayFromContent)
        .Method("Rebind", &Animator::Rebind);
}

void Animator::Awake() {
    EnsureBuilt();
}

void Animator::OnEnable() {
    // Before the first disable, Build has already reset the states, and a second reset would queue
    // their Enter notices twice.
    if (wasDisabled_ && !keepStateOnDisable && built_) ResetStates();
    AnimationWorld::For(gameObject().world()).Add(*this);
}

void Animator::OnDisable() {
    wasDisabled_ = true;
    if (auto* s = gameObject().world().GetSystem<AnimationWorld>()) s->Remove(*this);
}

void Animator::EnsureBuilt() const {
    // Compares pointers, so changes inside the same controller cause no rebuild, while assigning
    // another one or null does.
    if (controller != built_) Build();
}

// Drops the old run data and sizes the new to the controller. BindTargets and ResetStates read
// built_ and layers_, so they come last.
void Animator::Build() const {
    built_ = controller;
    params_.clear();
    layers_.clear();
    targets_.clear();
    values_.clear();
    pending_.clear();
    if (!controller) return;
    if (!controller->built()) {
        // A controller made in code is checked here; content is checked when it loads.
        ReadContext ctx("controller of '" + name() + "'");
        controller->AfterLoad(ctx);
        for (const ContentError& e : ctx.errors()) Log::Error(e.ToString());
        if (!controller->built()) {
            built_.reset();
            return;
        }
    }
    for (const AnimatorParameter& p : controller->parameters)
        params_.push_back({p.defaultFloat, p.defaultInt, p.defaultBool, 0});
    layers_.resize(controller->builtLayers().size());
    for (size_t l = 0; l < layers_.size(); ++l) layers_[l].weight = controller->builtLayers()[l].weight;
    BindTargets();
    ResetStates();
}

// Maps the slots of each target to channels and seeds values_ from the current pose, so a channel
// not driven before has a real value to blend from. Each call also takes the rotation of that
// moment as the new restEuler.
void Animator::BindTargets() const {
    const Controller& c = *built_;
    targets_.assign(c.targetPaths().size(), Target{});
    // 0 is a valid channel index, so an unused slot needs -1.
    for (Target& t : targets_) std::fill(std::begin(t.channel), std::end(t.channel), -1);
    for (size_t i = 0; i < c.channels().size(); ++i) {
        const auto& ch = c.channels()[i];
        targets_[static_cast<size_t>(ch.target)].channel[SlotOf(ch.property)] = static_cast<int>(i);
    }
    values_.assign(c.channels().size(), 0);
    for (size_t i = 0; i < targets_.size(); ++i) {
        Target& t = targets_[i];
        const std::string& path = c.targetPaths()[i];
        Transform* tr = CurveTarget(transform(), path);
        t.transform = tr;
        t.missing = tr == nullptr;
        if (!tr) {
            c.WarnOnce("path:" + path,
                       "The object '" + name() + "' has no child '" + path + "' for " +
                           (c.assetPath().empty() ? "its animator" : "'" + c.assetPath() + "'") +
                           " to animate");
            continue;
        }
        t.restEuler = tr->localEulerAngles();
        Vector3 p = tr->localPosition(), s = tr->localScale();
        const CanvasGroup* group = tr->gameObject().GetComponent<CanvasGroup>();
        float now[kSlots] = {p.x,
                             p.y,
                             p.z,
                             t.restEuler.x,
                             t.restEuler.y,
                             t.restEuler.z,
                             s.x,
                             s.y,
                             s.z,
                             tr->gameObject().activeSelf() ? 1.0f : 0.0f,
                             group ? group->alpha() : 1.0f};
        if (!group && t.channel[SlotOf(ClipProperty::Alpha)] >= 0)
            c.WarnOnce("alpha:" + path,
                       "The object '" + tr->gameObject().name + "' has no CanvasGroup for " +
                           (c.assetPath().empty() ? "its animator" : "'" + c.assetPath() + "'") + " to fade");
        for (int k = 0; k < kSlots; ++k)
            if (t.channel[k] >= 0) values_[static_cast<size_t>(t.channel[k])] = now[k];
    }
}

Transform* Animator::CurveTarget(const Transform& root, std::string_view path) {
    return path.empty() ? const_cast<Transform*>(&root) : root.Find(path);
}

void Animator::Rebind() {
    EnsureBuilt();
    if (built_) BindTargets();
}

// Needs built_ and sized layers_. Parameters and layer weights stay as they are; the Enter notices
// wait in pending_ for a Tick with a nonzero step.
void Animator::ResetStates() const {
    const Controller& c = *built_;
    for (size_t l = 0; l < layers_.size(); ++l) {
        LayerRun& L = layers_[l];
        L.state = c.builtLayers()[l].defaultState;
        L.time = 0;
        L.pendingStart = true;
        L.fadeDuration = 0;
        L.fading = nullptr;
        pending_.push_back({NoticeKind::Enter, static_cast<int>(l), L.state, -1, 0});
    }
}

// After a true result built_ is set and layer is a valid index, so callers index without checks of
// their own. With no controller it answers false without a warning.
bool Animator::LayerOk(int layer) const {
    EnsureBuilt();
    if (!built_) return false;
    if (layer >= 0 && layer < static_cast<int>(layers_.size())) return true;
    built_->WarnOnce("layer:" + std::to_string(layer),
                     "The animator on '" + name() + "' has no layer " + std::to_string(layer));
    return false;
}

bool Animator::HasController(std::string_view what) const {
    EnsureBuilt();
    if (built_) return true;
    if (!warnedNoController_) {
        warnedNoController_ = true;
        Log::Warning("The animator on '" + name() + "' has no controller; '" + std::string(what) +
                     "' is ignored");
    }
    return false;
}

// The result points into params_, which Build refills, so it must not be kept across calls. Types
// have to match exactly: SetInteger on a Float parameter is ignored, not converted.
Animator::Param* Animator::FindParam(std::string_view n, P type) const {
    if (!HasController(n)) return nullptr;
    int i = built_->FindParameter(n);
    std::string owner =
        built_->assetPath().empty() ? "the animator of '" + name() + "'" : "'" + built_->assetPath() + "'";
    if (i < 0) {
        built_->WarnOnce("param:" + std::string(n), "There is no animator parameter '" + std::string(n) +
                                                        "' in " + owner + "; it is ignored");
        return nullptr;
    }
    P actual = built_->parameters[static_cast<size_t>(i)].type;
    if (actual != type) {
        built_->WarnOnce("type:" + std::string(n), "The animator parameter '" + std::string(n) + "' of " +
                                                       owner + " is " + NameOf(actual) + ", not " +
                                                       NameOf(type) + "; it is ignored");
        return nullptr;
    }
    return &params_[static_cast<size_t>(i)];
}

void Animator::SetTrigger(std::string_view n) {
    if (Param* p = FindParam(n, P::Trigger)) p->b = true;
}
void Animator::ResetTrigger(std::string_view n) {
    if (Param* p = FindParam(n, P::Trigger)) p->b = false;
}
void Animator::SetBool(std::string_view n, bool value) {
    if (Param* p = FindParam(n, P::Bool)) p->b = value;
}
bool Animator::GetBool(std::string_view n) const {
    const Param* p = FindParam(n, P::Bool);
    return p && p->b;
}
void Animator::SetFloat(std::string_view n, float value) {
    if (Param* p = FindParam(n, P::Float)) {
        p->f = value;
        // Clears the spring's speed, so a damped call after this jump starts from rest.
        p->velocity = 0;
    }
}
// velocity carries over between calls, so the value moves only while this is called repeatedly,
// with the time since the last call as deltaTime.
void Animator::SetFloat(std::string_view n, float value, float dampTime, float deltaTime) {
    if (Param* p = FindParam(n, P::Float))
        p->f = Mathf::SmoothDamp(p->f, value, p->velocity, dampTime, deltaTime);
}
float Animator::GetFloat(std::string_view n) const {
    const Param* p = FindParam(n, P::Float);
    return p ? p->f : 0.0f;
}
void Animator::SetInteger(std::string_view n, int value) {
    if (Param* p = FindParam(n, P::Int)) p->i = value;
}
int Animator::GetInteger(std::string_view n) const {
    const Param* p = FindParam(n, P::Int);
    return p ? p->i : 0;
}
bool Animator::HasParameter(std::string_view n) const {
    EnsureBuilt();
    return built_ && built_->FindParameter(n) >= 0;
}

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
    CrossFade(stateName, 0, layer, normalizedTime);
}

// Finds the layer and state, then turns normalizedTime into seconds: 0.5 in a state with a
// timeLength of 2 starts at 1 s. A negative duration counts as 0, a switch without a fade.
void Animator::CrossFade(std::string_view stateName, float duration, int layer, float normalizedTime) {
    if (!HasController(stateName)) return;
    int state = -1;
    if (layer < 0) {
        for (int l = 0; l < layerCount() && state < 0; ++l)
            if ((state = built_->FindState(l, stateName)) >= 0) layer = l;
    } else if (LayerOk(layer)) {
        state = built_->FindState(layer, stateName);
    } else {
        return;
    }
    if (state < 0) {
        built_->WarnOnce("state:" + std::string(stateName), "The animator on '" + name() +
                                                                "' has no state '" + std::string(stateName) +
                                                                "' to play");
        return;
    }
    LayerRun& L = layers_[static_cast<size_t>(layer)];
    // This is kKeepTime. A state that already plays is left alone, so Play can be called every
    // frame; an explicit 0 restarts it.
    if (std::isinf(normalizedTime) && normalizedTime < 0) {
        if (L.state == state) return;
        normalizedTime = 0;
    }
    if (!std::isfinite(normalizedTime)) normalizedTime = 0;
    const auto& s = built_->builtLayers()[static_cast<size_t>(layer)].states[static_cast<size_t>(state)];
    EnterState(layer, state, static_cast<double>(normalizedTime) * s.timeLength, std::max(0.0f, duration));
}

int Animator::layerCount() const {
    EnsureBuilt();
    return static_cast<int>(layers_.size());
}

int Animator::GetLayerIndex(std::string_view layerName) const {
    EnsureBuilt();
    return built_ ? built_->FindLayer(layerName) : -1;
}

float Animator::GetLayerWeight(int layer) const {
    return LayerOk(layer) ? layers_[static_cast<size_t>(layer)].weight : 0.0f;
}

void Animator::SetLayerWeight(int layer, float weight) {
    if (LayerOk(layer)) layers_[static_cast<size_t>(layer)].weight = Mathf::Clamp01(weight);
}

const std::string& Animator::GetCurrentStateName(int layer) const {
    if (!LayerOk(layer)) return NoName();
    const LayerRun& L = layers_[static_cast<size_t>(layer)];
    return built_->builtLayers()[static_cast<size_t>(layer)].states[static_cast<size_t>(L.state)].name;
}

bool Animator::IsInState(std::string_view stateName, int layer) const {
    return LayerOk(layer) && GetCurrentStateName(layer) == stateName;
}

bool Animator::IsInTransition(int layer) const {
    return LayerOk(layer) && Fading(layers_[static_cast<size_t>(layer)]);
}

// Not wrapped for loops: 5 s into a state with a timeLength of 2 gives 2.5, halfway through the
// third pass. Callers check LayerOk first.
float Animator::Normalized(int layer) const {
    const LayerRun& L = layers_[static_cast<size_t>(layer)];
    const auto& s = built_->builtLayers()[static_cast<size_t>(layer)].states[static_cast<size_t>(L.state)];
    return static_cast<float>(L.time / s.timeLength);
}

// length is the clip's own, not adjusted for speed, and 0 for a state without a clip.
AnimatorStateInfo Animator::InfoFor(int layer, int state, float normalizedTime) const {
    const auto& s = built_->builtLayers()[static_cast<size_t>(layer)].states[static_cast<size_t>(state)];
    AnimatorStateInfo info;
    info.name = s.name;
    info.layer = layer;
    info.normalizedTime = normalizedTime;
    info.length = s.clip ? s.clip->length : 0.0f;
    info.speed = s.speed;
    info.loop = s.loop;
    return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    if (!LayerOk(layer)) return {};
    return InfoFor(layer, layers_[static_cast<size_t>(layer)].state, Normalized(layer));
}

std::shared_ptr<const AnimationClip> Animator::GetCurrentClip(int layer) const {
    if (!LayerOk(layer)) return nullptr;
    const LayerRun& L = layers_[static_cast<size_t>(layer)];
    return built_->builtLayers()[static_cast<size_t>(layer)].states[static_cast<size_t>(L.state)].clip;
}

// Holds at most one entry, even during a fade, since a fade blends from a stored pose and not from
// a second clip.
std::vector<AnimatorClipInfo> Animator::GetCurrentAnimatorClipInfo(int layer) const {
    std::vector<AnimatorClipInfo> out;
    if (auto clip = GetCurrentClip(layer)) out.push_back({clip, 1});
    return out;
}

float Animator::GetCurrentClipLength(int layer) const {
    auto clip = GetCurrentClip(layer);
    return clip ? clip->length : 0.0f;
}

float Animator::GetNormalizedTime(int layer) const {
    return LayerOk(layer) ? Normalized(layer) : 0.0f;
}

void Animator::Advance(float deltaTime) {
    Tick(deltaTime);
}

// All layers step before the one pose, and notices go out after it, so callbacks see the finished
// pose. When ApplyCurves returns false this object is gone and no member may be touched.
void Animator::Tick(float deltaTime) {
    EnsureBuilt();
    if (!built_) return;
    // Retries children that were absent at the last binding, even while paused. A child that was
    // bound and later destroyed does not trigger this by itself; that takes Rebind.
    for (Target& t : targets_)
        if (t.missing && !t.transform.get()) {
            BindTargets();
            break;
        }
    const double step = static_cast<double>(deltaTime) * speed;
    // A paused game (or a speed of 0) holds everything as it is, set triggers included.
    if (step == 0 || !std::isfinite(step)) return;
    for (int l = 0; l < static_cast<int>(layers_.size()); ++l) UpdateLayer(l, step);
    if (ApplyCurves()) Dispatch();
}

// Blends all layers in scratch_ before writing to any object. A channel that no contributing
// layer's current state drives stays unmarked in touched_ and causes no write, so a property only
// the previous state animated stays where it was.
bool Animator::ApplyCurves() {
    const Controller& c = *built_;
    const size_t n = values_.size();
    if (n == 0) return true;
    Ref<Animator> self(this);
    // Rotation, active flag and alpha go on from their last values; position and scale are
    // overwritten from the transforms below. Euler angles read back from a rotation can differ
    // from those that were set.
    scratch_.assign(values_.begin(), values_.end());
    touched_.assign(n, 0);
    // Start from what the transforms hold now, so values nobody animates stay as they are.
    for (const Target& t : targets_) {
        Transform* tr = t.transform.get();
        if (!tr) continue;
        Vector3 p = tr->localPosition(), s = tr->localScale();
        const float now[] = {p.x, p.y, p.z, s.x, s.y, s.z};
        const int slots[] = {0, 1, 2, 6, 7, 8};
        for (int k = 0; k < 6; ++k)
            if (t.channel[slots[k]] >= 0) scratch_[static_cast<size_t>(t.channel[slots[k]])] = now[k];
    }
    for (size_t l = 0; l < layers_.size(); ++l) {
        const LayerRun& L = layers_[l];
        const auto& s = c.builtLayers()[l].states[static_cast<size_t>(L.state)];
        if (s.bindings.empty()) continue;
        // Layer 0 counts in full whatever weight SetLayerWeight gave it.
        const float w = l == 0 ? 1.0f : L.weight;
        if (w <= 0) continue;
        // With a timeLength of 2, a state at 5 s samples its curves at 1 s when looping and holds
        // at 2 s otherwise.
        const double len = s.timeLength;
        float clipTime =
            static_cast<float>(s.loop ? std::fmod(std::max(0.0, L.time), len) : std::clamp(L.time, 0.0, len));
        // The size check keeps a stored pose that does not match the channels from being indexed.
        // At 0.1 s into a 0.4 s fade, f is 0.25.
        const bool fading = L.fadeDuration > 0 && L.fadeElapsed < L.fadeDuration && L.fadeFrom.size() == n;
        const float f = fading ? L.fadeElapsed / L.fadeDuration : 1.0f;
        for (const auto& b : s.bindings) {
            const size_t ch = static_cast<size_t>(b.channel);
            float v = b.curve->Evaluate(clipTime);
            // On and off cannot be mixed, so a layer takes the flag over from weight 0.5 up, and a
            // fade does not delay it.
            if (c.channels()[ch].property == ClipProperty::Active) {
                if (w >= 0.5f) scratch_[ch] = v;
            } else {
                // The fade applies before the layer weight: from 0 toward 10 at f 0.25, v is 2.5;
                // at weight 0.5 over a lower layer's 6 the channel becomes 4.25.
                if (fading) v = Mathf::LerpUnclamped(L.fadeFrom[ch], v, f);
                scratch_[ch] = Mathf::LerpUnclamped(scratch_[ch], v, w);
            }
            touched_[ch] = 1;
        }
    }
    for (size_t i = 0; i < targets_.size(); ++i) {
        Target& t = targets_[i];
        Transform* tr = t.transform.get();
        if (!tr) continue;
        // Leaves out untouched when the slot is not driven, so the caller's starting value stands:
        // with only x animated, y and z keep what the transform holds.
        auto val = [&](int slot, float& out) {
            int ch = t.channel[slot];
            if (ch < 0 || !touched_[static_cast<size_t>(ch)]) return false;
            out = scratch_[static_cast<size_t>(ch)];
            values_[static_cast<size_t>(ch)] = out;
            return true;
        };
        // Each of the three components is read, whichever of them is animated.
        auto vec = [&](int first, Vector3& v) {
            const bool x = val(first, v.x), y = val(first + 1, v.y), z = val(first + 2, v.z);
            return x || y || z;
        };
        Vector3 v3 = tr->localPosition();
        bool any = vec(0, v3);
        if (any) tr->SetLocalPosition(v3);
        // Euler components nobody animates keep their value from when the object was bound.
        v3 = t.restEuler;
        float* euler[3] = {&v3.x, &v3.y, &v3.z};
        // Covers channels not driven this frame too, so an axis last animated by another state
        // keeps that angle instead of dropping to restEuler.
        for (int k = 0; k < 3; ++k)
            if (int ch = t.channel[3 + k]; ch >= 0) *euler[k] = scratch_[static_cast<size_t>(ch)];
        any = vec(3, v3);
        if (any) tr->SetLocalEulerAngles(v3);
        v3 = tr->localScale();
        any = vec(6, v3);
        if (any) tr->SetLocalScale(v3);
        float alpha = 1;
        if (val(10, alpha))
            if (auto* group = tr->gameObject().GetComponent<CanvasGroup>()) group->SetAlpha(alpha);
        float active = 0;
        // Comes after the rest of this target's pose, so callbacks run by SetActive find it in
        // place. A value of exactly 0.5 means inactive, and an unchanged flag makes no call.
        if (val(9, active)) {
            GameObject& go = tr->gameObject();
            if (go.activeSelf() != (active > 0.5f)) go.SetActive(active > 0.5f);
            // Switching objects runs their OnEnable and OnDisable, which may do anything.
            if (!self.get()) return false;
        }
    }
    return true;
}

} // namespace engine
