/*
 * Puts the animation classes and enums into the type registry under the names that content uses.
 * The classes go in first, then the enums, some with an explicit table of names and numbers.
 */
#include "engine/anim/AnimTypes.h"

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/EventRelay.h"
#include "engine/anim/StateMachineBehaviour.h"
#include "engine/anim/TimelineAsset.h"
#include "engine/anim/TimelinePlayer.h"
#include "engine/reflect/TypeBuilder.h"

namespace engine {

void RegisterAnimTypes() {
    TypeRegistry::Register<AnimationClip>("AnimationClip");
    TypeRegistry::Register<AnimatorController>("AnimatorController");
    TypeRegistry::Register<Animator>("Animator");
    TypeRegistry::Register<StateMachineBehaviour>("StateMachineBehaviour");
    TypeRegistry::Register<TimelineAsset>("TimelineAsset");
    TypeRegistry::Register<TimelinePlayer>("TimelinePlayer");
    TypeRegistry::Register<EventRelay>("EventRelay");
    TypeRegistry::RegisterEnum<AnimatorControllerParameterType>();
    // The compiler does not check these pairs against the enum, so a value that is added or
    // renumbered there has to be changed here too. The same holds for the tables below.
    TypeRegistry::RegisterEnum<AnimatorConditionMode>(
        {{"If", 0}, {"IfNot", 1}, {"Greater", 2}, {"Less", 3}, {"Equals", 4}, {"NotEqual", 5}});
    TypeRegistry::RegisterEnum<TransitionInterruptionSource>({{"None", 0},
                                                              {"Source", 1},
                                                              {"Destination", 2},
                                                              {"SourceThenDestination", 3},
                                                              {"DestinationThenSource", 4}});
    TypeRegistry::RegisterEnum<AnimatorUpdateMode>({{"Normal", 0}, {"UnscaledTime", 1}});
    TypeRegistry::RegisterEnum<DirectorWrapMode>({{"None", 0}, {"Hold", 1}, {"Loop", 2}});
    TypeRegistry::RegisterEnum<DirectorUpdateMode>({{"GameTime", 0}, {"UnscaledGameTime", 1}});
}

} // namespace engine
