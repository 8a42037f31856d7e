/*
 * Registers the stage event record and the two small records its lists hold. Eventing carries only
 * data: EventingScript reads it and does the work when the event fires. PlayAnimator and
 * SetAnimatorSpeed are the element types of playAnimators and setAnimatorSpeeds, so each has a
 * Reflect of its own.
 */
#include "game/level/Eventing.h"

#include "engine/reflect/TypeBuilder.h"

namespace game {

// All fields are listed, including the flags that ExecuteEvents does not read. A flag registered
// here has an effect only if ExecuteEvents also handles it, so a new one needs a line in both
// places.
void Eventing::Reflect(engine::TypeBuilder<Eventing>& t) {
    t.Field("activateObjects", &Eventing::activateObjects)
        .Field("deactivateObjects", &Eventing::deactivateObjects)
        .Field("playAnimators", &Eventing::playAnimators)
        .Field("setAnimatorSpeeds", &Eventing::setAnimatorSpeeds)
        .Field("endStage", &Eventing::endStage)
        .Field("endStageAI", &Eventing::endStageAI)
        .Field("stopPlayer", &Eventing::stopPlayer)
        .Field("fallPlayer", &Eventing::fallPlayer)
        .Field("shockPlayer", &Eventing::shockPlayer)
        .Field("crouchPlayer", &Eventing::crouchPlayer)
        .Field("standPlayer", &Eventing::standPlayer)
        .Field("dontShoot", &Eventing::dontShoot)
        .Field("canShoot", &Eventing::canShoot)
        .Field("enterFPSMode", &Eventing::enterFPSMode)
        .Field("exitFPSMode", &Eventing::exitFPSMode)
        .Field("slowMotionEffect", &Eventing::slowMotionEffect)
        .Field("endSlowMotionEffect", &Eventing::endSlowMotionEffect)
        .Field("thereInNoiseFalse", &Eventing::thereInNoiseFalse)
        .Field("startx1x2Game", &Eventing::startx1x2Game)
        .Field("goToPainting", &Eventing::goToPainting)
        .Field("makeFormation", &Eventing::makeFormation)
        .Field("startSliding", &Eventing::startSliding)
        .Field("startSlidingFinish", &Eventing::startSlidingFinish)
        .Field("endSliding", &Eventing::endSliding)
        .Field("playerGrabPosition", &Eventing::playerGrabPosition)
        .Field("endSlidingFinish", &Eventing::endSlidingFinish)
        .Field("changeFogOffset", &Eventing::changeFogOffset)
        .Field("fogOffset", &Eventing::fogOffset)
        .Field("fogFollowScript", &Eventing::fogFollowScript)
        .Field("startWalkingOnBridge", &Eventing::startWalkingOnBridge)
        .Field("stopWalkingOnBridge", &Eventing::stopWalkingOnBridge);
}

// The trigger is kept as a name and passed to the animator when the event fires.
void PlayAnimator::Reflect(engine::TypeBuilder<PlayAnimator>& t) {
    t.Field("animator", &PlayAnimator::animator).Field("animTrigger", &PlayAnimator::animTrigger);
}

// An entry whose speed is left at its default of 0 sets the animator's speed to 0.
void SetAnimatorSpeed::Reflect(engine::TypeBuilder<SetAnimatorSpeed>& t) {
    t.Field("animator", &SetAnimatorSpeed::animator).Field("speed", &SetAnimatorSpeed::speed);
}

} // namespace game
