#include "engine/anim/Animator.h"

#include <array>
#include <span>

#include "engine/reflect/TypeBuilder.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimationWorld.h"
#include "engine/anim/EventSweep.h"
#include "engine/anim/StateMachineBehaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"

namespace engine {

namespace {
using P = AnimatorControllerParameterType;

// Transitions taken one after another within one frame, at exit times; more would be a loop.
constexpr int kMaxHops = 8;

int SlotOf(ClipProperty p) {
    return static_cast<int>(p);
}

// The argument an event passes to an operation that takes `kind`; false when it cannot fit.
bool ArgumentFor(ArgKind kind, const CallArg& given, CallArg& out) {
    ArgKind got = KindOf(given);
    switch (kind) {
    case ArgKind::None:
    case ArgKind::Object:
        out = std::monostate{};
        return true;
    case ArgKind::Int:
        if (got == ArgKind::None)
            out = 0;
        else if (got == ArgKind::Int)
            out = given;
        else
            return false;
        return true;
    case ArgKind::Float:
        if (got == ArgKind::None)
            out = 0.0f;
        else if (got == ArgKind::Float || got == ArgKind::Int)
            out = given;
        else
            return false;
        return true;
    case ArgKind::String:
        if (got == ArgKind::None)
            out = std::string();
        else if (got == ArgKind::String)
            out = given;
        else
            return false;
        return true;
    case ArgKind::Bool:
        if (got == ArgKind::None)
            out = false;
        else if (got == ArgKind::Bool)
            out = given;
        else
            return false;
        return true;
    }
    return false;
}

const std::string& NoName() {
    static const std::string empty;
    return empty;
}
} // namespace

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
    if (wasDisabled_ && !keepStateOnDisable && built_) ResetStates();
    AnimationWorld::For(gameObject().world()).Add(*this);
}

void Animator::OnDisable() {
    wasDisabled_ = true;
    if (auto* s = gameObject().world().GetSystem<AnimationWorld>()) s->Remove(*this);
}

void Animator::EnsureBuilt() const {
    if (controller != built_) Build();
}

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

void Animator::BindTargets() const {
    const Controller& c = *built_;
    targets_.assign(c.targetPaths().size(), Target{});
    for (Target& t : targets_) std::fill(std::begin(t.channel), std::end(t.channel), -1);
    for (size_t i = 0; i < c.channels().size(); ++i) {
        const auto& ch = c.channels()[i];
        targets_[static_cast<size_t>(ch.target)].channel[SlotOf(ch.property)] = static_cast<int>(i);
    }
    values_.assign(c.channels().size(), 0);
    for (size_t i = 0; i < targets_.size(); ++i) {
        Target& t = targets_[i];
        const std::string& path = c.targetPaths()[i];
        Transform* tr = path.empty() ? &transform() : transform().Find(path);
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
        float now[kSlots] = {
            p.x,           p.y, p.z, t.restEuler.x, t.restEuler.y,
            t.restEuler.z, s.x, s.y, s.z,           tr->gameObject().activeSelf() ? 1.0f : 0.0f};
        for (int k = 0; k < kSlots; ++k)
            if (t.channel[k] >= 0) values_[static_cast<size_t>(t.channel[k])] = now[k];
    }
}

void Animator::Rebind() {
    EnsureBuilt();
    if (built_) BindTargets();
}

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
        p->velocity = 0;
    }
}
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

float Animator::Normalized(int layer) const {
    const LayerRun& L = layers_[static_cast<size_t>(layer)];
    const auto& s = built_->builtLayers()[static_cast<size_t>(layer)].states[static_cast<size_t>(L.state)];
    return static_cast<float>(L.time / s.timeLength);
}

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

float Animator::StateSpeed(const Controller::State& s) const {
    float v = s.speed;
    if (s.speedParameter >= 0) v *= params_[static_cast<size_t>(s.speedParameter)].f;
    return v;
}

