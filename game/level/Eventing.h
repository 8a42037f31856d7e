#pragma once

#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeIdentity.h"
#include "game/scenery/FogFollowScript.h"

namespace game {

// An animation trigger a stage event fires.
struct PlayAnimator {
    engine::Ref<engine::Animator> animator;
    std::string animTrigger;

    static void Reflect(engine::TypeBuilder<PlayAnimator>& t);
};

// A playback speed a stage event sets.
struct SetAnimatorSpeed {
    engine::Ref<engine::Animator> animator;
    float speed = 0;

    static void Reflect(engine::TypeBuilder<SetAnimatorSpeed>& t);
};

// What a stage event does when it fires. The flags after fallPlayer that no behaviour acts on
// (shockPlayer, the shooting, sliding, fog and bridge flags, ...) are kept so authored levels load.
struct Eventing {
    // What it switches on and off and the animations it plays.
    std::vector<engine::Ref<engine::GameObject>> activateObjects;
    std::vector<engine::Ref<engine::GameObject>> deactivateObjects;
    std::vector<PlayAnimator> playAnimators;
    std::vector<SetAnimatorSpeed> setAnimatorSpeeds;
    // The stage and the player.
    bool endStage = false;
    bool endStageAI = false;
    bool stopPlayer = false;
    bool fallPlayer = false;
    bool shockPlayer = false, crouchPlayer = false, standPlayer = false;
    bool dontShoot = false, canShoot = false;
    bool enterFPSMode = false, exitFPSMode = false;
    float slowMotionEffect = 0;
    bool endSlowMotionEffect = false;
    bool thereInNoiseFalse = false;
    bool startx1x2Game = false, goToPainting = false, makeFormation = false;
    bool startSliding = false, startSlidingFinish = false, endSliding = false;
    engine::Ref<engine::Transform> playerGrabPosition;
    bool endSlidingFinish = false;
    bool changeFogOffset = false;
    float fogOffset = 0;
    engine::Ref<FogFollowScript> fogFollowScript;
    bool startWalkingOnBridge = false, stopWalkingOnBridge = false;

    static void Reflect(engine::TypeBuilder<Eventing>& t);
};

} // namespace game
