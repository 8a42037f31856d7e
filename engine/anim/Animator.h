#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorClipInfo.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorStateInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeIdentity.h"
#include "engine/math/Vector3.h"

namespace engine {

class Transform;

enum class AnimatorUpdateMode { Normal, UnscaledTime };

// Plays an AnimatorController on its object, in the frame's animation phase: game time (or real
// time with UnscaledTime) × speed × the state's speed. Each frame it takes at most one transition
// whose conditions hold, then advances the state, taking exit-time transitions as the state
// passes them; events of the clip fire once per pass, in order; the clip's curves are then set on
// the object and its children. A transition switches state at once; with a duration the curves
// fade linearly (Euler angles component by component) from the pose at the switch to the new
// state's over that many seconds, and no other transition is taken meanwhile unless the fading
// one lets it interrupt. Active-flag curves switch at once. A step of zero (time scale 0 in
// Normal mode, speed 0) changes nothing: no transition, event, state callback or curve.
// Disabling and enabling it again restarts the default states (parameters keep their values)
// unless keepStateOnDisable is set.
class Animator : public Component {
public:
    std::shared_ptr<AnimatorController> controller;
    float speed = 1;
    // Kept for game code that switches it; clips carry no root curves, so there is nothing to apply.
    bool applyRootMotion = false;
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
    bool keepStateOnDisable = false;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Parameters. An unknown name, or one of another type, is ignored with one warning per name.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    // Moves the parameter toward value as a critically damped spring taking about dampTime seconds.
    void SetFloat(std::string_view name, float value, float dampTime, float deltaTime);
    float GetFloat(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    bool HasParameter(std::string_view name) const;

    static constexpr float kKeepTime = -std::numeric_limits<float>::infinity();
    // Jumps to a state. layer -1 takes the first layer that has it; with the default time a state
    // that already plays goes on, any other starts at 0.
    void Play(std::string_view stateName, int layer = -1, float normalizedTime = kKeepTime);
    // Like Play, fading the curves over `duration` seconds.
    void CrossFade(std::string_view stateName, float duration, int layer = -1,
                   float normalizedTime = kKeepTime);

    int layerCount() const;
    int GetLayerIndex(std::string_view layerName) const;
    float GetLayerWeight(int layer) const;
    void SetLayerWeight(int layer, float weight);

    const std::string& GetCurrentStateName(int layer = 0) const;
    bool IsInState(std::string_view stateName, int layer = 0) const;
    bool IsInTransition(int layer = 0) const;
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer = 0) const;
    // The clip of the current state (none for a state without one).
    std::vector<AnimatorClipInfo> GetCurrentAnimatorClipInfo(int layer = 0) const;
    std::shared_ptr<const AnimationClip> GetCurrentClip(int layer = 0) const;
    float GetCurrentClipLength(int layer = 0) const;
    float GetNormalizedTime(int layer = 0) const;

    // One step of deltaTime now (scaled by speed), with its events: what the frame does.
    void Advance(float deltaTime);
    // Looks up the animated children again, after the hierarchy changed.
    void Rebind();
    // What a curve of this path animates: root itself for an empty path, else the child at that
    // path of names below it; none when no object is there.
    static Transform* CurveTarget(const Transform& root, std::string_view path);

    static void Reflect(TypeBuilder<Animator>& t);

private:
    friend class AnimationWorld;
    using Controller = AnimatorController;

    struct Param {
        float f = 0;
        int i = 0;
        bool b = false;
        float velocity = 0;
    };
    struct LayerRun {
        int state = 0;
        double time = 0; // seconds into the state, counting every pass of a looping clip
        bool pendingStart = true;
        float weight = 1;
        float fadeElapsed = 0;
        float fadeDuration = 0;
        std::vector<float> fadeFrom;
        // The transition fading in (none for a cross-fade by code), the state it left and where.
        const Controller::Transition* fading = nullptr;
        int fadeSource = 0;
        double fadeSourceTime = 0;
    };
    static constexpr int kSlots = 11; // position xyz, rotation xyz, scale xyz, active, group alpha
    struct Target {
        Ref<Transform> transform;
        bool missing = false;
        Vector3 restEuler;
        int channel[kSlots];
    };
    enum class NoticeKind : uint8_t { Event, Enter, Exit };
    struct Notice {
        NoticeKind kind;
        int layer;
        int state;
        int event;
        float normalizedTime;
    };

    // Set-up for the controller in use, and what the queries check first.
    void EnsureBuilt() const;
    void Build() const;
    void BindTargets() const;
    void ResetStates() const;
    bool LayerOk(int layer) const;
    bool HasController(std::string_view what) const;
    Param* FindParam(std::string_view name, AnimatorControllerParameterType type) const;
    float Normalized(int layer) const;
    AnimatorStateInfo InfoFor(int layer, int state, float normalizedTime) const;
    void PlayFromContent(std::string_view stateName) { Play(stateName); }

    // The frame: each layer steps, then the curves pose the objects, then the notices go out.
    void Tick(float deltaTime);
    bool ApplyCurves(); // false once this animator is gone

    // Stepping a layer through its state machine (AnimatorTransitions.cpp).
    // Transitions that may leave a layer's state now, tried in order.
    enum class OpenKind : uint8_t { AnyState, Own, Source };
    struct Open {
        const std::vector<Controller::Transition>* transitions;
        OpenKind kind;
    };
    static constexpr int kMaxOpen = 3;
    void UpdateLayer(int layer, double step);
    static bool Fading(const LayerRun& L) { return L.fadeDuration > 0 && L.fadeElapsed < L.fadeDuration; }
    int OpenTransitions(int layer, Open (&out)[kMaxOpen]) const;
    bool MayTake(int layer, const Open& open, const Controller::Transition& t) const;
    const Controller::Transition* FindInstant(int layer) const;
    const Controller::Transition* FindCrossing(int layer, double from, double to, bool includeFrom,
                                               double& at) const;
    bool ConditionsHold(const Controller::Transition& t) const;
    bool ExitPassed(const Controller::Transition& t, const Controller::State& s, double time) const;
    void TakeTransition(int layer, const Controller::Transition& t);
    void EnterState(int layer, int state, double time, float fade,
                    const Controller::Transition* by = nullptr) const;
    float StateSpeed(const Controller::State& s) const;

    // Clip events and state callbacks, after the pose (AnimatorCallbacks.cpp).
    void Dispatch();
    bool FireEvent(const Controller& c, const Notice& n);
    bool NotifyBehaviours(const Controller& c, const Notice& n);

    // Built lazily for the controller in use, so queries work before the first frame.
    mutable std::shared_ptr<AnimatorController> built_;
    mutable std::vector<Param> params_;
    mutable std::vector<LayerRun> layers_;
    mutable std::vector<Target> targets_;
    mutable std::vector<float> values_; // last value of each animated channel
    mutable std::vector<Notice> pending_;
    std::vector<Notice> spareNotices_;
    mutable bool warnedNoController_ = false;
    std::vector<float> scratch_;
    std::vector<uint8_t> touched_;
    bool wasDisabled_ = false;
    int32_t slot_ = -1;
};

} // namespace engine
