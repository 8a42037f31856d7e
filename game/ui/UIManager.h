#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeIdentity.h"
#include "engine/math/Color.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "game/data/Enums.h"
#include "game/ui/OptionLook.h"

namespace engine {
class Animator;
}

namespace game {

struct DynamicConfig;

class Black;
class GameManager;
class GameDatas;
class ZunoPrefab;

// The in-level user interface: the HUD during play, the level-end panels with their offers and
// the pause menu. It lives in the root object's UI root, so it outlives each level; the game
// manager hands itself over at every level start.
class UIManager : public engine::Component {
public:
    // How the level being played has ended, as the screen shows it.
    struct LevelEndShown {
        enum class Outcome { Playing, Completed, Failed };
        enum class Panel { None, LevelCompleted, GameOver };
        Outcome outcome = Outcome::Playing;
        // The panel on screen: it opens a moment after the end.
        Panel panel = Panel::None;
    };

    // The HUD.
    engine::Ref<ZunoPrefab> _zunoPrefab;
    engine::Ref<GameManager> _gameManager;
    engine::Ref<engine::Label> coinCountText;
    engine::Ref<engine::Animator> coinCountTextAnim;
    engine::Ref<engine::GameObject> coinCountIcon;
    engine::Ref<engine::Animator> coinCountIconAnim;
    engine::Ref<engine::Label> gemCountText;
    engine::Ref<engine::Animator> gemCountTextAnim;
    engine::Ref<engine::GameObject> gemCountIcon;
    engine::Ref<engine::Animator> gemCountIconAnim;
    engine::Ref<engine::Image> opponentIcon;
    engine::Ref<engine::Image> characterHealthBarImage;
    engine::Ref<engine::Image> opponentHealthBarImage;
    // Opponent portraits (sprite names), by opponent id.
    std::vector<std::string> opponentImages;
    engine::Ref<engine::Button> startGameButton;
    engine::Ref<engine::Button> option1Button, option2Button, option3Button;
    engine::Ref<engine::Button> damageIndicatorStopButton;
    engine::Ref<engine::GameObject> option1ButtonSelected, option2ButtonSelected, option3ButtonSelected;
    engine::Ref<engine::GameObject> keyIcon1, keyIcon2, keyIcon3;
    engine::Ref<engine::GameObject> keyIcon1Pasif, keyIcon2Pasif, keyIcon3Pasif;
    engine::Ref<engine::Animator> keyIconAnim1, keyIconAnim2, keyIconAnim3;
    engine::Ref<engine::Label> timerValueText;
    engine::Ref<engine::GameObject> weaponPickedMessage;
    engine::Ref<engine::GameObject> importantMessageInfo;
    engine::Ref<engine::Label> importantMessageInfoText;
    engine::Ref<engine::Animator> blackAnimator;
    engine::Ref<engine::GameObject> internetConnectionPopup;
    bool gameOver = false;
    bool levelIdTextAnimHided = false;
    engine::Ref<engine::GameObject> levelProgressHolder;
    engine::Ref<engine::Label> levelId;
    engine::Ref<engine::Animator> levelIdTextAnim;
    std::vector<engine::Ref<engine::GameObject>> levelProgressItems;
    // 0: an item not yet reached; 1: a reached item.
    std::vector<engine::Color> levelProgressItemColors;
    engine::Ref<engine::GameObject> handPointerMovementDrag, handPointerMovementswipe;
    // The words on an option the round opens shut, and on the screen when the countdown runs out.
    std::string optionLockedText = "NEXT ROUND";
    std::string timeUpText = "TIME'S UP";

    // The level end.
    engine::Ref<engine::Animator> levelCompletedAnimator;
    int doubleCoinMultiplayer = 2;
    int doubleGemMultiplayer = 2;
    engine::Ref<engine::GameObject> afterRewardedContinueGO;
    engine::Ref<engine::GameObject> claimOfferGOGameOver;
    engine::Ref<engine::GameObject> x2OfferGOGameOver;
    engine::Ref<engine::GameObject> noThanksGOGameOver;
    engine::Ref<engine::GameObject> afterRewardedContinueGOGameOver;
    engine::Ref<engine::Animator> gameOverAnimator;
    engine::Ref<engine::Label> titleText;
    engine::Ref<engine::Label> levelCompletedCoinCountText;
    engine::Ref<engine::Label> levelCompletedGemCountText;
    engine::Ref<engine::Label> levelCompletedGameOverCoinCountText;
    engine::Ref<engine::Label> levelCompletedGameOverGemCountText;
    engine::Ref<engine::GameObject> levelCompletedStar1, levelCompletedStar2, levelCompletedStar3;
    engine::Ref<engine::Label> levelFailedGemCount;

    // The pause menu.
    engine::Ref<engine::Animator> pauseAnimator;
    engine::Ref<engine::GameObject> pauseMusicOn, pauseMusicOff;
    engine::Ref<engine::GameObject> pauseSoundFXOn, pauseSoundFXOff;
    engine::Ref<engine::Slider> pauseMusicSlider;
    engine::Ref<engine::Slider> pauseSoundFXSlider;
    engine::Ref<engine::Toggle> hapticToggle;
    engine::Ref<engine::Toggle> pushAlarmToggle;

    // The level's game over, raised by any component: every HUD that exists hears it.
    static void GameOverUICall(int colorInd);

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