bool Animator::ConditionsHold(const Controller::Transition& t) const {
    for (const auto& c : t.conditions) {
        const Param& p = params_[static_cast<size_t>(c.parameter)];
        bool isInt = built_->parameters[static_cast<size_t>(c.parameter)].type == P::Int;
        float v = isInt ? static_cast<float>(p.i) : p.f;
        bool ok = false;
        switch (c.mode) {
        case AnimatorConditionMode::If:
            ok = p.b;
            break;
        case AnimatorConditionMode::IfNot:
            ok = !p.b;
            break;
        case AnimatorConditionMode::Greater:
            ok = v > c.threshold;
            break;
        case AnimatorConditionMode::Less:
            ok = v < c.threshold;
            break;
        case AnimatorConditionMode::Equals:
            ok = v == c.threshold;
            break;
        case AnimatorConditionMode::NotEqual:
            ok = v != c.threshold;
            break;
        }
        if (!ok) return false;
    }
    return true;
}

// An exit time that, once passed, stays passed: a one-shot clip, or a looping one past its first
// passes. A looping state with an exit time below 1 is judged only as it passes it (each loop).
bool Animator::ExitPassed(const Controller::Transition& t, const Controller::State& s, double time) const {
    if (!t.hasExitTime) return true;
    if (s.loop && t.exitTime < 1) return false;
    return time / s.timeLength >= t.exitTime;
}

int Animator::OpenTransitions(int layer, Open (&out)[kMaxOpen]) const {
    using I = TransitionInterruptionSource;
    const LayerRun& L = layers_[static_cast<size_t>(layer)];
    const auto& lay = built_->builtLayers()[static_cast<size_t>(layer)];
    const Open any{&lay.anyState, OpenKind::AnyState};
    const Open own{&lay.states[static_cast<size_t>(L.state)].transitions, OpenKind::Own};
    if (!Fading(L)) {
        out[0] = any;
        out[1] = own;
        return 2;
    }
    const I cutIn = L.fading ? L.fading->interruptionSource : I::None;
    const Open left{&lay.states[static_cast<size_t>(L.fadeSource)].transitions, OpenKind::Source};
    out[0] = any;
    switch (cutIn) {
    case I::None:
        return 0;
    case I::Source:
        out[1] = left;
        return 2;
    case I::Destination:
        out[1] = own;
        return 2;
    case I::SourceThenDestination:
        out[1] = left;
        out[2] = own;
        return 3;
    case I::DestinationThenSource:
        out[1] = own;
        out[2] = left;
        return 3;
    }
    return 0;
}

// A fading transition never cuts into itself, and an any-state one restarts the state the layer
// is in only when it says it may.
bool Animator::MayTake(int layer, const Open& open, const Controller::Transition& t) const {
    const LayerRun& L = layers_[static_cast<size_t>(layer)];
    if (&t == L.fading && Fading(L)) return false;
    return open.kind != OpenKind::AnyState || t.to != L.state || t.canTransitionToSelf;
}

const Animator::Controller::Transition* Animator::FindInstant(int layer) const {
    const LayerRun& L = layers_[static_cast<size_t>(layer)];
    const auto& states = built_->builtLayers()[static_cast<size_t>(layer)].states;
    Open open[kMaxOpen];
    const int n = OpenTransitions(layer, open);
    for (int i = 0; i < n; ++i) {
        // The state a fade left is judged where it was left.
        const bool left = open[i].kind == OpenKind::Source;
        const auto& s = states[static_cast<size_t>(left ? L.fadeSource : L.state)];
        const double time = left ? L.fadeSourceTime : L.time;
        for (const auto& t : *open[i].transitions)
            if (MayTake(layer, open[i], t) && ExitPassed(t, s, time) && ConditionsHold(t)) return &t;
    }
    return nullptr;
}

