/*
 * Closes a level and takes the player out of it. LevelCompleted and GameOver mark the end, start a
 * delayed panel and save; a completed level is paid at once, a failed one when a GameOverClaim
 * Earned call arrives. One bonus per level end may follow, guarded by offerGranted_, which both
 * endings reset. NextLevelExecute and the retry path set up ZunoPrefab first and then meet in
 * ReloadLevel, while MenuBtnExecute leaves by itself. The leaving_ flag, shared by these exits,
 * keeps a second press from starting another departure under the fade.
 */
#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/app/Black.h"
#include "game/audio/GiveMeTheMusic.h"
#include "game/audio/MakeNoiseZuno.h"
#include "game/audio/VibrationController.h"
#include "game/camera/CamSlowMotionDelay.h"
#include "game/data/StartOperations.h"
#include "game/data/ZunoPrefab.h"
#include "game/level/GameManager.h"
#include "game/level/LevelManagerSimple.h"
#include "game/player/ZunoPlayerController.h"
#include "game/ui/LevelExit.h"
#include "game/ui/UIManager.h"

#include "game/ui/UIShow.h"
#include <algorithm>

namespace game {

using namespace engine;

namespace {
void EndSlowMotion(GameManager* gm) {
    if (CamSlowMotionDelay* slow = PartnerOf(gm, &GameManager::_camSlowMotionDelay)) slow->EndMotionEffect();
}

// Expects zero or more: 750 becomes "+750", while a negative amount would keep its own minus
// behind the plus.
std::string Plus(int amount) {
    // Inserted rather than added: GCC 12 warns falsely on a literal + string at -O3.
    std::string text = std::to_string(amount);
    text.insert(text.begin(), '+');
    return text;
}
} // namespace

void UIManager::LevelCompleted() {
    calls.emplace_back("LevelCompleted");
    GameManager::levelFinished = true;
    GameManager* gm = _gameManager.get();
    Ended(LevelEndShown::Outcome::Completed);
    EndSlowMotion(gm);
    ZunoPrefab* root = FindOnce(_zunoPrefab);
    GameDatas* data = Data();
    if (root && data && root->gameConfig) {
        const int levelCount = static_cast<int>(root->gameConfig->levelOrder.size());
        // Progress only rises here, so replaying an older level leaves it alone. With 20 entries
        // in levelOrder, finishing level 7 lifts a levelInd of 7 to 8; finishing level 20 gives
        // 21, which is cut back to 20 and switches NextLevelExecute to random levels.
        if (data->levelInd < root->currentLevelInd + 1) {
            data->levelInd = root->currentLevelInd + 1;
            if (data->levelInd > levelCount) {
                data->levelInd = levelCount;
                data->randomizeLevel = true;
            }
        }
    }
    // The offer's multiplier, drawn in this order: the currency, then 4 one time in twelve, else 3
    // one time in six and 2 otherwise.
    const int currency = Random::Range(0, 3);
    // The second draw happens only when the first misses, so the odds are 6 in 72 for 4, 11 in 72
    // for 3 and 55 in 72 for 2. A currency of 1 or 2 picks coins, 0 picks gems, and the other
    // multiplier keeps its former value.
    const int multiplier = Random::Range(0, 12) == 0 ? 4 : Random::Range(0, 6) == 0 ? 3 : 2;
    (currency != 0 ? doubleCoinMultiplayer : doubleGemMultiplayer) = multiplier;
    // From here LevelGems reports what was paid instead of the live count. Five gems with an
    // _X1X2Value of 2 therefore add 10 to the panel's figure, not 5.
    levelEnded_ = true;
    if (data && gm) {
        PayGems(gm->_totalGemCount * gm->_X1X2Value);
        UpdateGemCountText();
    }
    offerGranted_ = false;
    // The panel's coins are paid, not only shown: the wallet and the save hold what it promised.
    // The coins picked up on the way, which the HUD counted while the level ran, are paid with
    // them; the panel's coins stand in for the configured completion reward.
    wonLevelCoins_ = WonLevelCoins();
    // Subtracting the configured reward keeps it from being paid on top of wonLevelCoins_. A total
    // of 620 with a reward of 500 leaves 120, so a player owed 750 gets 870. The floor of 0 stops
    // a smaller total from taking coins away.
    const int pickedUp = gm ? std::max(0, gm->_totalCoinCount - gm->_levelCompletedCoinCount) : 0;
    PayCoins(wonLevelCoins_ + pickedUp);
    if (gameObject().activeInHierarchy()) StartCoroutine(ShowLevelCompletedPanel());
    const int levelNumber = root ? root->currentLevelInd : 0;
    const int stageNumber = gm && gm->_levelManager ? gm->_levelManager->stageIndex : 0;
    SendSDKEvents(true, levelNumber, stageNumber);
    // Comes after the payments and the raised levelInd, so that the save can include them.
    SaveProgress();
}

// Stores the outcome together with the manager it belongs to. Once _gameManager is replaced,
// LevelEnd stops reporting this end without anyone having to clear it.
void UIManager::Ended(LevelEndShown::Outcome outcome) {
    ended_ = outcome;
    endedLevel_ = _gameManager;
}

// The panel is read from what is active in the scene. During the delay before a panel appears, the
// outcome is already set while the panel field keeps its default.
UIManager::LevelEndShown UIManager::LevelEnd() const {
    // The level handed over since has not ended yet.
    if (ended_ == LevelEndShown::Outcome::Playing || endedLevel_.get() != _gameManager.get()) return {};
    auto shown = [](const Ref<Animator>& panel) {
        const GameObject* object = ui::ObjectOf(panel);
        return object && object->activeInHierarchy();
    };
    LevelEndShown end{ended_};
    if (shown(levelCompletedAnimator))
        end.panel = LevelEndShown::Panel::LevelCompleted;
    else if (shown(gameOverAnimator))
        end.panel = LevelEndShown::Panel::GameOver;
    return end;
}

void UIManager::SaveProgress() {
    if (StartOperations* save = FindObjectOfType<StartOperations>()) save->SaveProgress();
}

// Health must be exactly 100 for the higher sum: 99 earns 750, and so does a missing player.
// LevelCompleted stores the result, so the panel later shows the sum that was paid even if health
// has changed since.
int UIManager::WonLevelCoins() {
    GameManager* gm = _gameManager.get();
    const ZunoPlayerController* player = PartnerOf(gm, &GameManager::_zunoPlayerController);
    return player && player->_health == 100 ? 2000 : 750;
}

// levelGemsPaid_ grows even without save data, because LevelGems shows it after the end. Gems
// added to the wallet by another route would be missing from the panel.
void UIManager::PayGems(int gems) {
    if (GameDatas* data = Data()) data->gemCount += gems;
    levelGemsPaid_ += gems;
}

int UIManager::LevelGems() const {
    const GameManager* gm = _gameManager.get();
    if (levelEnded_ || !gm) return levelGemsPaid_;
    return gm->_totalGemCount;
}

// Refreshes the coin counter itself, unlike PayGems, whose callers refresh the gem display on
// their own.
void UIManager::PayCoins(int coins) {
    if (GameDatas* data = Data()) data->coinCount += coins;
    if (GameManager* gm = _gameManager.get()) gm->UpdateCoinCount();
}

Routine UIManager::ShowLevelCompletedPanel() {
    co_await Seconds{1.5f};
    ui::Show(ui::ObjectOf(levelCompletedAnimator), true);
}

void UIManager::SendSDKEvents(bool completed, int, int) {
    if (!completed) return;
    ZunoPrefab* root = FindOnce(_zunoPrefab);
    GameManager* gm = _gameManager.get();
    if (!root) return;
    if (!gm || !gm->test) ++root->levelFinished;
    // LevelCompleted has already raised levelInd, so finishing level 3 for the first time makes it
    // 4 and passes this test. The request then comes when the count stands at a multiple of three,
    // such as 3, 6 or 9.
    const GameDatas* data = Data();
    // Test levels count nothing, so a run of them alone never asks.
    if (data && data->levelInd > 3 && root->levelFinished > 0 && root->levelFinished % 3 == 0) AskForRating();
}

void UIManager::GameOver(int colorInd) {
    Record("GameOver", std::to_string(colorInd));
    GameManager::levelFinished = true;
    GameManager* gm = _gameManager.get();
    Ended(LevelEndShown::Outcome::Failed);
    EndSlowMotion(gm);
    gameOver = true;
    levelEnded_ = true;
    ZunoPrefab* root = FindOnce(_zunoPrefab);
    if (root) ++root->levelRestartCount;
    if (gm) {
        gm->UpdateLevelCompletedCoinCount();
        if (root && root->gameConfig) {
            // The amounts are only noted on the manager here; PayFailedRewards adds them to the
            // wallet once a claim is earned.
            gm->_levelFailedCoinCount = root->gameConfig->dynamicConfig.LevelFailedCC;
            gm->_levelFailedGemCount = root->gameConfig->dynamicConfig.LevelFailedGC;
        }
        gm->UpdateCoinCount();
        gm->UpdateGemCount();
    }
    UpdateLevelEndGemTextFailed();
    ui::SetText(titleText, "Level Failed");
    if (GiveMeTheMusic* music = PartnerOf(gm, &GameManager::_giveMeTheMusic)) music->EndMusic();
    offerGranted_ = false;
    if (gameObject().activeInHierarchy()) StartCoroutine(ShowGameOverPanel());
    SendSDKEvents(false, 0, 0);
    SaveProgress();
}

Routine UIManager::ShowGameOverPanel() {
    co_await Seconds{1.4f};
    ui::Show(afterRewardedContinueGOGameOver, true);
    ui::Show(ui::ObjectOf(gameOverAnimator), true);
}

// Needs LevelCompleted to have run, since it shows the stored wonLevelCoins_. Coins picked up on
// the way are paid too but are not part of this figure.
void UIManager::UpdateLevelEndInfoSuccess() {
    for (Ref<GameObject>* star : {&levelCompletedStar1, &levelCompletedStar2, &levelCompletedStar3})
        ui::Show(*star, true);
    ui::SetText(levelCompletedCoinCountText, std::to_string(wonLevelCoins_));
}

void UIManager::UpdateLevelEndGemTextSuccess() {
    if (_gameManager.get()) ui::SetText(levelCompletedGemCountText, std::to_string(LevelGems()));
}

void UIManager::UpdateLevelEndGemTextFailed() {
    if (_gameManager.get()) ui::SetText(levelFailedGemCount, std::to_string(LevelGems()));
}

// The press grants nothing by itself: payment waits for DoubleOfferEarned, just as GameOverClaim
// and GameOverClaimX2 leave theirs to their Earned counterparts.
void UIManager::DoubleOfferBtn() {
    SoftImpact();
}

void UIManager::DoubleOfferEarned() {
    GameManager* gm = _gameManager.get();
    GameDatas* data = Data();
    // One grant per level end, however often the panel's button is pressed.
    if (!gm || !data || offerGranted_) return;
    offerGranted_ = true;
    ui::Show(afterRewardedContinueGO, true);
    // The pulse goes to the row of the currency paid.
    if (Animator* panel = levelCompletedAnimator.get())
        panel->SetBool("Coins", gm->_offerType != LevelEndOfferType::Gem);
    ui::Trigger(levelCompletedAnimator, "VB");
    if (gm->_offerType == LevelEndOfferType::Gem) {
        // LevelCompleted has already paid for these gems once, so only the multiplier less one is
        // added: 5 gems at 3 give 10 more. The label then shows the bonus alone, "+10", in place
        // of the earlier total.
        gm->_videoBonusGemCount = (doubleGemMultiplayer - 1) * gm->_totalGemCount;
        ui::SetText(levelCompletedGemCountText, Plus(gm->_videoBonusGemCount));
        PayGems(gm->_videoBonusGemCount);
        gm->UpdateGemCount();
    } else {
        gm->_videoBonusCoinCount = (doubleCoinMultiplayer - 1) * gm->_totalCoinCount;
        ui::SetText(levelCompletedCoinCountText, Plus(gm->_videoBonusCoinCount));
        PayCoins(gm->_videoBonusCoinCount);
    }
    SaveProgress();
}

void UIManager::GameOverClaim() {
    SoftImpact();
}

void UIManager::GameOverClaimX2() {
    SoftImpact();
}

void UIManager::ShowClaimed() {
    ui::Show(noThanksGOGameOver, false);
    ui::Show(afterRewardedContinueGOGameOver, true);
    ui::Show(claimOfferGOGameOver, false);
    ui::Show(x2OfferGOGameOver, false);
    ui::Show(ui::ObjectOf(gameOverAnimator), true);
}

// Checks all it needs before using up the grant, so a null result leaves the offer open and the
// panel unchanged. After a non-null result the caller must pay, as no second grant follows. The
// manager check also covers PayFailedRewards, which uses _gameManager untested.
const DynamicConfig* UIManager::FailedRewardsToGrant() {
    ZunoPrefab* root = FindOnce(_zunoPrefab);
    if (!_gameManager.get() || !Data() || !root || !root->gameConfig || offerGranted_) return nullptr;
    offerGranted_ = true;
    ShowClaimed();
    return &root->gameConfig->dynamicConfig;
}

// Call only after FailedRewardsToGrant has succeeded. The gems must be paid before the failed
// panel's text is updated, because that text reads the paid total.
void UIManager::PayFailedRewards(int coins, int gems) {
    ui::SetText(levelCompletedGameOverCoinCountText, Plus(coins));
    ui::SetText(levelCompletedGameOverGemCountText, Plus(gems));
    PayCoins(coins);
    PayGems(gems);
    // Both counters pulse: the claim reads as a reward on the HUD as well.
    _gameManager->UpdateGemCount();
    UpdateLevelEndGemTextFailed();
    SaveProgress();
}

void UIManager::GameOverClaimEarned() {
    const DynamicConfig* granted = FailedRewardsToGrant();
    if (!granted) return;
    GameManager* gm = _gameManager.get();
    gm->_levelFailedCoinCount = granted->LevelFailedCC;
    gm->_levelFailedGemCount = granted->LevelFailedGC;
    PayFailedRewards(granted->LevelFailedCC, granted->LevelFailedGC);
}

// Shares its single grant with GameOverClaimEarned, so whichever comes first is the one that pays.
// Configured rewards of 100 coins and 2 gems pay 200 and 4 here.
void UIManager::GameOverClaimX2Earned() {
    const DynamicConfig* granted = FailedRewardsToGrant();
    if (!granted) return;
    PayFailedRewards(2 * granted->LevelFailedCC, 2 * granted->LevelFailedGC);
}

// The time scale is global, so a pause or slow motion left on would carry over into the next
// scene. Sounds are stopped before the button's own sound starts, or it would be cut off as well.
void UIManager::StopForSceneChange() {
    Time::SetTimeScale(1);
    GameManager* gm = _gameManager.get();
    if (MakeNoiseZuno* noise = PartnerOf(gm, &GameManager::_makeNoise)) {
        noise->StopAllSounds();
        noise->PlaySFX(SoundId::LevelEndButton);
    }
}

void UIManager::RestartBtn() {
    SoftImpact();
    RetryLevelExecute();
}

void UIManager::RetryLevelExecute() {
    RestartExecute();
    ReloadLevel();
}

void UIManager::ReloadLevel() {
    if (leaving_) return;
    ZunoPrefab* root = FindOnce(_zunoPrefab);
    Black* black = root ? root->black.get() : nullptr;
    // With no fade to hide behind, or on an inactive object that is not given the coroutine, the
    // reset is done at once, before leaving.
    if (!black || !gameObject().activeInHierarchy()) {
        MakeEnableOperations();
        LeaveLevel("Level");
        return;
    }
    // The finished level stays on screen, panel and all, until the fade has covered it: cleared
    // at the press, it would snap back to full brightness under a fade that has only begun.
    leaving_ = true;
    LeaveLevel("Level");
    StartCoroutine(ResetBehindTheFade(root->black));
}

// The reference is taken by value because the coroutine outlives its caller. A Black that has gone
// away also ends the wait; otherwise the reset would never run.
Routine UIManager::ResetBehindTheFade(Ref<Black> black) {
    co_await WaitUntil{[black] { return !black || black->isLoading(); }};
    MakeEnableOperations();
}

void UIManager::NextLevelBtn() {
    // The panel stays up under the closing fade: a second press must not skip a level.
    if (leaving_) return;
    SoftImpact();
    NextLevelExecute();
}

void UIManager::NextLevelExecute() {
    StopForSceneChange();
    ZunoPrefab* root = FindOnce(_zunoPrefab);
    const GameDatas* data = Data();
    if (root && data && root->gameConfig && data->randomizeLevel) {
        const int first = root->gameConfig->minRandomLevelStart;
        const int last = static_cast<int>(root->gameConfig->levelOrder.size());
        const int before = root->currentLevelInd;
        // A range of one number cannot differ from the level just played: it is played again.
        if (first < last || first != before) {
            // Starting from the level just played makes the loop draw at least once. With first at
            // 5 and 20 entries, Range(5, 21) yields 5 to 20, and a 9 straight after level 9 is
            // drawn again. If first lies above last, nothing is drawn and the level stays.
            int drawn = before;
            while (drawn == before && first <= last) drawn = Random::Range(first, last + 1);
            root->currentLevelInd = drawn;
        }
    } else if (root) {
        ++root->currentLevelInd;
    }
    // An earlier retry may have left this true, and a newly chosen level is not a restart.
    if (root) root->restartLevel = false;
    ReloadLevel();
}

void UIManager::MenuBtn() {
    Time::SetTimeScale(1);
    SoftImpact();
}

void UIManager::MenuBtnExecute() {
    if (leaving_) return;
    leaving_ = true;
    EndSlowMotion(_gameManager.get());
    StopForSceneChange();
    if (ZunoPrefab* root = FindOnce(_zunoPrefab)) root->restartLevel = false;
    LeaveLevel("Menu");
}

void UIManager::ContinueBtn() {
    SoftImpact();
}

// Records the stage reached before marking the restart. Unlike RetryLevelExecute, it does not load
// the level itself.
void UIManager::ContinueBtnExecute() {
    ZunoPrefab* root = FindOnce(_zunoPrefab);
    GameManager* gm = _gameManager.get();
    if (root && gm && gm->_levelManager) root->currentStage = gm->_levelManager->stageIndex;
    RestartExecute();
}

void UIManager::RestartExecute() {
    StopForSceneChange();
    if (ZunoPrefab* root = FindOnce(_zunoPrefab)) root->restartLevel = true;
}

} // namespace game