    // The HUD.
    void MakeEnableOperations();
    void FillUI();
    void UpdateCountDownTimer();
    void HideCountDownTimer();
    // The countdown ran out: the screen says so and no option can be chosen any more.
    void TimeUp();
    void HideLevelIdX();
    void HideLevelId();
    void SetButtonsNew(Option selectedOption);
    void SetButtons(bool option1Selected, bool option2Selected, bool option3Selected);
    void HideStartButton();
    void ShowStartButton();
    void HideOptionButtons();
    // The drag or the swipe hint, or neither (Custom): the configured one at the level start, or
    // the one a level's own controls ask for.
    void ShowMovementHint(GamePlayJoysticMode mode);
    void ShowConfiguredMovementHint();
    // Brings the three option buttons back (a duel after a level without one).
    void ShowOptionButtons();
    void ActivateOptionButtons();
    void SetLevelName();
    void ChooseOption(int optionId);
    void ActivateDamageIndicatorButton(bool isActive);
    void TapDamageIndicatorButton();
    // A level's damage bar and its stop button come up together as the fight starts, its needle
    // swinging, and leave together when the round or the level is over; a level without a bar
    // shows neither.
    void ShowDamageIndicator(bool shown);
    void ChangeCharacterHealthBar(float fillAmount);
    void ChangeOpponentHealthBar(float fillAmount);
    // The opponent's portrait and the level progress strip belong to the duel.
    void ShowDuelInfo(bool shown);
    void SetOpponentImage(int opponentId);
    void UpdateCoinCountText();
    void UpdateGemCountText();
    void ActivateKey(int index);
    void ShowImportantMessage(const std::string& text);
    void BlackAnim(const std::string& animTrigger);

    // The level end.
    void LevelCompleted();
    void GameOver(int colorInd);
    // Playing until this level ends; the next level starts as playing again.
    LevelEndShown LevelEnd() const;
    void UpdateLevelEndInfoSuccess();
    void UpdateLevelEndGemTextSuccess();
    void UpdateLevelEndGemTextFailed();
    void DoubleOfferBtn();
    void DoubleOfferEarned();
    void GameOverClaim();
    void GameOverClaimX2();
    void GameOverClaimEarned();
    void GameOverClaimX2Earned();
    void RestartBtn();
    void RetryLevelExecute();
    void NextLevelBtn();
    void NextLevelExecute();
    void MenuBtn();
    void MenuBtnExecute();
    void ContinueBtn();
    void ContinueBtnExecute();
    void RestartExecute();
    // The continue button's last step: the level loads again at the stage the player reached.
    void ReloadLevel();
    void SendSDKEvents(bool completed, int levelNumber, int stageNumber);

    // The pause menu.
    void Pause();
    void LoadPauseMenuItems();
    void MusicSliderValueChanged();
    void SoundFXSliderValueChanged();
    void HapticToggle();

    // The last countdown value shown; blank when hidden.
    std::string countDownText;
    // Every call from the game, by name, for tests and transcripts (not for telling how a level
    // ended: LevelEnd() says that); a refresh repeated frame after frame is one entry.
    std::vector<std::string> calls;

    static void Reflect(engine::TypeBuilder<UIManager>& t);

private:
    static void ReflectFields(engine::TypeBuilder<UIManager>& t);
    static void ReflectOperations(engine::TypeBuilder<UIManager>& t);
    void Record(const char* call, const std::string& argument);
    void Refresh(const char* call);
    void Ended(LevelEndShown::Outcome outcome);
    // Button i can be pressed exactly when it is open, and only the chosen one's marker shows;
    // `why` is what a locked one says.
    void ShowOptions(const OptionState (&states)[3], const std::string& why = "");
    void SoftImpact();
    // Time back to normal, the effects stopped and the scene-changing click heard.
    void StopForSceneChange();
    void ShowClaimed();
    // The failed level's rewards, shown as claimed, once a level end; null when already granted.
    const DynamicConfig* FailedRewardsToGrant();
    GameDatas* Data();
    // What a level end or a granted reward changed reaches the save at once, behind the panels.
    void SaveProgress();
    engine::Routine HideLevelIdAfter();
    engine::Routine ShowLevelCompletedPanel();
    engine::Routine ShowGameOverPanel();
    // The HUD and its panels back to a level's start, once the fade is closed over the old one.
    engine::Routine ResetBehindTheFade(engine::Ref<Black> black);
    // The won level's coins, as its panel shows them: 2000 for a win without a hit, else 750.
    int WonLevelCoins();
    // Coins the wallet gains, with the HUD counter and the save brought up to it.
    void PayCoins(int coins);
    // Gems the balance gains from this level end; the caller refreshes the HUD counter.
    void PayGems(int gems);
    // The level's gems as the HUD and the panels show them: its running tally in play; once the
    // level has ended, what it has put into the save, so that a failed level's pickups, which
    // the save never gets, are not shown as won.
    int LevelGems() const;
    int CounterValue(int balance, int running) const;
    // The panels open as new at each level end: their own values, their offers back.
    void ResetLevelEndPanels();
    // The failed level's rewards land in the wallet and read as a reward on its panel.
    void PayFailedRewards(int coins, int gems);

    // How the level of endedLevel_ ended: an end belongs to the level that was played, and the HUD
    // outlives it.
    LevelEndShown::Outcome ended_ = LevelEndShown::Outcome::Playing;
    engine::Ref<GameManager> endedLevel_;
    // The level end's offer or claim has been granted: a second press grants nothing.
    bool offerGranted_ = false;
    // What the won level paid into the wallet, which its panel shows.
    int wonLevelCoins_ = 0;
    // The level has ended and its gems are counted by what it paid into the balance.
    bool levelEnded_ = false;
    int levelGemsPaid_ = 0;
    // A scene change is under way behind the fade: the level-end buttons start no other.
    bool leaving_ = false;
};

} // namespace game
