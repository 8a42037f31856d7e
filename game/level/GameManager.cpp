/*
 * Carries one level attempt from start to end. Start builds the level: it finds the shared root
 * object, picks and instantiates a level, condenses the stage objects into records, and enters a
 * stage through StageSetup. Update then runs the clocks and the duel countdown, which a chosen
 * style halts and a new round refills. The level succeeds through StageEndNew or through
 * StageSetup with a stage index past the last one; both credit the completion reward before the
 * HUD shows the result. Static flags such as levelToStart outlive a manager and carry choices from
 * one level start to the next.
 */
#include "game/level/GameManager.h"

#include "engine/reflect/TypeBuilder.h"

#include <algorithm>
#include <stdexcept>

#include "engine/content/Resources.h"
#include "engine/content/SceneManager.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/render/Application.h"
#include "engine/render/Light.h"
#include "game/app/Black.h"
#include "game/app/QualityManager.h"
#include "game/audio/GiveMeTheMusic.h"
#include "game/audio/MakeNoiseZuno.h"
#include "game/audio/VibrationController.h"
#include "game/camera/CamShake.h"
#include "game/camera/CamSlowMotionDelay.h"
#include "game/camera/CameraFOVLerp.h"
#include "game/camera/CameraFollow.h"
#include "game/camera/CameraSmoothFollowZuno.h"
#include "game/data/StartOperations.h"
#include "game/data/ZunoPrefab.h"
#include "game/level/CameraSetup.h"
#include "game/level/EventingScript.h"
#include "game/level/LevelManagerSimple.h"
#include "game/level/PlaySound.h"
#include "game/level/PlayerSetup.h"
#include "game/level/ShakeCamera.h"
#include "game/level/StageSetupSimple.h"
#include "game/level/Vibrate.h"
#include "game/player/PlayerVoice.h"
#include "game/player/ZunoPlayerController.h"
#include "game/ui/DamageIndicator.h"
#include "game/ui/UIManager.h"

