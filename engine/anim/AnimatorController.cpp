/*
 * Turns a controller's authored lists, which refer to each other by name, into tables that refer
 * by index, and reports bad names at their place in the content. AfterLoad drives it: parameters
 * and clips are indexed first, then for each layer its states and after them its transitions,
 * because each step looks up names that earlier ones stored. The curves of all layers share one
 * channel table, so two states that animate the same property of the same path get the same
 * channel. Errors gather in the ReadContext, and built() turns true only after a pass that added
 * none.
 */
#include "engine/anim/AnimatorController.h"

#include "engine/reflect/TypeBuilder.h"

#include "engine/anim/StateMachineBehaviour.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
// Reserved as a transition's source: BuildLayer refuses it as a state name, since a transition
// from such a state would be taken for one from every state.
const char* kAnyState = "AnyState";

// Empty when the mode can test a parameter of this type, else what can.
std::string ModeMismatch(AnimatorControllerParameterType type, AnimatorConditionMode mode) {
    using P = AnimatorControllerParameterType;
    using M = AnimatorConditionMode;
    switch (type) {
    case P::Trigger:
        return mode == M::If ? "" : "If";
    case P::Bool:
        return mode == M::If || mode == M::IfNot ? "" : "If or IfNot";
    case P::Float:
        return mode == M::Greater || mode == M::Less ? "" : "Greater or Less";
    case P::Int:
        return mode == M::Greater || mode == M::Less || mode == M::Equals || mode == M::NotEqual
                   ? ""
                   : "Greater, Less, Equals or NotEqual";
    }
    // Reached only by a value outside the enum, which then passes as a match.
    return "";
}
} // namespace

// Gives the position in parameters, or -1 when the name is unknown or AfterLoad has not run yet.
// The map's transparent hash lets a string_view be looked up without building a string.
int AnimatorController::FindParameter(std::string_view name) const {
    auto it = parameterIndex_.find(name);
    return it == parameterIndex_.end() ? -1 : it->second;
}

// An out-of-range layer gives -1 as well, so the -1 of a failed FindLayer can be passed straight
// in.
int AnimatorController::FindState(int layer, std::string_view name) const {
    if (layer < 0 || layer >= static_cast<int>(stateIndex_.size())) return -1;
    auto it = stateIndex_[static_cast<size_t>(layer)].find(name);
    return it == stateIndex_[static_cast<size_t>(layer)].end() ? -1 : it->second;
}

// Searches the built names, so a layer authored without one is found as "Layer 0", "Layer 1" and
// so on. Layer names are not checked for duplicates: the first match wins.
int AnimatorController::FindLayer(std::string_view name) const {
    for (size_t i = 0; i < built_.size(); ++i)
        if (built_[i].name == name) return static_cast<int>(i);
    return -1;
}

// Finds or adds the channel for a property of a path. Starting empty, "Rig/Hand" with PositionX
// adds target 0 and channel 0, PositionY on the same path reuses target 0 and adds channel 1, and
// asking for PositionX again gives 0. Entries are only appended during a build, so indices already
// handed out to bindings stay right.
int AnimatorController::ChannelFor(const std::string& path, ClipProperty property) {
    int target = -1;
    for (size_t i = 0; i < targets_.size(); ++i)
        if (targets_[i] == path) target = static_cast<int>(i);
    if (target < 0) {
        target = static_cast<int>(targets_.size());
        targets_.push_back(path);
    }
    for (size_t i = 0; i < channels_.size(); ++i)
        if (channels_[i].target == target && channels_[i].property == property) return static_cast<int>(i);
    channels_.push_back({target, property});
    return static_cast<int>(channels_.size() - 1);
}

// Carries on after an error so that one load reports everything wrong with the transition. On
// false, out may be half filled and the caller has to drop it. The parameter index and this
// layer's complete state map must exist by now.
bool AnimatorController::BuildTransition(const AnimatorTransition& src, const NameMap& states,
                                         Transition& out, ReadContext& ctx) const {
    bool ok = true;
    auto to = states.find(src.to);
    if (to == states.end()) {
        ReadContext::Scope s(ctx, "to");
        ctx.Error(src.to.empty() ? std::string("a transition needs a \"to\" state")
                                 : "unknown state '" + src.to + "'");
        ok = false;
    } else {
        out.to = to->second;
    }
    if (src.conditions.empty() && !src.hasExitTime) {
        ctx.Error("a transition needs a condition or an exit time, else it would fire every frame");
        ok = false;
    }
    // A NaN fails v >= 0 too, so it is refused along with the negatives.
    auto checkNonNegative = [&](const char* field, float v) {
        if (v >= 0) return;
        ReadContext::Scope s(ctx, field);
        ctx.Error(std::string(field) + " cannot be negative");
        ok = false;
    };
    checkNonNegative("exitTime", src.exitTime);
    checkNonNegative("duration", src.duration);
    checkNonNegative("offset", src.offset);
    ReadContext::Scope sc(ctx, "conditions");
    for (size_t i = 0; i < src.conditions.size(); ++i) {
        ReadContext::Scope si(ctx, i);
        const AnimatorCondition& c = src.conditions[i];
        int p = FindParameter(c.parameter);
        if (p < 0) {
            ReadContext::Scope s(ctx, "parameter");
            ctx.Error("unknown parameter '" + c.parameter + "'");
            ok = false;
            continue;
        }
        auto type = parameters[static_cast<size_t>(p)].type;
        // A Float tested with Equals, for example, yields "Greater or Less" here, which ends the
        // error message.
        if (std::string want = ModeMismatch(type, c.mode); !want.empty()) {
            ReadContext::Scope s(ctx, "mode");
            ctx.Error("'" + c.parameter + "' is a " + NameOf(type) + ": test it with " + want);
            ok = false;
            continue;
        }
        out.conditions.push_back({p, c.mode, c.threshold});
    }
    out.hasExitTime = src.hasExitTime;
    out.exitTime = src.exitTime;
    out.duration = src.duration;
    out.offset = src.offset;
    out.canTransitionToSelf = src.canTransitionToSelf;
    out.interruptionSource = src.interruptionSource;
    return ok;
}

