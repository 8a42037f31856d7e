/*
 * Fills the engine's type registry with the game's side of the program: each entry pairs a C++
 * type with the string name it is registered under, and enums also get a table of value names and
 * numbers. Control runs straight down one function, which hands the shared enums, the arena types
 * and the weapon types to functions of their own. The shared state is the registry itself, reached
 * through static calls, so nothing is returned or kept here. The store fuzzer shows the order at
 * startup: engine types first, then these, and only then the store, the world and the player
 * record.
 */
#include "game/GameTypes.h"

#include "engine/reflect/TypeRegistry.h"
#include "game/app/AnalyticsBootstrap.h"
#include "game/app/BackToMenu.h"
#include "game/app/Black.h"
#include "game/app/BlackAnimatorEvent.h"
#include "game/app/DemoDirector.h"
#include "game/app/DoNotDestroy.h"
#include "game/app/ExitScript.h"
#include "game/app/InternetCheck.h"
#include "game/app/LocalNotificationScript.h"
#include "game/app/MenuManager.h"
#include "game/app/QualityManager.h"
#include "game/app/RateUs.h"
#include "game/app/SplashBlackOutEvent.h"
#include "game/app/SplashManager.h"
#include "game/arena/ArenaTypes.h"
#include "game/audio/AudioClipsZuno.h"
#include "game/audio/AudioTag.h"
#include "game/audio/GiveMeTheMusic.h"
#include "game/audio/MakeNoiseZuno.h"
#include "game/audio/VibrationController.h"
#include "game/camera/CamShake.h"
#include "game/camera/CamSlowMotionDelay.h"
#include "game/camera/CameraFOVLerp.h"
#include "game/camera/CameraFollow.h"
#include "game/camera/CameraSmoothFollowZuno.h"
#include "game/collectibles/CoinHit.h"
#include "game/collectibles/Collector.h"
#include "game/collectibles/DollarCollect.h"
#include "game/dance/DanceFinishLine.h"
#include "game/dance/DanceHud.h"
#include "game/dance/HeartMeter.h"
#include "game/dance/Relationship.h"
#include "game/dance/SwipeController.h"
#include "game/data/DynamicConfig.h"
#include "game/data/Enums.h"
#include "game/data/GameConfig.h"
#include "game/data/GameDatas.h"
#include "game/data/StartOperations.h"
#include "game/data/ZunoPrefab.h"
#include "game/level/ActivateObject.h"
#include "game/level/CamControlTrigger.h"
#include "game/level/CamSetup.h"
#include "game/level/CameraSetup.h"
#include "game/level/CutSceneScript.h"
#include "game/level/DeactivateMe.h"
#include "game/level/DifficultySetup.h"
#include "game/level/Eventing.h"
#include "game/level/EventingScript.h"
#include "game/level/FPSTarget.h"
#include "game/level/GameManager.h"
#include "game/level/IsActive.h"
#include "game/level/KillPlayer.h"
#include "game/level/LevelManagerSimple.h"
#include "game/level/PlaySound.h"
#include "game/level/PlayerSetup.h"
#include "game/level/SceneLoadTrigger.h"
#include "game/level/ShakeCamera.h"
#include "game/level/SpawnSideKickSetup.h"
#include "game/level/StageSetupSimple.h"
#include "game/level/StageZuno.h"
#include "game/level/TimeLineEvents.h"
#include "game/level/Vibrate.h"
#include "game/player/AnimationSoundEvents.h"
#include "game/player/PlayerActiveState.h"
#include "game/player/PlayerVoice.h"
#include "game/player/ZunoPlayerController.h"
#include "game/scenery/Flicker.h"
#include "game/scenery/FloatingText.h"
#include "game/scenery/FloatingTextController.h"
#include "game/scenery/FogFollowScript.h"
#include "game/scenery/FollowObject.h"
#include "game/scenery/FollowTransform.h"
#include "game/scenery/FpsDisplay.h"
#include "game/scenery/HeartRotator.h"
#include "game/scenery/HpBarPosition.h"
#include "game/scenery/LightScript.h"
#include "game/scenery/LookAtObject.h"
#include "game/scenery/PlacementManager.h"
#include "game/scenery/PresetChanger.h"
#include "game/scenery/PresetGroup.h"
#include "game/scenery/RotateAround.h"
#include "game/scenery/ToCornerOfScreen.h"
#include "game/scenery/WallEffect.h"
#include "game/ui/CoinUI.h"
#include "game/ui/DamageIndicator.h"
#include "game/ui/HapticBtn.h"
#include "game/ui/OptionLook.h"
#include "game/ui/SoundBtn.h"
#include "game/ui/UIManager.h"
#include "game/weapons/WeaponTypes.h"