const Animator::Controller::Transition* Animator::FindCrossing(int layer, double from, double to,
                                                               bool includeFrom, double& at) const {
    const LayerRun& L = layers_[static_cast<size_t>(layer)];
    const auto& s = built_->builtLayers()[static_cast<size_t>(layer)].states[static_cast<size_t>(L.state)];
    const Controller::Transition* best = nullptr;
    auto consider = [&](const Controller::Transition& t) {
        if (!t.hasExitTime || !ConditionsHold(t)) return;
        const double len = s.timeLength;
        double p = t.exitTime * len;
        if (s.loop && t.exitTime < 1) {
            double k = std::max(0.0, std::ceil(from / len - t.exitTime));
            p = (k + t.exitTime) * len;
            if (p < from || (p == from && !includeFrom)) p += len;
        }
        bool inside = (includeFrom ? p >= from : p > from) && p <= to;
        if (inside && (!best || p < at)) {
            best = &t;
            at = p;
        }
    };
    Open open[kMaxOpen];
    const int n = OpenTransitions(layer, open);
    // Only the playing state passes exit times; the state a fade left stands where it was left.
    for (int i = 0; i < n; ++i)
        if (open[i].kind != OpenKind::Source)
            for (const auto& t : *open[i].transitions)
                if (MayTake(layer, open[i], t)) consider(t);
    return best;
}

void Animator::TakeTransition(int layer, const Controller::Transition& t) {
    for (const auto& c : t.conditions)
        if (built_->parameters[static_cast<size_t>(c.parameter)].type == P::Trigger)
            params_[static_cast<size_t>(c.parameter)].b = false;
    const auto& to = built_->builtLayers()[static_cast<size_t>(layer)].states[static_cast<size_t>(t.to)];
    EnterState(layer, t.to, static_cast<double>(t.offset) * to.timeLength, t.duration, &t);
}

void Animator::EnterState(int layer, int state, double time, float fade,
                          const Controller::Transition* by) const {
    LayerRun& L = layers_[static_cast<size_t>(layer)];
    pending_.push_back({NoticeKind::Exit, layer, L.state, -1, Normalized(layer)});
    L.fadeSource = L.state;
    L.fadeSourceTime = L.time;
    L.fading = by;
    L.state = state;
    L.time = time;
    L.pendingStart = true;
    L.fadeElapsed = 0;
    L.fadeDuration = fade;
    if (fade > 0) L.fadeFrom = values_;
    pending_.push_back({NoticeKind::Enter, layer, state, -1, Normalized(layer)});
}

void Animator::UpdateLayer(int layer, double step) {
    LayerRun& L = layers_[static_cast<size_t>(layer)];
    const auto& lay = built_->builtLayers()[static_cast<size_t>(layer)];
    if (const auto* t = FindInstant(layer)) TakeTransition(layer, *t);
    double remaining = step;
    for (int hop = 0; hop < kMaxHops; ++hop) {
        const auto& s = lay.states[static_cast<size_t>(L.state)];
        const double sp = StateSpeed(s);
        const double d = remaining * sp;
        if (d == 0 || !std::isfinite(d)) break;
        const double from = L.time;
        double to = from + d;
        if (!s.loop && to < 0) to = 0;
        double at = to;
        const Controller::Transition* cross =
            d > 0 ? FindCrossing(layer, from, to, L.pendingStart, at) : nullptr;
        if (s.clip && !s.clip->events.empty()) {
            const auto& events = s.clip->events;
            const int stateIndex = L.state;
            EventSweep::Sweep(
                events.size(), [&](size_t i) { return events[i].time; }, s.timeLength, s.loop, from, at,
                L.pendingStart,
                [&](int64_t i, int64_t) {
                    pending_.push_back({NoticeKind::Event, layer, stateIndex, static_cast<int>(i), 0});
                    return true;
                });
        }
        L.time = at;
        L.pendingStart = false;
        if (s.loop && L.time < 0) L.time += std::ceil(-L.time / s.timeLength) * s.timeLength;
        if (!cross) break;
        remaining -= (at - from) / sp;
        TakeTransition(layer, *cross);
    }
    // The current state ran for what was left of the step; a fade into it runs as long.
    if (L.fadeDuration > 0) L.fadeElapsed += static_cast<float>(std::abs(remaining));
}

