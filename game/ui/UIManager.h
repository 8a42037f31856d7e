#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeIdentity.h"
#include "engine/ui/Button.h"
#include "game/data/Enums.h"

namespace game {

class GameManager;

// The in-level user interface: HUD, level-end screens. The game manager drives it.
class UIManager : public engine::Component {
public:
    engine::Ref<GameManager> _gameManager;
    engine::Ref<engine::Button> option1Button, option2Button, option3Button;
    engine::Ref<engine::GameObject> option1ButtonSelected, option2ButtonSelected, option3ButtonSelected;
    // The movement hints and the level progress strip, hidden once the player starts to steer. Set by
    // code until the HUD lays them out.
    engine::Ref<engine::GameObject> handPointerMovementDrag, handPointerMovementswipe, levelProgressHolder;

    void UpdateCountDownTimer();
    void HideCountDownTimer();
    void GameOver(int reason);
    void LevelCompleted();
    void UpdateCoinCountText();
    void UpdateGemCountText();
    void ActivateKey(int count);
    void SetLevelName();
    void HideStartButton();
    void ActivateOptionButtons();
    void SetButtonsNew(Option option);
    void SetButtons(bool first, bool second, bool third);
    void ActivateDamageIndicatorButton(bool on);
    void BlackAnim(const std::string& name);
    void ChooseOption(int optionId);
    void ChangeCharacterHealthBar(float fillAmount);

    // The player's health bar fill.
    float characterHealthFill = 1;

    // The last countdown value shown; blank when hidden.
    std::string countDownText;
    // Every call, by name, for tests and transcripts; a refresh repeated frame after frame once.
    std::vector<std::string> calls;

    static void Reflect(engine::TypeBuilder<UIManager>& t);

private:
    void Record(const char* call, const std::string& argument);
    void Refresh(const char* call);
    // Button i can be pressed exactly when pressable[i], and its marker shows when marked[i].
    void ShowOptions(const bool (&pressable)[3], const bool (&marked)[3]);
};

} // namespace game
