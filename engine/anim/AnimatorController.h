#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorLayer.h"
#include "engine/anim/AnimatorParameter.h"
#include "engine/content/Asset.h"
#include "engine/core/Log.h"
#include "engine/core/TypeIdentity.h"

namespace engine {

// The state machines an Animator runs, as content:
//   {"type": "AnimatorController", "fields": {"parameters": [...], "clips": [...], "layers": [...]}}
// Clips are inline or {"asset": "path"}; states name them. Loading checks every name it meets.
class AnimatorController : public Asset {
public:
    std::vector<AnimatorParameter> parameters;
    std::vector<std::shared_ptr<AnimationClip>> clips;
    std::vector<AnimatorLayer> layers;

    // Checks names and builds the lookup tables below; a controller made in code calls it too.
    void AfterLoad(ReadContext& ctx) override;

    static void Reflect(TypeBuilder<AnimatorController>& t);

    // What AfterLoad builds: indices instead of names, for the animators that play it.
    struct Condition {
        int parameter = -1;
        AnimatorConditionMode mode = AnimatorConditionMode::If;
        float threshold = 0;
    };
    struct Transition {
        int to = -1;
        std::vector<Condition> conditions;
        bool hasExitTime = false;
        float exitTime = 1;
        float duration = 0;
        float offset = 0;
        bool canTransitionToSelf = false;
        TransitionInterruptionSource interruptionSource = TransitionInterruptionSource::None;
    };
    struct Binding {
        const AnimationCurve* curve = nullptr;
        int channel = -1;
    };
    struct State {
        std::string name;
        std::shared_ptr<const AnimationClip> clip;
        float speed = 1;
        int speedParameter = -1;
        float timeLength = 1; // seconds per normalised unit: the clip's length, 1 without a clip
        bool loop = false;
        std::vector<const TypeInfo*> behaviours;
        std::vector<Transition> transitions;
        std::vector<Binding> bindings;
    };
    struct Layer {
        std::string name;
        float weight = 1;
        int defaultState = 0;
        std::vector<State> states;
        std::vector<Transition> anyState;
    };
    // One animated value: a property of a target, which is a path below the animated object.
    struct Channel {
        int target = 0;
        ClipProperty property = ClipProperty::PositionX;
    };

    const std::vector<Layer>& builtLayers() const { return built_; }
    const std::vector<Channel>& channels() const { return channels_; }
    const std::vector<std::string>& targetPaths() const { return targets_; }
    const std::vector<const TypeInfo*>& behaviourTypes() const { return behaviourTypes_; }
    bool built() const { return isBuilt_; }

    int FindParameter(std::string_view name) const;
    int FindState(int layer, std::string_view name) const;
    int FindLayer(std::string_view name) const;

    // Logs a warning the first time a key is met, so a wrong name in a loop warns once.
    void WarnOnce(const std::string& key, std::string_view message) const { warnings_.Warn(key, message); }

private:
    struct StringHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    using NameMap = std::unordered_map<std::string, int, StringHash, std::equal_to<>>;

    int ChannelFor(const std::string& path, ClipProperty property);
    // The stages of building a loaded controller: names first, then each layer's states and
    // transitions against them.
    void IndexParameters(ReadContext& ctx);
    NameMap IndexClips(ReadContext& ctx);
    void BuildLayer(const AnimatorLayer& src, size_t index, const NameMap& clipIndex, ReadContext& ctx);
    void BuildState(const AnimatorState& src, State& state, const NameMap& clipIndex, ReadContext& ctx);
    bool BuildTransition(const AnimatorTransition& src, const NameMap& states, Transition& out,
                         ReadContext& ctx) const;

    std::vector<Layer> built_;
    std::vector<Channel> channels_;
    std::vector<std::string> targets_;
    std::vector<const TypeInfo*> behaviourTypes_;
    NameMap parameterIndex_;
    std::vector<NameMap> stateIndex_;
    bool isBuilt_ = false;
    mutable engine::WarnOnce warnings_;
};

} // namespace engine