bool Animator::ApplyCurves() {
    const Controller& c = *built_;
    const size_t n = values_.size();
    if (n == 0) return true;
    Ref<Animator> self(this);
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
        const float w = l == 0 ? 1.0f : L.weight;
        if (w <= 0) continue;
        const double len = s.timeLength;
        float clipTime =
            static_cast<float>(s.loop ? std::fmod(std::max(0.0, L.time), len) : std::clamp(L.time, 0.0, len));
        const bool fading = L.fadeDuration > 0 && L.fadeElapsed < L.fadeDuration && L.fadeFrom.size() == n;
        const float f = fading ? L.fadeElapsed / L.fadeDuration : 1.0f;
        for (const auto& b : s.bindings) {
            const size_t ch = static_cast<size_t>(b.channel);
            float v = b.curve->Evaluate(clipTime);
            if (c.channels()[ch].property == ClipProperty::Active) {
                if (w >= 0.5f) scratch_[ch] = v;
            } else {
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
        auto val = [&](int slot, float& out) {
            int ch = t.channel[slot];
            if (ch < 0 || !touched_[static_cast<size_t>(ch)]) return false;
            out = scratch_[static_cast<size_t>(ch)];
            values_[static_cast<size_t>(ch)] = out;
            return true;
        };
        Vector3 v3 = tr->localPosition();
        bool any = val(0, v3.x) | val(1, v3.y) | val(2, v3.z);
        if (any) tr->SetLocalPosition(v3);
        // Euler components nobody animates keep their value from when the object was bound.
        v3 = t.restEuler;
        float* euler[3] = {&v3.x, &v3.y, &v3.z};
        for (int k = 0; k < 3; ++k)
            if (int ch = t.channel[3 + k]; ch >= 0) *euler[k] = scratch_[static_cast<size_t>(ch)];
        any = val(3, v3.x) | val(4, v3.y) | val(5, v3.z);
        if (any) tr->SetLocalEulerAngles(v3);
        v3 = tr->localScale();
        any = val(6, v3.x) | val(7, v3.y) | val(8, v3.z);
        if (any) tr->SetLocalScale(v3);
        float active = 0;
        if (val(9, active)) {
            GameObject& go = tr->gameObject();
            if (go.activeSelf() != (active > 0.5f)) go.SetActive(active > 0.5f);
            // Switching objects runs their OnEnable and OnDisable, which may do anything.
            if (!self.get()) return false;
        }
    }
    return true;
}

void Animator::Tick(float deltaTime) {
    EnsureBuilt();
    if (!built_) return;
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

void Animator::Dispatch() {
    if (pending_.empty() || !built_) return;
    std::shared_ptr<const AnimatorController> keep = built_;
    // The two lists take turns, so neither gives its memory back between frames.
    std::vector<Notice> notices = std::move(spareNotices_);
    notices.clear();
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
    gameObject().ForEachComponent([&](Component* comp) { receivers[taken++] = comp; });
    int found = 0;
    for (const Ref<Component>& r : receivers.first(taken)) {
        Component* comp = r.get();
        if (!comp) continue;
        const MethodInfo* m = comp->type().FindMethod(e.function);
        if (!m) continue;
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
    AnimatorStateInfo info = InfoFor(n.layer, n.state, n.normalizedTime);
    for (const TypeInfo* type : s.behaviours) {
        StateMachineBehaviour* b = nullptr;
        for (Component* comp : gameObject().components())
            if (&comp->type() == type || comp->type().IsA(*type))
                if ((b = dynamic_cast<StateMachineBehaviour*>(comp))) break;
        if (!b) {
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
