#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/anim/SignalBinding.h"
#include "engine/anim/TimelineAsset.h"
#include "engine/core/Component.h"
#include "engine/core/TypeIdentity.h"

namespace engine {

// At the end: None stops (time back to 0), Hold stays at the end and keeps playing, Loop starts over.
enum class DirectorWrapMode { None, Hold, Loop };
enum class PlayState { Stopped, Paused, Playing };
enum class DirectorUpdateMode { GameTime, UnscaledGameTime };

// Plays a TimelineAsset in the frame's animation phase and runs, for each signal it passes, the
// calls bound here to the signal's name (once per pass, in time order). The asset holds only
// times and names because an asset cannot refer to scene objects; the scene's player does.
class TimelinePlayer : public Component {
public:
    std::shared_ptr<TimelineAsset> timeline;
    bool playOnAwake = true;
    DirectorWrapMode wrapMode = DirectorWrapMode::None;
    DirectorUpdateMode updateMode = DirectorUpdateMode::GameTime;
    std::vector<SignalBinding> signals;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // From the start when stopped; goes on from where it was when paused.
    void Play();
    void Pause();
    // Back to time 0 without sending the signals between.
    void Stop();
    double time() const { return time_; }
    // Jumps without sending the signals between; the signals at the new time are sent when it plays on.
    void SetTime(double seconds);
    PlayState state() const { return state_; }
    bool isPlaying() const { return state_ == PlayState::Playing; }
    double duration() const { return timeline ? timeline->length : 0.0; }

    static void Reflect(TypeBuilder<TimelinePlayer>& t);

private:
    friend class AnimationWorld;
    void Tick(float deltaTime);
    void Send(const std::string& signal);
    void CheckBindings();

    double time_ = 0;
    PlayState state_ = PlayState::Stopped;
    bool pendingStart_ = false;
    uint32_t epoch_ = 0;
    int32_t slot_ = -1;
    const TimelineAsset* checked_ = nullptr;
};

} // namespace engine