// Indices are positions in the authored list, which is how BuildTransition and BuildState get back
// to a parameter's type. A duplicate leaves the first entry in place.
void AnimatorController::IndexParameters(ReadContext& ctx) {
    ReadContext::Scope s(ctx, "parameters");
    for (size_t i = 0; i < parameters.size(); ++i) {
        ReadContext::Scope si(ctx, i);
        const std::string& n = parameters[i].name;
        if (n.empty()) {
            ctx.Error("a parameter needs a name");
        } else if (!parameterIndex_.emplace(n, static_cast<int>(i)).second) {
            ctx.Error("the parameter '" + n + "' is declared twice");
        }
    }
}

// Maps clip names to positions in clips. The map is needed only while building, so it is returned
// and not kept. Inline clips are checked here, before BuildState reads the parsed property of
// their curves.
AnimatorController::NameMap AnimatorController::IndexClips(ReadContext& ctx) {
    NameMap clipIndex;
    ReadContext::Scope s(ctx, "clips");
    for (size_t i = 0; i < clips.size(); ++i) {
        ReadContext::Scope si(ctx, i);
        if (!clips[i]) {
            ctx.Error("a clip is missing");
            continue;
        }
        // Inline clips made in code have not been checked yet; checking twice changes nothing.
        if (clips[i]->assetPath().empty()) clips[i]->AfterLoad(ctx);
        if (clips[i]->name.empty())
            ctx.Error("a clip needs a name, which states use to play it");
        else if (!clipIndex.emplace(clips[i]->name, static_cast<int>(i)).second)
            ctx.Error("the clip name '" + clips[i]->name + "' is used twice");
    }
    return clipIndex;
}

// Fills a state already placed in its layer. Errors are only reported, never returned: AfterLoad
// notices them by the error count. Without a clip the state keeps timeLength 1 and has no
// bindings.
void AnimatorController::BuildState(const AnimatorState& st, State& state, const NameMap& clipIndex,
                                    ReadContext& ctx) {
    state.name = st.name;
    state.speed = st.speed;
    if (!st.clip.empty()) {
        auto c = clipIndex.find(st.clip);
        if (c == clipIndex.end()) {
            ReadContext::Scope s(ctx, "clip");
            ctx.Error("unknown clip '" + st.clip + "'");
        } else {
            const auto& clip = clips[static_cast<size_t>(c->second)];
            state.clip = clip;
            state.timeLength = clip->length;
            state.loop = clip->loop;
            // A binding points into the clip's own curve list. state.clip keeps the clip alive,
            // but adding or removing curves afterwards would leave these pointers dangling until
            // AfterLoad runs again.
            for (const ClipCurve& cc : clip->curves)
                state.bindings.push_back({&cc.curve, ChannelFor(cc.path, cc.parsed)});
        }
    }
    if (!st.speedParameter.empty()) {
        ReadContext::Scope s(ctx, "speedParameter");
        state.speedParameter = FindParameter(st.speedParameter);
        if (state.speedParameter < 0)
            ctx.Error("unknown parameter '" + st.speedParameter + "'");
        else if (parameters[static_cast<size_t>(state.speedParameter)].type !=
                 AnimatorControllerParameterType::Float)
            ctx.Error("the speed parameter '" + st.speedParameter + "' must be a Float");
    }
    ReadContext::Scope sb(ctx, "behaviours");
    for (size_t bi = 0; bi < st.behaviours.size(); ++bi) {
        ReadContext::Scope sbi(ctx, bi);
        const TypeInfo* type = TypeRegistry::Find(st.behaviours[bi]);
        if (!type) {
            ctx.Error("unknown behaviour type '" + st.behaviours[bi] + "'");
        } else if (!StateMachineBehaviour::IsBehaviourType(*type)) {
            ctx.Error("'" + st.behaviours[bi] + "' is not a StateMachineBehaviour");
        } else {
            // The state keeps its behaviours as listed, repeats included, while behaviourTypes_
            // holds each type once for the whole controller.
            state.behaviours.push_back(type);
            bool known = false;
            for (const TypeInfo* t : behaviourTypes_) known = known || t == type;
            if (!known) behaviourTypes_.push_back(type);
        }
    }
}

