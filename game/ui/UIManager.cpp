/*
 * Drives the in-level HUD and the pause menu by pushing game state into labels, images, buttons
 * and animators. Awake looks up animators and enters the HUD in a shared list, through which one
 * static call spreads a game over; OnDestroy takes it out again. Enabling the component puts the
 * screen back to a level's start, and during play the game calls in to update the timer, counters,
 * health bars and option buttons. Taps go the other way, to the game manager, while the pause menu
 * reads and writes the settings in the game data. Many calls also leave an entry in a record that
 * keeps their order.
 */
#include "game/ui/UIManager.h"

#include <algorithm>
#include <cstdio>

#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/audio/MakeNoiseZuno.h"
#include "game/audio/VibrationController.h"
#include "game/data/ZunoPrefab.h"
#include "game/level/GameManager.h"
#include "game/level/LevelManagerSimple.h"
#include "game/ui/DamageIndicator.h"
#include "game/ui/SoundBtn.h"
#include "game/ui/UIShow.h"

namespace game {

using namespace engine;

namespace {
// Every HUD that exists hears the game-over hook.
std::vector<UIManager*>& GameOverListeners() {
    // A function-local static is built on first use, so the list exists by the time the first HUD
    // registers, whatever the order of static initialisation.
    static std::vector<UIManager*> listeners;
    return listeners;
}

} // namespace

void UIManager::Reflect(TypeBuilder<UIManager>& t) {
    ReflectFields(t);
    ReflectOperations(t);
}

// The counter, key and level-label animators are left out of this list because Awake finds them on
// the objects of the fields that are listed. A new field that content must fill needs its own
// entry here.
void UIManager::ReflectFields(TypeBuilder<UIManager>& t) {
    t.Field("_zunoPrefab", &UIManager::_zunoPrefab)
        .Field("_gameManager", &UIManager::_gameManager)
        .Field("coinCountText", &UIManager::coinCountText)
        .Field("coinCountIcon", &UIManager::coinCountIcon)
        .Field("gemCountText", &UIManager::gemCountText)
        .Field("gemCountIcon", &UIManager::gemCountIcon)
        .Field("opponentIcon", &UIManager::opponentIcon)
        .Field("characterHealthBarImage", &UIManager::characterHealthBarImage)
        .Field("opponentHealthBarImage", &UIManager::opponentHealthBarImage)
        .Field("opponentImages", &UIManager::opponentImages)
        .Field("startGameButton", &UIManager::startGameButton)
        .Field("option1Button", &UIManager::option1Button)
        .Field("option2Button", &UIManager::option2Button)
        .Field("option3Button", &UIManager::option3Button)
        .Field("damageIndicatorStopButton", &UIManager::damageIndicatorStopButton)
        .Field("option1ButtonSelected", &UIManager::option1ButtonSelected)
        .Field("option2ButtonSelected", &UIManager::option2ButtonSelected)
        .Field("option3ButtonSelected", &UIManager::option3ButtonSelected)
        .Field("keyIcon1", &UIManager::keyIcon1)
        .Field("keyIcon2", &UIManager::keyIcon2)
        .Field("keyIcon3", &UIManager::keyIcon3)
        .Field("keyIcon1Pasif", &UIManager::keyIcon1Pasif)
        .Field("keyIcon2Pasif", &UIManager::keyIcon2Pasif)
        .Field("keyIcon3Pasif", &UIManager::keyIcon3Pasif)
        .Field("timerValueText", &UIManager::timerValueText)
        .Field("weaponPickedMessage", &UIManager::weaponPickedMessage)
        .Field("importantMessageInfo", &UIManager::importantMessageInfo)
        .Field("importantMessageInfoText", &UIManager::importantMessageInfoText)
        .Field("blackAnimator", &UIManager::blackAnimator)
        .Field("internetConnectionPopup", &UIManager::internetConnectionPopup)
        .Field("gameOver", &UIManager::gameOver)
        .Field("levelIdTextAnimHided", &UIManager::levelIdTextAnimHided)
        .Field("levelProgressHolder", &UIManager::levelProgressHolder)
        .Field("levelId", &UIManager::levelId)
        .Field("levelProgressItems", &UIManager::levelProgressItems)
        .Field("levelProgressItemColors", &UIManager::levelProgressItemColors)
        .Field("handPointerMovementDrag", &UIManager::handPointerMovementDrag)
        .Field("handPointerMovementswipe", &UIManager::handPointerMovementswipe)
        .Field("optionLockedText", &UIManager::optionLockedText)
        .Field("timeUpText", &UIManager::timeUpText)
        .Field("levelCompletedAnimator", &UIManager::levelCompletedAnimator)
        .Field("doubleCoinMultiplayer", &UIManager::doubleCoinMultiplayer)
        .Field("doubleGemMultiplayer", &UIManager::doubleGemMultiplayer)
        .Field("afterRewardedContinueGO", &UIManager::afterRewardedContinueGO)
        .Field("claimOfferGOGameOver", &UIManager::claimOfferGOGameOver)
        .Field("x2OfferGOGameOver", &UIManager::x2OfferGOGameOver)
        .Field("noThanksGOGameOver", &UIManager::noThanksGOGameOver)
        .Field("afterRewardedContinueGOGameOver", &UIManager::afterRewardedContinueGOGameOver)
        .Field("gameOverAnimator", &UIManager::gameOverAnimator)
        .Field("titleText", &UIManager::titleText)
        .Field("levelCompletedCoinCountText", &UIManager::levelCompletedCoinCountText)
        .Field("levelCompletedGemCountText", &UIManager::levelCompletedGemCountText)
        .Field("levelCompletedGameOverCoinCountText", &UIManager::levelCompletedGameOverCoinCountText)
        .Field("levelCompletedGameOverGemCountText", &UIManager::levelCompletedGameOverGemCountText)
        .Field("levelCompletedStar1", &UIManager::levelCompletedStar1)
        .Field("levelCompletedStar2", &UIManager::levelCompletedStar2)
        .Field("levelCompletedStar3", &UIManager::levelCompletedStar3)
        .Field("levelFailedGemCount", &UIManager::levelFailedGemCount)
        .Field("pauseAnimator", &UIManager::pauseAnimator)
        .Field("pauseMusicOn", &UIManager::pauseMusicOn)
        .Field("pauseMusicOff", &UIManager::pauseMusicOff)
        .Field("pauseSoundFXOn", &UIManager::pauseSoundFXOn)
        .Field("pauseSoundFXOff", &UIManager::pauseSoundFXOff)
        .Field("pauseMusicSlider", &UIManager::pauseMusicSlider)
        .Field("pauseSoundFXSlider", &UIManager::pauseSoundFXSlider)
        .Field("hapticToggle", &UIManager::hapticToggle)
        .Field("pushAlarmToggle", &UIManager::pushAlarmToggle);
}

// What content calls on the HUD: its buttons, sliders, toggles and stage events.
void UIManager::ReflectOperations(TypeBuilder<UIManager>& t) {
    // Each string is the name under which a method is looked up, so renaming a method in C++ must
    // leave its string alone unless the content changes with it. HapticToggle the method and
    // hapticToggle the field differ only in the case of their first letter.
    t.Method("MakeEnableOperations", &UIManager::MakeEnableOperations)
        .Method("UpdateCountDownTimer", &UIManager::UpdateCountDownTimer)
        .Method("HideCountDownTimer", &UIManager::HideCountDownTimer)
        .Method("TimeUp", &UIManager::TimeUp)
        .Method("HideLevelIdX", &UIManager::HideLevelIdX)
        .Method("HideLevelId", &UIManager::HideLevelId)
        .Method("SetButtonsNew", &UIManager::SetButtonsNew)
        .Method("SetButtons", &UIManager::SetButtons)
        .Method("HideStartButton", &UIManager::HideStartButton)
        .Method("ShowStartButton", &UIManager::ShowStartButton)
        .Method("HideOptionButtons", &UIManager::HideOptionButtons)
        .Method("ActivateOptionButtons", &UIManager::ActivateOptionButtons)
        .Method("SetLevelName", &UIManager::SetLevelName)
        .Method("ChooseOption", &UIManager::ChooseOption)
        .Method("ActivateDamageIndicatorButton", &UIManager::ActivateDamageIndicatorButton)
        .Method("TapDamageIndicatorButton", &UIManager::TapDamageIndicatorButton)
        .Method("ShowDamageIndicator", &UIManager::ShowDamageIndicator)
        .Method("ChangeCharacterHealthBar", &UIManager::ChangeCharacterHealthBar)
        .Method("ChangeOpponentHealthBar", &UIManager::ChangeOpponentHealthBar)
        .Method("ShowDuelInfo", &UIManager::ShowDuelInfo)
        .Method("SetOpponentImage", &UIManager::SetOpponentImage)
        .Method("UpdateCoinCountText", &UIManager::UpdateCoinCountText)
        .Method("UpdateGemCountText", &UIManager::UpdateGemCountText)
        .Method("ActivateKey", &UIManager::ActivateKey)
        .Method("ShowImportantMessage", &UIManager::ShowImportantMessage)
        .Method("BlackAnim", &UIManager::BlackAnim)
        .Method("LevelCompleted", &UIManager::LevelCompleted)
        .Method("GameOver", &UIManager::GameOver)
        .Method("UpdateLevelEndInfoSuccess", &UIManager::UpdateLevelEndInfoSuccess)
        .Method("UpdateLevelEndGemTextSuccess", &UIManager::UpdateLevelEndGemTextSuccess)
        .Method("UpdateLevelEndGemTextFailed", &UIManager::UpdateLevelEndGemTextFailed)
        .Method("DoubleOfferBtn", &UIManager::DoubleOfferBtn)
        .Method("DoubleOfferEarned", &UIManager::DoubleOfferEarned)
        .Method("GameOverClaim", &UIManager::GameOverClaim)
        .Method("GameOverClaimX2", &UIManager::GameOverClaimX2)
        .Method("GameOverClaimEarned", &UIManager::GameOverClaimEarned)
        .Method("GameOverClaimX2Earned", &UIManager::GameOverClaimX2Earned)
        .Method("RestartBtn", &UIManager::RestartBtn)
        .Method("RetryLevelExecute", &UIManager::RetryLevelExecute)
        .Method("NextLevelBtn", &UIManager::NextLevelBtn)
        .Method("NextLevelExecute", &UIManager::NextLevelExecute)
        .Method("MenuBtn", &UIManager::MenuBtn)
        .Method("MenuBtnExecute", &UIManager::MenuBtnExecute)
        .Method("ContinueBtn", &UIManager::ContinueBtn)
        .Method("ContinueBtnExecute", &UIManager::ContinueBtnExecute)
        .Method("RestartExecute", &UIManager::RestartExecute)
        .Method("ReloadLevel", &UIManager::ReloadLevel)
        .Method("Pause", &UIManager::Pause)
        .Method("LoadPauseMenuItems", &UIManager::LoadPauseMenuItems)
        .Method("MusicSliderValueChanged", &UIManager::MusicSliderValueChanged)
        .Method("SoundFXSliderValueChanged", &UIManager::SoundFXSliderValueChanged)
        .Method("HapticToggle", &UIManager::HapticToggle);
}

void UIManager::GameOverUICall(int colorInd) {
    // A copy: a game over may end the level and destroy a listener while the hook runs.
    const std::vector<UIManager*> listeners = GameOverListeners();
    for (UIManager* hud : listeners) hud->GameOver(colorInd);
}

void UIManager::Awake() {
    // Registered once per Awake and erased in OnDestroy, so a HUD that is merely disabled still
    // hears a game over.
    GameOverListeners().push_back(this);
    // Fills an animator only when it is still unset and its object exists. One assigned beforehand
    // is kept, and a missing object leaves the reference empty, which the later triggers have to
    // cope with.
    auto take = [](Ref<Animator>& anim, GameObject* from) {
        if (!anim && from) anim = from->GetComponent<Animator>();
    };
    take(coinCountTextAnim, ui::ObjectOf(coinCountText));
    take(coinCountIconAnim, coinCountIcon.get());
    take(gemCountTextAnim, ui::ObjectOf(gemCountText));
    take(gemCountIconAnim, gemCountIcon.get());
    take(keyIconAnim1, keyIcon1.get());
    take(keyIconAnim2, keyIcon2.get());
    take(keyIconAnim3, keyIcon3.get());
    take(levelIdTextAnim, ui::ObjectOf(levelId));
}

// Each enable is a full reset, not only the first one, so switching the HUD off and on in the
// middle of a level loses what it was showing.
void UIManager::OnEnable() {
    MakeEnableOperations();
}

void UIManager::OnDestroy() {
    auto& listeners = GameOverListeners();
    // The erase-remove pair drops this pointer from the list. Without it the next game over would
    // call into a destroyed HUD.
    listeners.erase(std::remove(listeners.begin(), listeners.end(), this), listeners.end());
}

// The result may be null, so callers test it and either fall back to a default or leave the screen
// as it is.
GameDatas* UIManager::Data() {
    return ZunoPrefab::FindData(_zunoPrefab);
}

// Builds entries such as "ChooseOption(2)": the name, then the argument in brackets. Unlike
// Refresh it adds an entry even when the previous one is the same.
void UIManager::Record(const char* call, const std::string& argument) {
    // Appended piece by piece: GCC 12 warns falsely on chains of literal + string.
    std::string text(call);
    text.append("(").append(argument).append(")");
    calls.push_back(std::move(text));
}

// Only the newest entry is compared, so a refresh that resumes after another call is logged again.
// Two timer updates, a coin update and one more timer update give three entries.
void UIManager::Refresh(const char* call) {
    // The countdown is redrawn every frame: a run of the same refresh is one entry, so that the
    // record does not grow with the frames.
    if (calls.empty() || calls.back() != call) calls.emplace_back(call);
}

// Puts the HUD back to the start of a level. The order matters in places: flags are cleared and
// pieces hidden first, then FillUI and the movement hint put back what the new level needs.
void UIManager::MakeEnableOperations() {
    gameOver = false;
    ended_ = LevelEndShown::Outcome::Playing;
    ui::Show(weaponPickedMessage, false);
    ui::Show(importantMessageInfo, false);
    ui::SetText(importantMessageInfoText, "");
    // The panels are reached through their animators, so what gets hidden is the object that
    // carries each animator.
    for (Ref<Animator>* panel : {&pauseAnimator, &levelCompletedAnimator, &gameOverAnimator})
        ui::Show(ui::ObjectOf(*panel), false);
    ResetLevelEndPanels();
    ui::Show(handPointerMovementDrag, false);
    ui::Show(handPointerMovementswipe, false);
    ui::Show(afterRewardedContinueGO, true);
    ui::Show(claimOfferGOGameOver, false);
    ui::Show(x2OfferGOGameOver, false);
    ui::Show(noThanksGOGameOver, false);
    ui::Show(afterRewardedContinueGOGameOver, true);
    ui::Show(internetConnectionPopup, false);
    // Must be cleared before FillUI runs, because FillUI calls HideLevelIdX, which does nothing
    // while this flag is set. Otherwise the level label would fade in the first level only.
    levelIdTextAnimHided = false;
    // A fill of 1 is a full bar, so both fighters start a level with full health on screen.
    for (Ref<Image>* bar : {&characterHealthBarImage, &opponentHealthBarImage})
        if (Image* image = bar->get()) image->SetFillAmount(1);
    // Comes after both hand pointers were hidden: with no root object or configuration it changes
    // nothing, and no hint is shown.
    ShowConfiguredMovementHint();
    FillUI();
    ui::Show(levelProgressHolder, true);
    // Brings the device's haptics in line with the stored setting, since the setting may differ
    // from the state the platform was left in.
    if (GameDatas* data = Data()) Platform::haptics().SetActive(data->haptic);
}

void UIManager::ResetLevelEndPanels() {
    // A bonus granted just before the level was left has not played yet: the next panel would
    // open on it, with the last level's "+" and without its offer.
    if (Animator* completed = levelCompletedAnimator.get()) completed->ResetTrigger("VB");
    // Rewards written here by the last failed level would otherwise still be readable when the
    // panel next opens.
    for (Ref<Label>* reward : {&levelCompletedGameOverCoinCountText, &levelCompletedGameOverGemCountText})
        ui::SetText(*reward, "");
    offerGranted_ = false;
    wonLevelCoins_ = 0;
    // With this flag down, CounterValue adds the running tally to the balance again. The paid gems
    // are zeroed along with it, as they belong to the level that ended.
    levelEnded_ = false;
    levelGemsPaid_ = 0;
    // The level-end buttons refuse to start a scene change while this is set, so it has to drop
    // before the next level's panels can be used.
    leaving_ = false;
}

// Writes the level label and paints the progress strip. Without game data it shows level 1.
void UIManager::FillUI() {
    const GameDatas* data = Data();
    const int levelInd = data ? data->levelInd : 1;
    ui::SetText(levelId, "LEVEL " + std::to_string(levelInd));
    ui::Show(ui::ObjectOf(levelId), true);
    // Starts the fade as soon as the label is shown. The label's object stays active until
    // HideLevelId turns it off.
    HideLevelIdX();

    // Takes only red, green and blue from the colour and forces full opacity, so a palette entry
    // with zero alpha still shows. Items without an image are skipped.
    auto paint = [](GameObject* item, const Color& c) {
        if (Image* image = item ? item->GetComponent<Image>() : nullptr) image->color = {c.r, c.g, c.b, 1};
    };
    // A short palette is tolerated: with no colours the items are white, and with a single colour
    // reached and unreached items look the same.
    const Color notReached = levelProgressItemColors.empty() ? Color::white() : levelProgressItemColors[0];
    const Color reached = levelProgressItemColors.size() > 1 ? levelProgressItemColors[1] : notReached;
    const int count = static_cast<int>(levelProgressItems.size());
    // The whole strip is reset first, because the item that was current before may still be
    // animating and items may still carry the reached colour.
    for (auto& item : levelProgressItems) {
        paint(item.get(), notReached);
        if (Animator* anim = item ? item->GetComponent<Animator>() : nullptr) anim->SetEnabled(false);
    }
    // An empty strip has to leave here, as the remainder below would divide by zero.
    if (count == 0) return;
    // One cycle of the strip's length: the items before the current one are reached.
    const int current = (std::max(levelInd, 1) - 1) % count;
    for (int i = 0; i < current; ++i) paint(levelProgressItems[static_cast<size_t>(i)].get(), reached);
    // The current item keeps the unreached colour and stands out only by its running animator.
    if (GameObject* item = levelProgressItems[static_cast<size_t>(current)].get())
        if (Animator* anim = item->GetComponent<Animator>()) anim->SetEnabled(true);
}

// Fires the fade once per reset: the flag makes repeated calls harmless until MakeEnableOperations
// clears it.
void UIManager::HideLevelIdX() {
    if (levelIdTextAnimHided) return;
    levelIdTextAnimHided = true;
    ui::Trigger(levelIdTextAnim, "FadeOut");
}

// The delayed hide is started only while the HUD is active in the hierarchy. On an inactive HUD
// the call does nothing and the label keeps its state.
void UIManager::HideLevelId() {
    if (gameObject().activeInHierarchy()) StartCoroutine(HideLevelIdAfter());
}

Routine UIManager::HideLevelIdAfter() {
    // Suspends the routine for two seconds without blocking the game, which leaves the fade time
    // to be seen before the object is switched off.
    co_await Seconds{2};
    ui::Show(ui::ObjectOf(levelId), false);
}

void UIManager::UpdateCountDownTimer() {
    Refresh("UpdateCountDownTimer");
    GameManager* gm = _gameManager.get();
    if (!gm || !gm->_levelManager) return;
    // The cast cuts off the fraction, so 4.9 seconds left shows as 4.
    const int seconds = static_cast<int>(gm->_levelManager->countDownTimerDecrease);
    // Zero is never written: with 0.6 seconds left the value is 0 and the label keeps its last "1"
    // until HideCountDownTimer blanks it.
    if (seconds != 0) {
        countDownText = std::to_string(seconds);
        ui::SetText(timerValueText, countDownText);
    }
    // From 4 downwards the level label is sent away. This runs on each update in that range, and
    // hiding a hidden label again changes nothing.
    if (seconds <= 4) HideLevelId();
}

void UIManager::HideCountDownTimer() {
    Refresh("HideCountDownTimer");
    // The text copy and the label are cleared together, so countDownText keeps telling what is on
    // the screen.
    countDownText.clear();
    ui::SetText(timerValueText, "");
}

void UIManager::TimeUp() {
    calls.emplace_back("TimeUp");
    // Leaves its own entry, so a timeout reads in the record as "TimeUp" followed by
    // "HideCountDownTimer".
    HideCountDownTimer();
    ShowImportantMessage(timeUpText);
    // A move started now would play out over the failed level.
    constexpr OptionState shut[3] = {OptionState::Locked, OptionState::Locked, OptionState::Locked};
    // No reason is passed, so the options close without the next-round words that SetButtonsNew
    // gives a locked one.
    ShowOptions(shut);
}

// The option's numeric value is used as the button index. A value of 1 gives open, locked, open; a
// value outside 0 to 2 matches no button and leaves all three open.
void UIManager::SetButtonsNew(Option selectedOption) {
    Record("SetButtonsNew", std::to_string(static_cast<int>(selectedOption)));
    // The round opens with that option shut; every later round opens them all.
    OptionState states[3];
    for (int i = 0; i < 3; ++i)
        states[i] = i == static_cast<int>(selectedOption) ? OptionState::Locked : OptionState::Open;
    ShowOptions(states, optionLockedText);
}

void UIManager::SetButtons(bool option1Selected, bool option2Selected, bool option3Selected) {
    // The three flags become one string of digits, so a choice of the second option is logged as
    // "SetButtons(010)".
    Record("SetButtons", std::string{option1Selected ? '1' : '0', option2Selected ? '1' : '0',
                                     option3Selected ? '1' : '0'});
    // No flag set means that a new round begins, so all three options open.
    if (!option1Selected && !option2Selected && !option3Selected) {
        constexpr OptionState open[3] = {OptionState::Open, OptionState::Open, OptionState::Open};
        ShowOptions(open);
        return;
    }
    // The first chosen option wins; nothing can be pressed until the round is over.
    const int winner = option1Selected ? 0 : option2Selected ? 1 : 2;
    // Flags of false, true, true make option 2 the winner: the states are passed, chosen, passed,
    // and the third flag has no effect.
    OptionState states[3];
    for (int i = 0; i < 3; ++i) states[i] = i == winner ? OptionState::Chosen : OptionState::Passed;
    ShowOptions(states);
}

// The one place that turns option states into what is seen and what can be pressed, so the marker,
// the button and its look cannot drift apart.
void UIManager::ShowOptions(const OptionState (&states)[3], const std::string& why) {
    Button* buttons[3] = {option1Button.get(), option2Button.get(), option3Button.get()};
    Ref<GameObject>* markers[3] = {&option1ButtonSelected, &option2ButtonSelected, &option3ButtonSelected};
    for (int i = 0; i < 3; ++i) {
        // Set before the button is checked, so a marker is still brought up to date when its
        // button is missing.
        ui::Show(*markers[i], states[i] == OptionState::Chosen);
        Button* button = buttons[i];
        if (!button) continue;
        button->interactable = states[i] == OptionState::Open;
        // The look is optional: a button without this component still gets its marker and its
        // pressable state.
        if (OptionLook* look = button->gameObject().GetComponent<OptionLook>()) look->Show(states[i], why);
    }
}

void UIManager::HideStartButton() {
    calls.emplace_back("HideStartButton");
    ui::Show(ui::ObjectOf(startGameButton), false);
    if (Button* b = startGameButton.get()) b->interactable = false;
}

void UIManager::ShowStartButton() {
    ui::Show(ui::ObjectOf(startGameButton), true);
}

void UIManager::HideOptionButtons() {
    // Changes visibility only. Whether a button can be pressed is left as ShowOptions last set it.
    for (Ref<Button>* b : {&option1Button, &option2Button, &option3Button}) ui::Show(ui::ObjectOf(*b), false);
}

void UIManager::ShowOptionButtons() {
    for (Ref<Button>* b : {&option1Button, &option2Button, &option3Button}) ui::Show(ui::ObjectOf(*b), true);
}

void UIManager::ActivateOptionButtons() {
    calls.emplace_back("ActivateOptionButtons");
}

void UIManager::SetLevelName() {
    calls.emplace_back("SetLevelName");
}

void UIManager::ChooseOption(int optionId) {
    // Recorded before the game manager is looked up, so a tap shows in the record even when there
    // is no level to receive it.
    Record("ChooseOption", std::to_string(optionId));
    if (GameManager* gm = _gameManager.get()) gm->ChooseOption(optionId);
}

void UIManager::ActivateDamageIndicatorButton(bool isActive) {
    // Visibility and pressability then change together, so the stop button is never on screen but
    // dead, nor hidden but still live.
    Record("ActivateDamageIndicatorButton", isActive ? "true" : "false");
    ui::Show(ui::ObjectOf(damageIndicatorStopButton), isActive);
    if (Button* b = damageIndicatorStopButton.get()) b->interactable = isActive;
}

// The player's stop tap: the hit is set going, the button is withdrawn, the needle is halted and
// its position becomes the hit speed.
void UIManager::TapDamageIndicatorButton() {
    SoftImpact();
    GameManager* gm = _gameManager.get();
    if (gm) gm->ActivateGettingHit();
    ActivateDamageIndicatorButton(false);
    // The bar is looked up through the game manager. The last line uses gm without a check of its
    // own, so it relies on PartnerOf yielding nothing when gm is null.
    DamageIndicator* bar = PartnerOf(gm, &GameManager::damageIndicator);
    if (!bar) return;
    // Stopped before the angle is read, so the speed comes from the spot where the player sees the
    // needle rest.
    bar->StopPlaying();
    gm->damageBarHitSpeed = DamageIndicator::HitSpeed(bar->NeedleAngle());
}

void UIManager::ShowDamageIndicator(bool shown) {
    GameManager* gm = _gameManager.get();
    DamageIndicator* bar = PartnerOf(gm, &GameManager::damageIndicator);
    // Returning before the stop button is touched is what keeps a level without a bar from showing
    // the button alone.
    if (!bar) return;
    if (shown) {
        // A draw's second move comes to a bar stopped in the first: it swings again.
        bar->ActivateDamageIndicator();
        bar->StartPlaying();
    } else {
        bar->HideDamageIndicator();
    }
    ActivateDamageIndicatorButton(shown);
}

void UIManager::ChangeCharacterHealthBar(float fillAmount) {
    char fill[24];
    // The %g format drops trailing zeros, so half health is logged as
    // "ChangeCharacterHealthBar(0.5)" and not as 0.500000. Its six significant digits fit easily
    // in the buffer.
    std::snprintf(fill, sizeof fill, "%g", fillAmount);
    Record("ChangeCharacterHealthBar", fill);
    if (Image* bar = characterHealthBarImage.get()) bar->SetFillAmount(fillAmount);
}

void UIManager::ChangeOpponentHealthBar(float fillAmount) {
    if (Image* bar = opponentHealthBarImage.get()) bar->SetFillAmount(fillAmount);
}

void UIManager::ShowConfiguredMovementHint() {
    ZunoPrefab* root = FindOnce(_zunoPrefab);
    // Without a root or a configuration the hints stay as they are, which at a level start means
    // hidden.
    if (root && root->gameConfig) ShowMovementHint(root->gameConfig->gamePlayJoysticMode);
}

void UIManager::ShowMovementHint(GamePlayJoysticMode mode) {
    // Both hints are set on each call, so changing from one mode to the other also removes the old
    // hint.
    ui::Show(handPointerMovementswipe, mode == GamePlayJoysticMode::Swipe);
    ui::Show(handPointerMovementDrag, mode == GamePlayJoysticMode::Drag);
}

void UIManager::ShowDuelInfo(bool shown) {
    ui::Show(ui::ObjectOf(opponentIcon), shown);
    ui::Show(levelProgressHolder, shown);
}

void UIManager::SetOpponentImage(int opponentId) {
    Image* icon = opponentIcon.get();
    // With three portraits the valid ids are 0 to 2. An id outside the list, or a missing icon,
    // keeps the picture that was there.
    if (!icon || opponentId < 0 || opponentId >= static_cast<int>(opponentImages.size())) return;
    icon->sprite = opponentImages[static_cast<size_t>(opponentId)];
}

// The HUD's counters show the balance with the running level's tally on top; once the level has
// ended, what it paid is in the balance itself, so a counter reads what the save and the menu hold.
int UIManager::CounterValue(int balance, int running) const {
    // With a balance of 100 and a tally of 20 the counter reads 120 in play. If the level then
    // pays those 20, the balance itself is 120, and adding the tally once more would show 140.
    return balance + (levelEnded_ ? 0 : running);
}

// Without game data the level's own tally stands in for the balance. Without a game manager the
// text stays, though the scale animation still plays.
void UIManager::UpdateCoinCountText() {
    calls.emplace_back("UpdateCoinCountText");
    if (GameManager* gm = _gameManager.get()) {
        const GameDatas* data = Data();
        ui::SetText(coinCountText, std::to_string(data ? CounterValue(data->coinCount, gm->_totalCoinCount)
                                                       : gm->_totalCoinCount));
    }
    ui::Trigger(coinCountTextAnim, "Scale");
    ui::Trigger(coinCountIconAnim, "Scale");
}

void UIManager::UpdateGemCountText() {
    calls.emplace_back("UpdateGemCountText");
    if (GameManager* gm = _gameManager.get()) {
        const GameDatas* data = Data();
        // The fallback without game data is LevelGems and not the raw tally, so after the level
        // has ended it gives the gems actually paid.
        ui::SetText(gemCountText,
                    std::to_string(data ? CounterValue(data->gemCount, gm->_totalGemCount) : LevelGems()));
    }
    ui::Trigger(gemCountTextAnim, "Scale");
    ui::Trigger(gemCountIconAnim, "Scale");
}

void UIManager::ActivateKey(int index) {
    Record("ActivateKey", std::to_string(index));
    Ref<GameObject>* empty[3] = {&keyIcon1Pasif, &keyIcon2Pasif, &keyIcon3Pasif};
    Ref<GameObject>* full[3] = {&keyIcon1, &keyIcon2, &keyIcon3};
    Ref<Animator>* anims[3] = {&keyIconAnim1, &keyIconAnim2, &keyIconAnim3};
    // Index 0 is not a key: it brings all three empty slots back.
    if (index == 0) {
        for (Ref<GameObject>* slot : empty) ui::Show(*slot, true);
        return;
    }
    // Keys count from 1 while the arrays count from 0. Index 2 hides keyIcon2Pasif, shows keyIcon2
    // and triggers keyIconAnim2; any other number is recorded but changes nothing on screen.
    if (index < 1 || index > 3) return;
    const size_t k = static_cast<size_t>(index - 1);
    ui::Show(*empty[k], false);
    ui::Show(*full[k], true);
    ui::Trigger(*anims[k], "Scale");
}

void UIManager::ShowImportantMessage(const std::string& text) {
    ui::SetText(importantMessageInfoText, text);
    GameObject* banner = importantMessageInfo.get();
    if (!banner) return;
    // A small random tilt about the z axis, within six degrees either way, so that successive
    // messages do not sit at the same angle.
    banner->transform().SetEulerAngles({0, 0, static_cast<float>(Random::Range(-6, 6))});
    // Switched off and on again so that a banner still up from an earlier message is enabled anew.
    // Setting it active alone would not change an already active object.
    banner->SetActive(false);
    banner->SetActive(true);
}

void UIManager::BlackAnim(const std::string& animTrigger) {
    Record("BlackAnim", animTrigger);
    ui::Trigger(blackAnimator, animTrigger);
}

// Gives no feedback, and no error, when the root object or its vibration controller is missing.
void UIManager::SoftImpact() {
    ZunoPrefab* root = FindOnce(_zunoPrefab);
    if (VibrationController* v = root ? root->vibrationController.get() : nullptr)
        v->Vibrate(HapticKind::SoftImpact);
}

void UIManager::Pause() {
    // Done before the panel is flipped, so the menu never opens on settings changed elsewhere
    // since it was last seen.
    LoadPauseMenuItems();
    GameObject* panel = ui::ObjectOf(pauseAnimator);
    // Holds the state from before the flip. A panel that was open is closed and time runs at 1
    // again; one that was closed is opened and time stops at 0.
    const bool shown = panel && panel->activeSelf();
    if (panel) panel->SetActive(!shown);
    Time::SetTimeScale(shown ? 1.0f : 0.0f);
}

void UIManager::LoadPauseMenuItems() {
    const GameDatas* data = Data();
    if (!data) return;
    // All four icons are hidden first, then one of each pair is shown, so the on and off icons
    // cannot appear together.
    for (Ref<GameObject>* icon : {&pauseMusicOn, &pauseMusicOff, &pauseSoundFXOn, &pauseSoundFXOff})
        ui::Show(*icon, false);
    ui::Show(data->soundOn ? pauseSoundFXOn : pauseSoundFXOff, true);
    // Set without notifying, because a notification would run the slider's own handler, which
    // writes the settings and calls back into this method.
    if (Slider* s = pauseSoundFXSlider.get()) s->SetValueWithoutNotify(data->soundFXVolume);
    ui::Show(data->music ? pauseMusicOn : pauseMusicOff, true);
    if (Slider* s = pauseMusicSlider.get()) s->SetValueWithoutNotify(data->musicVolume);
    // The toggle is authored on; the setting may have been turned off by the settings button or a
    // save, and the toggle must not claim otherwise.
    if (Toggle* t = hapticToggle.get()) t->SetIsOnWithoutNotify(data->haptic);
}

void UIManager::MusicSliderValueChanged() {
    GameDatas* data = Data();
    const Slider* slider = pauseMusicSlider.get();
    if (!data || !slider) return;
    data->musicVolume = slider->value();
    // The slider is also the on/off switch: 0.4 stores that volume and turns music on, while
    // exactly 0 turns it off.
    data->music = slider->value() != 0;
    LoadPauseMenuItems();
}

void UIManager::SoundFXSliderValueChanged() {
    GameDatas* data = Data();
    const Slider* slider = pauseSoundFXSlider.get();
    if (!data || !slider) return;
    data->soundFXVolume = slider->value();
    // Effects follow the same rule as music: only a value of exactly 0 counts as off.
    data->soundOn = slider->value() != 0;
    // Sound turned on here lifts the silence the menu's sound switch put on every output; turned
    // off here, the music keeps to its own slider.
    if (data->soundOn) SoundBtn::ApplyOutput(true);
    // Swaps the on and off icons to match the new value.
    LoadPauseMenuItems();
}

void UIManager::HapticToggle() {
    GameDatas* data = Data();
    if (!data) return;
    // The stored setting is flipped and the toggle then follows it, so the data decides even when
    // the toggle on screen had drifted from it.
    data->haptic = !data->haptic;
    // A press flips the toggle and the setting together; one flipped by code is put right here.
    if (Toggle* t = hapticToggle.get()) t->SetIsOnWithoutNotify(data->haptic);
    GameManager* gm = _gameManager.get();
    if (gm) gm->PlaySFX(SoundId::SettingToggled);
    // Switched before the pulse below, so haptics that were just turned on are already active when
    // the controller is asked to vibrate.
    Platform::haptics().SetActive(data->haptic);
    ZunoPrefab* root = FindOnce(_zunoPrefab);
    // The pulse confirms turning haptics on. Turning them off is confirmed by the click sound
    // alone.
    if (VibrationController* v = root ? root->vibrationController.get() : nullptr; v && data->haptic)
        v->Vibrate(HapticKind::HeavyImpact);
}

} // namespace game
