#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeIdentity.h"
#include "engine/platform/LocalClock.h"
#include "engine/render/Light.h"
#include "game/audio/HapticKind.h"
#include "game/audio/SoundId.h"
#include "game/data/Enums.h"
#include "game/level/GameState.h"

namespace game {

class ZunoPrefab;
class ZunoPlayerController;
class UIManager;
class CameraFollow;
class CamShake;
class CamSlowMotionDelay;
class MakeNoiseZuno;
class GiveMeTheMusic;
class PlayerVoice;
class LevelManagerSimple;
class CameraFOVLerp;
class CameraSmoothFollowZuno;
class DamageIndicator;
struct StageZuno;

// Runs one level attempt: level start, stage set-up, the level clocks and the duel countdown,
// the duel choice, the level tallies and the successful end of the level.
class GameManager : public engine::Component {
public:
    // The root, the player and the current stage's targets.
    engine::Ref<ZunoPrefab> _zunoPrefab;
    engine::Ref<ZunoPlayerController> _zunoPlayerController;
    std::vector<engine::Ref<engine::GameObject>> _stageTargets;
    // The HUD, the cameras and the sound.
    engine::Ref<UIManager> _gameUIManager;
    engine::Ref<CameraFollow> _cameraFollow;
    engine::Ref<CamShake> _camShake;
    engine::Ref<CamSlowMotionDelay> _camSlowMotionDelay;
    engine::Ref<MakeNoiseZuno> _makeNoise;
    engine::Ref<GiveMeTheMusic> _giveMeTheMusic;
    engine::Ref<PlayerVoice> _PlayerVoice;
    // The stage's noise flag, the player's first input and the level description.
    bool _thereIsNoise = false;
    bool _playerInput = false;
    engine::Ref<LevelManagerSimple> _levelManager;
    // The level's tallies of coins, gems and keys, and the level-end offer.
    int _targetKilledCoinCount = 0;
    int _collectedGemCount = 0;
    int _collectedCoinCount = 0;
    int _collectedKeyCount = 0;
    int _levelCompletedCoinCount = 0;
    int _levelFailedCoinCount = 0;
    int _totalCoinCount = 0;
    int _levelCompletedGemCount = 0;
    int _levelFailedGemCount = 0;
    int _totalGemCount = 0;
    int _levelCompletedKeyCount = 0;
    int _levelFailedKeyCount = 0;
    int _totalKeyCount = 0;
    int _videoBonusCoinCount = 0;
    int _videoBonusGemCount = 0;
    int _videoBonusKeyCount = 0;
    LevelEndOfferType _offerType = LevelEndOfferType::Coin;
    // The scene's rain and music, the gem multiplier, test mode and the end of the level.
    engine::Ref<engine::Transform> rain;
    bool musicStart = false;
    int _X1X2Value = 0;
    bool test = false;
    static inline bool levelFinished = false;
    // A level number of the level order to play at the next level start instead of the saved
    // one; 0: none. Used once.
    static inline int levelToStart = 0;
    // A run that tries levels out: after the first, each level start plays the level the last
    // level end chose (the next one, the same again, a random one) instead of the saved one.
    static inline bool chosenLevels = false;
    // Cameras found at level start, the gold-puff pool and the damage bar.
    engine::Ref<CameraFOVLerp> cameraFovLerp;
    engine::Ref<CameraSmoothFollowZuno> cameraSmoothFollowZuno;
    std::vector<engine::Ref<engine::GameObject>> _collectGoldFX;
    int _collectGoldFXIndex = 0;
    engine::Ref<DamageIndicator> damageIndicator;
    // The duel round.
    bool optionSelected = false;
    int damageBarHitSpeed = 0;
    bool zunoPlayerCanHit = false;
    bool opponetCanHit = false;
    int winSide = 0;
    int randomOpponentSelection = 0;
    int ourSelection = 0;

    // Setting a value outside 0 to 5 throws std::out_of_range.
    GameType::GameState GameState() const { return gameState_; }
    void SetGameState(GameType::GameState state);
    // A sound of the level's table on its sound player, and a haptic pulse; a level without
    // them stays silent and still.
    void PlaySFX(int id);
    void PlaySFX(SoundId id) { PlaySFX(static_cast<int>(id)); }
    void Pulse(HapticKind kind);
    void SetGameStateValue(int state) { SetGameState(static_cast<GameType::GameState>(state)); }

    void Start() override;
    void Update() override;
    void OnApplicationQuit() override;

    void StageSetup(bool loadStage);
    void StartTheGame();
    void ChooseOption(int optionId);
    void TryChoosingAgain();
    void ReturnStartPosition(int whoCalled);
    void ActivateGettingHit();
    void SetDamageBarHitSpeed(int hitSpeed);
    void StartMusic();
    void UpdateCoinCount();
    void UpdateGemCount();
    void ActivateKey();
    void UpdateLevelCompletedCoinCount();
    void StageEndNewAfterTime();
    void StageEndNew();
    engine::Routine Thunder();

    // Runs the action unless the application is quitting.
    static void QuitControl(const std::function<void()>& action);
    static bool isQuittingNow() { return isQuitting_; }
    // A new application run: the shared flags start over.
    static void ResetShared();

    static void Reflect(engine::TypeBuilder<GameManager>& t);

private:
    // The level's start, stage by stage.
    void LevelStart();
    void FindPartners();
    void PickLevel(ZunoPrefab& root);
    bool CreateLevel(ZunoPrefab& root);
    void FillPuffPool();
    void SetUpStages(ZunoPrefab& root, LevelManagerSimple& lm);
    void SetUpPlayerAndCamera(LevelManagerSimple& lm);
    void ResetTallies();
    void CondenseStage(size_t index);
    StageZuno* CurrentStage();
    engine::Routine EndAfter(float seconds);

    GameType::GameState gameState_ = GameType::GameState::GAME;
    engine::LocalDateTime now_{};
    engine::Ref<engine::Light> sun_;
    static inline bool isQuitting_ = false;
};

// One of the partners the game manager found at the level's start (its refs `_makeNoise`,
// `_gameUIManager`, ...), or null without a game manager: `PartnerOf(gm, &GameManager::_makeNoise)`.
template <class T> T* PartnerOf(const GameManager* gm, engine::Ref<T> GameManager::*partner) {
    return gm ? (gm->*partner).get() : nullptr;
}

} // namespace game