void AnimatorController::BuildLayer(const AnimatorLayer& src, size_t li, const NameMap& clipIndex,
                                    ReadContext& ctx) {
    // Both lists grow before the early return below, so stateIndex_[i] belongs to built_[i] even
    // for a layer without states.
    Layer& layer = built_.emplace_back();
    NameMap& states = stateIndex_.emplace_back();
    layer.name = src.name.empty() ? "Layer " + std::to_string(li) : src.name;
    layer.weight = src.weight;
    if (src.states.empty()) {
        ReadContext::Scope s(ctx, "states");
        ctx.Error("a layer needs at least one state");
        return;
    }
    // All states are named before any transition is built, so a transition may lead to a state
    // listed further down.
    for (size_t si = 0; si < src.states.size(); ++si) {
        ReadContext::Scope ss(ctx, "states");
        ReadContext::Scope ssi(ctx, si);
        const AnimatorState& st = src.states[si];
        if (st.name.empty() || st.name == kAnyState) {
            ReadContext::Scope s(ctx, "name");
            ctx.Error(st.name.empty() ? "a state needs a name" : "'AnyState' cannot name a state");
        } else if (!states.emplace(st.name, static_cast<int>(si)).second) {
            ReadContext::Scope s(ctx, "name");
            ctx.Error("the state '" + st.name + "' is declared twice in this layer");
        }
        // Added even when the name was refused: positions in layer.states must match those in
        // src.states, which the name map stores.
        BuildState(st, layer.states.emplace_back(), clipIndex, ctx);
    }
    if (src.defaultState.empty()) {
        layer.defaultState = 0;
    } else if (auto d = states.find(src.defaultState); d != states.end()) {
        layer.defaultState = d->second;
    } else {
        ReadContext::Scope s(ctx, "defaultState");
        ctx.Error("unknown state '" + src.defaultState + "'");
    }
    ReadContext::Scope st(ctx, "transitions");
    for (size_t ti = 0; ti < src.transitions.size(); ++ti) {
        ReadContext::Scope sti(ctx, ti);
        const AnimatorTransition& tr = src.transitions[ti];
        Transition built;
        // A broken transition is left out before its "from" is looked at, so a wrong source is
        // reported only once the rest is right.
        if (!BuildTransition(tr, states, built, ctx)) continue;
        // Both lists keep the authored order of their transitions.
        if (tr.from == kAnyState) {
            layer.anyState.push_back(std::move(built));
        } else if (auto f = states.find(tr.from); f != states.end()) {
            layer.states[static_cast<size_t>(f->second)].transitions.push_back(std::move(built));
        } else {
            ReadContext::Scope s(ctx, "from");
            ctx.Error(tr.from.empty() ? std::string("a transition needs a \"from\" state (or AnyState)")
                                      : "unknown state '" + tr.from + "'");
        }
    }
}

// Starts from empty tables, so it can be called again after the lists were edited. This drops the
// old states and bindings, so references into them do not survive the call.
void AnimatorController::AfterLoad(ReadContext& ctx) {
    isBuilt_ = false;
    built_.clear();
    channels_.clear();
    targets_.clear();
    behaviourTypes_.clear();
    parameterIndex_.clear();
    stateIndex_.clear();
    // The context may already hold errors from elsewhere, so only growth counts: with 2 before and
    // still 2 at the end, the build succeeded.
    size_t before = ctx.errors().size();
    IndexParameters(ctx);
    NameMap clipIndex = IndexClips(ctx);
    // States name parameters and clips: with either list broken their errors would only echo it.
    if (ctx.errors().size() != before) return;
    ReadContext::Scope sl(ctx, "layers");
    if (layers.empty()) ctx.Error("a controller needs at least one layer");
    for (size_t li = 0; li < layers.size(); ++li) {
        ReadContext::Scope sli(ctx, li);
        BuildLayer(layers[li], li, clipIndex, ctx);
    }
    // After a failure the tables may be partly filled, so built() has to be asked before they are
    // used.
    isBuilt_ = ctx.errors().size() == before;
}

// Only the authored lists are fields; the index tables are derived from them by AfterLoad.
void AnimatorController::Reflect(TypeBuilder<AnimatorController>& t) {
    t.Field("parameters", &AnimatorController::parameters)
        .Field("clips", &AnimatorController::clips)
        .Field("layers", &AnimatorController::layers);
}

} // namespace engine