namespace game {

using namespace engine;

namespace {
// Orbiting needs a character to orbit; a still camera (one riding on the dancing couple, say)
// needs nobody, so a level without the duel character still flies the rig to it.
bool FliesToStillCam(const StageZuno& stage) {
    // A stage without camera settings counts as having no still camera.
    return stage.cameraSetup && stage.cameraSetup->stillCam;
}
} // namespace

// Publishes fields and methods under text names. The name SetGameState is bound to
// SetGameStateValue, the variant taking a plain int, which casts and passes on to the checked
// setter.
void GameManager::Reflect(TypeBuilder<GameManager>& t) {
    t.Field("_zunoPrefab", &GameManager::_zunoPrefab)
        .Field("_zunoPlayerController", &GameManager::_zunoPlayerController)
        .Field("_gameUIManager", &GameManager::_gameUIManager)
        .Field("_thereIsNoise", &GameManager::_thereIsNoise)
        .Field("_playerInput", &GameManager::_playerInput)
        .Field("_levelManager", &GameManager::_levelManager)
        .Field("_targetKilledCoinCount", &GameManager::_targetKilledCoinCount)
        .Field("_collectedGemCount", &GameManager::_collectedGemCount)
        .Field("_collectedCoinCount", &GameManager::_collectedCoinCount)
        .Field("_collectedKeyCount", &GameManager::_collectedKeyCount)
        .Field("_levelCompletedCoinCount", &GameManager::_levelCompletedCoinCount)
        .Field("_levelFailedCoinCount", &GameManager::_levelFailedCoinCount)
        .Field("_totalCoinCount", &GameManager::_totalCoinCount)
        .Field("_levelCompletedGemCount", &GameManager::_levelCompletedGemCount)
        .Field("_levelFailedGemCount", &GameManager::_levelFailedGemCount)
        .Field("_totalGemCount", &GameManager::_totalGemCount)
        .Field("_levelCompletedKeyCount", &GameManager::_levelCompletedKeyCount)
        .Field("_levelFailedKeyCount", &GameManager::_levelFailedKeyCount)
        .Field("_totalKeyCount", &GameManager::_totalKeyCount)
        .Field("_videoBonusCoinCount", &GameManager::_videoBonusCoinCount)
        .Field("_videoBonusGemCount", &GameManager::_videoBonusGemCount)
        .Field("_videoBonusKeyCount", &GameManager::_videoBonusKeyCount)
        .Field("_offerType", &GameManager::_offerType)
        .Field("rain", &GameManager::rain)
        .Field("musicStart", &GameManager::musicStart)
        .Field("_X1X2Value", &GameManager::_X1X2Value)
        .Field("test", &GameManager::test)
        .Field("_collectGoldFXIndex", &GameManager::_collectGoldFXIndex)
        .Field("damageIndicator", &GameManager::damageIndicator)
        .Field("optionSelected", &GameManager::optionSelected)
        .Field("damageBarHitSpeed", &GameManager::damageBarHitSpeed)
        .Field("zunoPlayerCanHit", &GameManager::zunoPlayerCanHit)
        .Field("opponetCanHit", &GameManager::opponetCanHit)
        .Field("winSide", &GameManager::winSide)
        .Field("randomOpponentSelection", &GameManager::randomOpponentSelection)
        .Field("ourSelection", &GameManager::ourSelection)
        .Method("StartTheGame", &GameManager::StartTheGame)
        .Method("ChooseOption", &GameManager::ChooseOption)
        .Method("TryChoosingAgain", &GameManager::TryChoosingAgain)
        .Method("ReturnStartPosition", &GameManager::ReturnStartPosition)
        .Method("ActivateGettingHit", &GameManager::ActivateGettingHit)
        .Method("SetDamageBarHitSpeed", &GameManager::SetDamageBarHitSpeed)
        .Method("StartMusic", &GameManager::StartMusic)
        .Method("UpdateCoinCount", &GameManager::UpdateCoinCount)
        .Method("UpdateGemCount", &GameManager::UpdateGemCount)
        .Method("ActivateKey", &GameManager::ActivateKey)
        .Method("UpdateLevelCompletedCoinCount", &GameManager::UpdateLevelCompletedCoinCount)
        .Method("StageEndNewAfterTime", &GameManager::StageEndNewAfterTime)
        .Method("StageEndNew", &GameManager::StageEndNew)
        .Method("Thunder", &GameManager::Thunder)
        .Method("SetGameState", &GameManager::SetGameStateValue);
}

// FAILED shows the game-over screen at once, SUCCESS ends the level a quarter second later, and
// the other states are just stored.
void GameManager::SetGameState(GameType::GameState state) {
    int v = static_cast<int>(state);
    // SetGameStateValue can cast any int to the enum, so the range is checked before the value is
    // stored: 6 throws and leaves the old state in place.
    if (v < 0 || v > 5) throw std::out_of_range("GameState " + std::to_string(v) + " is outside 0 to 5");
    gameState_ = state;
    if (state == GameType::GameState::FAILED) {
        if (UIManager* hud = _gameUIManager.get()) hud->GameOver(1);
    } else if (state == GameType::GameState::SUCCESS) {
        StartCoroutine(EndAfter(0.25f));
    }
}

void GameManager::PlaySFX(int id) {
    if (MakeNoiseZuno* noise = _makeNoise.get()) noise->PlaySFX(id);
}

void GameManager::Start() {
    LevelStart();
}

void GameManager::Pulse(HapticKind kind) {
    ZunoPrefab* root = _zunoPrefab.get();
    if (VibrationController* v = root ? root->vibrationController.get() : nullptr) v->Vibrate(kind);
}

// Gives null without a level manager or when stageIndex is outside the list, as after the last
// stage: index 3 of 3 stages. The pointer goes into lm->stages, so do not keep it across
// SetUpStages, which refills that vector.
StageZuno* GameManager::CurrentStage() {
    LevelManagerSimple* lm = _levelManager.get();
    if (!lm || lm->stageIndex < 0 || lm->stageIndex >= static_cast<int>(lm->stages.size())) return nullptr;
    return &lm->stages[static_cast<size_t>(lm->stageIndex)];
}

// These flags are static and survive the GameManager that set them, so a new run has to clear them
// explicitly.
void GameManager::ResetShared() {
    levelFinished = false;
    isQuitting_ = false;
    levelToStart = 0;
    chosenLevels = false;
    StartOperations::keepStoredProgress = false;
}

// The order matters: the root supplies data and configuration, the level must exist before its
// LevelManagerSimple can be found, and the stage records must be filled before the player, the
// camera and StageSetup use them. A missing root, level or level manager ends the start early.
void GameManager::LevelStart() {
    World& world = World::Current();
    gameState_ = GameType::GameState::GAME;
    now_ = Platform::localClock().Now();
    SceneManager::For(world).UnloadUnusedAssets();

    _zunoPrefab = ZunoPrefab::FindOrCreate();
    ZunoPrefab* root = _zunoPrefab.get();
    if (!root || !root->gameData || !root->gameConfig) {
        Log::Error("The level cannot start: no root object with player data and configuration");
        return;
    }
    GameDatas& data = *root->gameData;
    // Random choice is switched off while saved progress is below the number of levels: with 20
    // levels, a saved 19 clears the flag and a saved 20 leaves it as it was. PickLevel reads the
    // flag, so this comes first.
    if (data.levelInd < static_cast<int>(root->gameConfig->levelOrder.size())) data.randomizeLevel = false;
    if (GameObject* ui = root->gameUI.get()) ui->SetActive(true);
    if (Black* b = root->black.get()) b->BlackOut();
    if (QualityManager* q = root->qualityManager.get()) q->SetQuality(SceneNames::Level);
    // Runs before the level is instantiated, so it finds partners that exist already, not ones the
    // level would bring.
    FindPartners();

    PickLevel(*root);
    // Test mode skips the creation and plays the level already present in the scene.
    if (!test && !CreateLevel(*root)) return;
    // The flag is static and makes Update return at once, so a value left by an earlier level
    // would freeze the clocks of this one.
    levelFinished = false;
    data.levelGameOverSeconds = 0;
    if (!root->restartLevel) root->levelRestartCount = 0;
    FillPuffPool();

    _levelManager = FindObjectOfType<LevelManagerSimple>();
    LevelManagerSimple* lm = _levelManager.get();
    if (!lm) {
        Log::Error("The level has no LevelManagerSimple");
        return;
    }
    SetUpStages(*root, *lm);
    SetUpPlayerAndCamera(*lm);
    // The stages start hidden; StageSetup at the end of this method shows the current one.
    for (const StageZuno& s : lm->stages)
        if (GameObject* objects = s.stageObjects.get()) objects->SetActive(false);
    // Update counts down this copy. countDownTimer keeps the full length, from which
    // TryChoosingAgain refills it.
    lm->countDownTimerDecrease = lm->countDownTimer;
    cameraFovLerp = FindObjectOfType<CameraFOVLerp>();
    cameraSmoothFollowZuno = FindObjectOfType<CameraSmoothFollowZuno>();
    ResetTallies();

    if (UIManager* hud = _gameUIManager.get()) hud->SetLevelName();
    StartTheGame();
    if (UIManager* hud = _gameUIManager.get()) {
        hud->ActivateDamageIndicatorButton(false);
        hud->BlackAnim("OUT");
    }
    // Passing true puts the player on the stage's mark even when the stage asks not to use it,
    // since at level start there is no earlier position to go on from.
    StageSetup(true);
}

// A partner that is not found leaves an empty ref, which is why the methods here test their refs
// before use.
void GameManager::FindPartners() {
    _makeNoise = FindObjectOfType<MakeNoiseZuno>();
    _giveMeTheMusic = FindObjectOfType<GiveMeTheMusic>();
    // Stays true until StartMusic clears it.
    if (GiveMeTheMusic* m = _giveMeTheMusic.get()) m->musicEnd = true;
    _PlayerVoice = FindObjectOfType<PlayerVoice>();
    _gameUIManager = FindObjectOfType<UIManager>();
    if (UIManager* hud = _gameUIManager.get()) hud->_gameManager = this;
}

// As the last level end left it: the next level, the same again or a random one.
void GameManager::PickLevel(ZunoPrefab& root) {
    const GameDatas& data = *root.gameData;
    const GameConfig& config = *root.gameConfig;
    const int levelCount = static_cast<int>(config.levelOrder.size());
    // Kept aside because the next line overwrites currentLevelInd with the saved progress.
    // Precedence below is levelToStart, then this earlier choice if chosenLevels is set, then a
    // random level, then the saved one.
    const int chosen = root.currentLevelInd;
    root.currentLevelInd = data.levelInd;
    if (levelToStart > 0) {
        root.currentLevelInd = levelToStart;
        levelToStart = 0;
    } else if (chosenLevels && chosen >= 1) {
        // Past the last level the game goes on at random, as it does on the saved progress.
        root.currentLevelInd =
            chosen <= levelCount ? chosen : Random::Range(config.minRandomLevelStart, levelCount + 1);
    } else if (data.randomizeLevel) {
        root.currentLevelInd = Random::Range(config.minRandomLevelStart, levelCount + 1);
    }
    if (root.currentLevelInd < 1 || root.currentLevelInd > levelCount) {
        // A save from a build with more levels, or a damaged one, must not index past the level order.
        Log::Warning("Level number " + std::to_string(root.currentLevelInd) +
                     " is outside the level order; playing level " +
                     std::to_string(std::clamp(root.currentLevelInd, 1, levelCount)));
        // With 10 levels in the order, 12 becomes 10 and 0 becomes 1.
        root.currentLevelInd = std::clamp(root.currentLevelInd, 1, levelCount);
    }
}

// Returns true once the level's template is loaded and instantiated; on failure it asks the
// application to quit and returns false, so LevelStart stops there.
bool GameManager::CreateLevel(ZunoPrefab& root) {
    root.gameData->lastPlayedLevelInd = root.currentLevelInd;
    // Level numbers count from 1 and the list from 0, so level 1 reads entry 0. PickLevel has
    // already brought the number into range.
    const int resource = root.gameConfig->levelOrder[static_cast<size_t>(root.currentLevelInd - 1)];
    const std::string name = GameConfig::LevelTemplate(resource);
    auto level = Resources::Load(name);
    if (level && Instantiate(level)) return true;
    // An empty scene is nothing a player can play or leave: the game ends, saying why.
    Log::Error("Level " + std::to_string(root.currentLevelInd) +
               " of the level order cannot be created from " + "Resources/" + name +
               ".json; the game cannot go on");
    Application::Quit(1);
    return false;
}

// The puffs a collected coin leaves, made once a level and handed out in turn.
void GameManager::FillPuffPool() {
    _collectGoldFX.clear();
    if (auto puff = Resources::Load("CollectGoldFX")) {
        for (int i = 0; i < 10; ++i) {
            GameObject* fx = Instantiate(puff);
            // Puffs wait hidden in the pool.
            if (fx) fx->SetActive(false);
            // A copy that failed still takes its slot, so the pool holds ten entries whenever the
            // resource loads and none when it does not.
            _collectGoldFX.emplace_back(fx);
        }
    }
    _collectGoldFXIndex = 0;
}

void GameManager::SetUpStages(ZunoPrefab& root, LevelManagerSimple& lm) {
    // One record for each stage object, at the same index, so stageIndex fits both lists.
    lm.stages.assign(lm.levelStages.size(), StageZuno{});
    if (!test) {
        // The stage to begin at is handed over once and then cleared, so the following level
        // starts at its first stage. Test mode keeps the stageIndex set in the scene.
        lm.stageIndex = root.currentStage;
        root.currentStage = 0;
    }
    // Thunder flashes this light; in a level without a "Sun" the ref stays as it was.
    if (GameObject* sun = GameObject::Find("Sun")) sun_ = sun->GetComponent<Light>();
    for (size_t i = 0; i < lm.levelStages.size(); ++i) CondenseStage(i);
}

void GameManager::SetUpPlayerAndCamera(LevelManagerSimple& lm) {
    if (lm.hasPlayer) {
        // A character already in the scene is kept; otherwise one is created. The second search
        // below picks up the controller in either case.
        if (!FindObjectOfType<ZunoPlayerController>()) {
            Log::Info("Yok");
            Instantiate(Resources::Load("ZunoPlayer"));
        }
        _zunoPlayerController = FindObjectOfType<ZunoPlayerController>();
        if (PlayerVoice* voice = _PlayerVoice.get()) voice->_player = _zunoPlayerController;
        // The player is set up before the camera, which receives it as its target further down.
        if (ZunoPlayerController* player = _zunoPlayerController.get()) player->Setup();
    }
    _cameraFollow = FindObjectOfType<CameraFollow>();
    // A level without the duel character passes null here, which happens just when a stage has a
    // still camera. The test reads cameraSetup, so the stages must be condensed before this.
    if (CameraFollow* cam = _cameraFollow.get();
        cam && (lm.hasPlayer || std::any_of(lm.stages.begin(), lm.stages.end(), FliesToStillCam)))
        cam->Setup(_zunoPlayerController.get());
    _camShake = FindObjectOfType<CamShake>();
    _camSlowMotionDelay = FindObjectOfType<CamSlowMotionDelay>();
}

// The parts are zeroed first because the three calls at the end compute the totals from them and
// refresh the HUD.
void GameManager::ResetTallies() {
    _levelFailedCoinCount = _totalKeyCount = _videoBonusCoinCount = _videoBonusGemCount =
        _videoBonusKeyCount = 0;
    _levelCompletedGemCount = _levelFailedGemCount = _collectedKeyCount = _levelCompletedCoinCount = 0;
    _levelCompletedKeyCount = _levelFailedKeyCount = 0;
    UpdateCoinCount();
    UpdateGemCount();
    ActivateKey();
}

// Gathers the settings spread over a stage's objects into its StageZuno record and hands the
// stage's effect components the partners they need. FindPartners must have run, or the sounds
// would get an empty player.
void GameManager::CondenseStage(size_t index) {
    LevelManagerSimple& lm = *_levelManager;
    StageZuno& stage = lm.stages[index];
    GameObject* root = lm.levelStages[index].get();
    // The record keeps its defaults and its place, so the later stages keep their indexes.
    if (!root) {
        Log::Error("Stage " + std::to_string(index) + " of the level is none");
        return;
    }
    if (lm.hasPlayer) {
        if (PlayerSetup* ps = root->GetComponentInChildren<PlayerSetup>(true)) {
            stage.playerPosition = ps->playerPosition;
            stage.dontUsePlayerPosition = ps->dontUsePlayerPosition;
            stage.characterSpeed = ps->characterSpeed;
        }
    }
    if (CameraSetup* cs = root->GetComponentInChildren<CameraSetup>(true)) stage.cameraSetup = cs->camSetup;
    // Looked up on the stage object itself, unlike the player and camera settings, which may sit
    // on a child.
    if (StageSetupSimple* setup = root->GetComponent<StageSetupSimple>()) {
        stage.musicType = setup->musicType;
        stage.stageObjects = setup->stageObjects;
        stage.eventing = setup->eventing;
    }
    ZunoPrefab* zp = _zunoPrefab.get();
    for (PlaySound* s : root->GetComponentsInChildren<PlaySound>(true)) s->makeNoise = _makeNoise;
    for (Vibrate* v : root->GetComponentsInChildren<Vibrate>(true))
        v->vibrationController = zp ? zp->vibrationController : Ref<VibrationController>();
    for (ShakeCamera* s : root->GetComponentsInChildren<ShakeCamera>(true)) s->SetupSC();
    for (EventingScript* e : root->GetComponentsInChildren<EventingScript>(true)) e->SetupE(this);
    // The stage's end event may lie outside the stage object, where the loop above misses it. One
    // that lies inside gets SetupE twice, so SetupE has to tolerate a repeat.
    if (EventingScript* e = stage.eventing.get()) e->SetupE(this);
}

// Enters the stage stageIndex points to; the caller moves the index beforehand. loadStage is true
// for the first entry at level start.
void GameManager::StageSetup(bool loadStage) {
    _thereIsNoise = false;
    LevelManagerSimple* lm = _levelManager.get();
    if (!lm) return;
    const int count = static_cast<int>(lm->stages.size());
    // Past the last stage the level is complete: with 3 stages, index 3 credits the reward and
    // shows the result instead of setting anything up.
    if (lm->stageIndex >= count) {
        UpdateLevelCompletedCoinCount();
        if (UIManager* hud = _gameUIManager.get()) hud->LevelCompleted();
        Pulse(HapticKind::MediumImpact);
        return;
    }
    if (lm->stageIndex < 0) lm->stageIndex = 0;
    // The first stage has no predecessor to hide and gets no transition sound.
    if (lm->stageIndex > 0) {
        if (GameObject* prev = lm->stages[static_cast<size_t>(lm->stageIndex - 1)].stageObjects.get())
            prev->SetActive(false);
        PlaySFX(SoundId::NextStage);
    }
    StageZuno& stage = lm->stages[static_cast<size_t>(lm->stageIndex)];
    Transform* mark = stage.playerPosition.get();
    // A stage without a mark is just logged; the player then stays where it is.
    if (!mark) Log::Info("_levelManager.stageIndex" + std::to_string(lm->stageIndex));
    ZunoPlayerController* player = lm->hasPlayer ? _zunoPlayerController.get() : nullptr;
    if (player && mark) {
        // The ground height follows the mark even when the player is not moved to it.
        player->groundYPos = mark->position().y;
        // Between stages a stage may let the player carry on from where it stands; the level start
        // overrides that. The topmost transform is moved, so the whole character goes along.
        if (!stage.dontUsePlayerPosition || loadStage)
            player->transform().root().SetPositionAndRotation(mark->position(), mark->rotation());
    }
    if (player || FliesToStillCam(stage)) {
        if (CameraFollow* cam = _cameraFollow.get()) {
            cam->SetCamControlValues(stage.cameraSetup);
            cam->_defaultCamSetup = stage.cameraSetup;
        }
    }
    if (GameObject* objects = stage.stageObjects.get()) objects->SetActive(true);
    // The targets listed so far belong to the stage just left.
    _stageTargets.clear();
    if (UIManager* hud = _gameUIManager.get()) hud->UpdateCountDownTimer();
}

void GameManager::Update() {
    if (levelFinished) return;
    ZunoPrefab* root = _zunoPrefab.get();
    if (root && root->gameData) {
        // Both clocks run before the countdown checks, so they also advance in levels without a
        // countdown and while a chosen style plays out. LevelStart zeroes just the first of them.
        root->gameData->levelGameOverSeconds += Time::deltaTime();
        root->gameData->levelCompletedSeconds += Time::deltaTime();
    }
    LevelManagerSimple* lm = _levelManager.get();
    if (!lm || lm->stageIndex >= static_cast<int>(lm->stages.size()) || optionSelected) return;
    // A level without a countdown (the bomb arena) ends by its match.
    if (lm->countDownTimer <= 0) return;
    UIManager* hud = _gameUIManager.get();
    // The frame that crosses 1 refreshes the display and also fails the level in the check below:
    // 1.01 less a frame of 0.02 gives 0.99. Hiding the timer is left to a later frame.
    if (lm->countDownTimerDecrease > 1) {
        lm->countDownTimerDecrease -= Time::deltaTime();
        if (hud) hud->UpdateCountDownTimer();
    } else if (hud) {
        hud->HideCountDownTimer();
    }
    // The countdown fails the level at 1, not 0: a timer of 6 gives the player 5 seconds.
    if (lm->countDownTimerDecrease <= 1 && hud) {
        hud->TimeUp();
        hud->GameOver(1);
    }
}

void GameManager::StartTheGame() {
    Pulse(HapticKind::LightImpact);
    UIManager* hud = _gameUIManager.get();
    if (!hud) return;
    hud->HideStartButton();
    // The dance and the arena have no duel character: no style to choose, and the arena no
    // countdown either. The HUD outlives its levels, so a duel brings the buttons back.
    const LevelManagerSimple* lm = _levelManager.get();
    // Without a level manager the duel buttons are shown.
    if (lm && !lm->hasPlayer) {
        hud->HideOptionButtons();
        if (lm->countDownTimer <= 0) hud->HideCountDownTimer();
        return;
    }
    hud->ShowOptionButtons();
    hud->ActivateOptionButtons();
    hud->SetButtonsNew(Option::Option1);
}

void GameManager::ChooseOption(int optionId) {
    Pulse(HapticKind::MediumImpact);
    // Stops the countdown in Update until TryChoosingAgain clears it.
    optionSelected = true;
    if (UIManager* hud = _gameUIManager.get()) hud->HideCountDownTimer();
    ourSelection = optionId;
    static const char* const kLines[] = {"Boxer Selected", "Karateka  Selected", "Sumo Selected"};
    // kLines has three entries, so the id must be checked before it is used as an index.
    if (optionId < 0 || optionId > 2) return;
    // The buttons hold the choice until the round is over: a press during the move or the fight
    // would play the move again and cut the fight before its hits and the round's end.
    if (UIManager* hud = _gameUIManager.get()) hud->SetButtons(optionId == 0, optionId == 1, optionId == 2);
    Log::Info(kLines[optionId]);
    if (ZunoPlayerController* player = _zunoPlayerController.get()) player->OptionSelected(optionId);
}

// Reopens the choice: the countdown may run again, from its full length, and no button is marked
// as chosen, where ChooseOption(1) had passed false, true, false.
void GameManager::TryChoosingAgain() {
    optionSelected = false;
    if (UIManager* hud = _gameUIManager.get()) {
        hud->ActivateOptionButtons();
        hud->SetButtons(false, false, false);
    }
    if (LevelManagerSimple* lm = _levelManager.get()) lm->countDownTimerDecrease = lm->countDownTimer;
}

void GameManager::ReturnStartPosition(int whoCalled) {
    Log::Info("ReturnStartPosition");
    // The round is reset for caller 1; other values leave just the log line.
    if (whoCalled != 1) return;
    // Hits are shut off before the buttons come back, so none count while the player chooses.
    // ActivateGettingHit opens them again for both sides.
    zunoPlayerCanHit = opponetCanHit = false;
    if (DamageIndicator* d = damageIndicator.get()) d->HideDamageIndicator();
    TryChoosingAgain();
    if (DamageIndicator* d = damageIndicator.get()) d->StartPlaying();
    if (ZunoPlayerController* player = _zunoPlayerController.get()) player->ReturnToStartPosition();
}

void GameManager::ActivateGettingHit() {
    zunoPlayerCanHit = opponetCanHit = true;
}

void GameManager::SetDamageBarHitSpeed(int hitSpeed) {
    damageBarHitSpeed = hitSpeed;
}

// Works once per manager: musicStart is set even when there is no music player or current stage,
// so later calls do nothing.
void GameManager::StartMusic() {
    if (musicStart) return;
    if (GiveMeTheMusic* music = _giveMeTheMusic.get()) {
        music->musicEnd = false;
        if (StageZuno* stage = CurrentStage()) music->PlayMusic(stage->musicType);
    }
    musicStart = true;
}

// The total is rebuilt from its parts, so repeated calls do no harm, but code that changes a part
// must call this to bring the total and the HUD up to date. Killed 5, collected 12 and completed
// 50 give 67.
void GameManager::UpdateCoinCount() {
    _totalCoinCount = _targetKilledCoinCount + _collectedCoinCount + _levelCompletedCoinCount +
                      _videoBonusCoinCount + _levelFailedCoinCount;
    if (UIManager* hud = _gameUIManager.get()) hud->UpdateCoinCountText();
}

// Built like the coin total, but without a part for killed targets.
void GameManager::UpdateGemCount() {
    _totalGemCount =
        _collectedGemCount + _levelCompletedGemCount + _videoBonusGemCount + _levelFailedGemCount;
    if (UIManager* hud = _gameUIManager.get()) hud->UpdateGemCountText();
}

// The key total is the collected count alone; the completed, failed and video key counts do not
// enter it.
void GameManager::ActivateKey() {
    _totalKeyCount = _collectedKeyCount;
    if (UIManager* hud = _gameUIManager.get()) hud->ActivateKey(_collectedKeyCount);
}

// The rewards are assigned, not added, so reaching this twice in a level does not pay twice.
// Without a configuration the old amounts stay and the totals are still refreshed.
void GameManager::UpdateLevelCompletedCoinCount() {
    ZunoPrefab* root = _zunoPrefab.get();
    if (root && root->gameConfig) {
        _levelCompletedCoinCount = root->gameConfig->dynamicConfig.LevelCompletedCC;
        _levelCompletedGemCount = root->gameConfig->dynamicConfig.LevelCompletedGC;
    }
    UpdateCoinCount();
    UpdateGemCount();
}

// The stage and its event are looked up after the wait, so a stageIndex changed in the meantime
// counts.
Routine GameManager::EndAfter(float seconds) {
    co_await Seconds{seconds};
    StageEndNew();
}

// The same delayed end as the SUCCESS state, but gameState_ is left alone.
void GameManager::StageEndNewAfterTime() {
    StartCoroutine(EndAfter(0.25f));
}

// Ends the whole level, whatever stages are left. The stage's event fires first, and an index out
// of range skips just the event. The reward is credited before LevelCompleted so that the HUD has
// the final totals.
void GameManager::StageEndNew() {
    Log::Info("geldimmm");
    if (StageZuno* stage = CurrentStage())
        if (EventingScript* e = stage->eventing.get()) e->ExecuteEvents();
    UpdateLevelCompletedCoinCount();
    if (UIManager* hud = _gameUIManager.get()) hud->LevelCompleted();
    Pulse(HapticKind::MediumImpact);
}

// Runs without end once started as a coroutine: a burst of flashes, a delayed thunderclap, then a
// long pause.
Routine GameManager::Thunder() {
    while (true) {
        // The limit is drawn anew before each flash, so short bursts are more likely. The lowest
        // draw is 1, so round 0 passes and there is at least one flash.
        for (int round = 0; round < Random::Range(1, 4); ++round) {
            // The light is fetched again after each wait because it may be gone by then.
            if (Light* sun = sun_.get()) sun->intensity = 100;
            co_await Seconds{Random::Range(0.05f, 0.3f)};
            // The light settles at 1.5 whatever its intensity was before the storm.
            if (Light* sun = sun_.get()) sun->intensity = 1.5f;
            co_await Seconds{Random::Range(0.05f, 0.3f)};
        }
        // Sound follows the lightning late, as in nature.
        co_await Seconds{Random::Range(0.2f, 0.7f)};
        PlaySFX(SoundId::Thunder);
        ZunoPrefab* root = _zunoPrefab.get();
        if (VibrationController* v = root ? root->vibrationController.get() : nullptr)
            v->Vibrate(0.5f, 0.05f);
        co_await Seconds{Random::Range(15.0f, 22.0f)};
    }
}

void GameManager::OnApplicationQuit() {
    isQuitting_ = true;
}

// The second test matters too: calling an empty std::function would throw.
void GameManager::QuitControl(const std::function<void()>& action) {
    if (!isQuitting_ && action) action();
}

} // namespace game