namespace game {

// The list is written by hand, so a new class needs both its header among the includes and a line
// here. The string is separate from the C++ identifier: renaming a class leaves its registered
// name as it was until the string is edited too.
void RegisterGameTypes() {
    using engine::TypeRegistry;
    // Runs ahead of the rest, so whatever it adds is already in the registry when the first type
    // below is registered.
    RegisterSharedEnums();
    // The numbers are plain literals that the compiler does not compare with the enum, so a change
    // to the enumerators has to be repeated here. They follow the alphabet, not the course of
    // play: FAILED is 2, GAME is 3 and PREPARE is 4, so a larger number does not mean a later
    // state.
    TypeRegistry::RegisterEnum<GameType::GameState>(
        {{"CUT_SCENE", 0}, {"DEATH_TIMER", 1}, {"FAILED", 2}, {"GAME", 3}, {"PREPARE", 4}, {"SUCCESS", 5}});
    TypeRegistry::Register<DemoDirector>("DemoDirector");

    TypeRegistry::Register<DynamicConfig>("DynamicConfig");
    // Register takes plain records as well as components: this one is held through a shared_ptr
    // and can be made with make_shared, without a GameObject.
    TypeRegistry::Register<GameConfig>("GameConfig");
    // The player record. It is written to the store as JSON text and read back over a default-made
    // object, so a change to what it reflects also changes the saved text.
    TypeRegistry::Register<GameDatas>("GameDatas");
    TypeRegistry::Register<ZunoPrefab>("ZunoPrefab");
    // A component, unlike GameConfig and GameDatas: it sits on a GameObject and is given both as
    // shared pointers. The store fuzzer keeps the object inactive until the two are set, then
    // switches it on.
    TypeRegistry::Register<StartOperations>("StartOperations");

    TypeRegistry::Register<CamSetup>("CamSetup");
    TypeRegistry::Register<StageZuno>("StageZuno");
    TypeRegistry::Register<LevelManagerSimple>("LevelManagerSimple");
    TypeRegistry::Register<StageSetupSimple>("StageSetupSimple");
    TypeRegistry::Register<PlayerSetup>("PlayerSetup");
    TypeRegistry::Register<CameraSetup>("CameraSetup");
    TypeRegistry::Register<CamControlTrigger>("CamControlTrigger");
    TypeRegistry::Register<SpawnSideKickSetup>("SpawnSideKickSetup");
    TypeRegistry::Register<FPSTarget>("FPSTarget");
    TypeRegistry::Register<DifficultySetup>("DifficultySetup");
    TypeRegistry::Register<GameManager>("GameManager");
    // Neither this type nor SetAnimatorSpeed has a header of its own name in the include list;
    // both arrive through another header, so removing an include that looks unused can break these
    // lines.
    TypeRegistry::Register<PlayAnimator>("PlayAnimator");
    TypeRegistry::Register<SetAnimatorSpeed>("SetAnimatorSpeed");
    TypeRegistry::Register<Eventing>("Eventing");
    TypeRegistry::Register<EventingScript>("EventingScript");
    TypeRegistry::Register<TimeLineEvents>("TimeLineEvents");
    TypeRegistry::Register<CutSceneScript>("CutSceneScript");
    TypeRegistry::Register<ActivateObject>("ActivateObject");
    TypeRegistry::Register<PlaySound>("PlaySound");
    TypeRegistry::Register<Vibrate>("Vibrate");
    TypeRegistry::Register<ShakeCamera>("ShakeCamera");
    TypeRegistry::Register<IsActive>("IsActive");
    TypeRegistry::Register<DeactivateMe>("DeactivateMe");
    TypeRegistry::Register<SceneLoadTrigger>("SceneLoadTrigger");
    TypeRegistry::Register<KillPlayer>("KillPlayer");
    TypeRegistry::Register<FogFollowScript>("FogFollowScript");
    // One name is registered for this enum, bound to 0.
    TypeRegistry::RegisterEnum<FogType>({{"Horizontal", 0}});
    TypeRegistry::Register<PresetGroup>("PresetGroup");
    TypeRegistry::Register<PresetChanger>("PresetChanger");
    TypeRegistry::Register<PlacementManager>("PlacementManager");
    TypeRegistry::Register<LightScript>("LightScript");
    TypeRegistry::Register<Flicker>("Flicker");
    TypeRegistry::Register<LookAtObject>("LookAtObject");
    TypeRegistry::Register<FollowObject>("FollowObject");
    TypeRegistry::Register<FollowTransform>("FollowTransform");
    TypeRegistry::Register<ToCornerOfScreen>("ToCornerOfScreen");
    TypeRegistry::Register<RotateAround>("RotateAround");
    TypeRegistry::Register<HeartRotator>("HeartRotator");
    TypeRegistry::Register<HpBarPosition>("HpBarPosition");
    TypeRegistry::Register<FloatingText>("FloatingText");
    TypeRegistry::Register<FloatingTextController>("FloatingTextController");
    TypeRegistry::Register<FpsDisplay>("FpsDisplay");
    TypeRegistry::Register<WallEffect>("WallEffect");
    // A type in a nested namespace is registered with a dot where C++ has "::", so
    // ZunoInput::SwipeController becomes "ZunoInput.SwipeController".
    TypeRegistry::Register<ZunoInput::SwipeController>("ZunoInput.SwipeController");
    TypeRegistry::Register<Dancer::Relationship>("Dancer.Relationship");
    TypeRegistry::Register<DanceFinishLine>("DanceFinishLine");
    TypeRegistry::Register<Dancer::HeartMeter>("Dancer.HeartMeter");
    TypeRegistry::Register<Dancer::DanceHud>("Dancer.DanceHud");

    TypeRegistry::Register<UIManager>("UIManager");
    TypeRegistry::Register<DamageIndicator>("DamageIndicator");
    TypeRegistry::Register<CoinUI>("CoinUI");
    TypeRegistry::Register<SoundBtn>("SoundBtn");
    TypeRegistry::Register<HapticBtn>("HapticBtn");
    TypeRegistry::Register<OptionLook>("OptionLook");
    TypeRegistry::Register<ZunoPlayerController>("ZunoPlayerController");
    TypeRegistry::Register<AudioClipsZuno>("AudioClipsZuno");
    TypeRegistry::Register<PlayerVoice>("PlayerVoice");
    TypeRegistry::Register<AnimationSoundEvents>("AnimationSoundEvents");
    TypeRegistry::Register<PlayerActiveState>("PlayerActiveState");
    TypeRegistry::Register<CameraFollow>("CameraFollow");
    TypeRegistry::Register<CamShake>("CamShake");
    TypeRegistry::Register<CamSlowMotionDelay>("CamSlowMotionDelay");
    TypeRegistry::Register<CameraFOVLerp>("CameraFOVLerp");
    TypeRegistry::Register<CameraSmoothFollowZuno>("CameraSmoothFollowZuno");
    TypeRegistry::Register<AudioTag>("AudioTag");
    TypeRegistry::Register<MakeNoiseZuno>("MakeNoiseZuno");
    // The lower-case first letter here and in stageMusic matches the C++ class names; the strings
    // repeat that spelling exactly.
    TypeRegistry::Register<musicClass>("musicClass");
    TypeRegistry::Register<stageMusic>("stageMusic");
    TypeRegistry::Register<GiveMeTheMusic>("GiveMeTheMusic");
    TypeRegistry::Register<VibrationController>("VibrationController");
    // Its Reflect lists the fade and scene-loading methods beside the fields, but not loading_ or
    // openPending_, so the state of a running load stays out of the reflected data.
    TypeRegistry::Register<Black>("Black");
    TypeRegistry::Register<BackToMenu>("BackToMenu");
    TypeRegistry::Register<QualityManager>("QualityManager");
    // Arena types are listed in a function of their own, so look there before adding one that
    // seems absent here.
    RegisterArenaTypes();
    TypeRegistry::Register<BlackAnimatorEvent>("BlackAnimatorEvent");
    TypeRegistry::Register<SplashManager>("SplashManager");
    TypeRegistry::Register<SplashBlackOutEvent>("SplashBlackOutEvent");
    // Its Reflect body is empty, so the entry gives the type a name but describes no fields or
    // methods of its own. InternetCheck below is the same.
    TypeRegistry::Register<DoNotDestroy>("DoNotDestroy");
    TypeRegistry::Register<ExitScript>("ExitScript");
    // The dotted name spells out the namespaces inside game and leaves game itself off, as the
    // other names here do.
    TypeRegistry::Register<com::quillonGames::LocalNotification::LocalNotificationScript>(
        "com.quillonGames.LocalNotification.LocalNotificationScript");
    TypeRegistry::Register<RateUs>("RateUs");
    TypeRegistry::Register<MenuManager>("MenuManager");
    TypeRegistry::Register<AnalyticsBootstrap>("AnalyticsBootstrap");
    TypeRegistry::Register<InternetCheck>("InternetCheck");
    TypeRegistry::Register<Collector>("Collector");
    TypeRegistry::Register<DollarCollect>("DollarCollect");
    TypeRegistry::Register<CoinHit>("CoinHit");
    // Weapon types follow the same pattern as the arena ones and come last, after the types listed
    // directly in this function.
    RegisterWeaponTypes();
}

} // namespace game
