#include "game/ui/UIManager.h"

#include <cmath>
#include <cstdio>

#include "game/level/GameManager.h"
#include "game/level/LevelManagerSimple.h"

namespace game {

void UIManager::Reflect(engine::TypeBuilder<UIManager>& t) {
    t.Field("_gameManager", &UIManager::_gameManager)
        .Field("option1Button", &UIManager::option1Button)
        .Field("option2Button", &UIManager::option2Button)
        .Field("option3Button", &UIManager::option3Button)
        .Field("option1ButtonSelected", &UIManager::option1ButtonSelected)
        .Field("option2ButtonSelected", &UIManager::option2ButtonSelected)
        .Field("option3ButtonSelected", &UIManager::option3ButtonSelected)
        .Method("ChooseOption", &UIManager::ChooseOption)
        .Method("ChangeCharacterHealthBar", &UIManager::ChangeCharacterHealthBar)
        .Method("GameOver", &UIManager::GameOver)
        .Method("LevelCompleted", &UIManager::LevelCompleted)
        .Method("HideStartButton", &UIManager::HideStartButton)
        .Method("ActivateOptionButtons", &UIManager::ActivateOptionButtons)
        .Method("BlackAnim", &UIManager::BlackAnim);
}

void UIManager::UpdateCountDownTimer() {
    calls.push_back("UpdateCountDownTimer");
    GameManager* gm = _gameManager.get();
    if (gm && gm->_levelManager)
        countDownText = std::to_string(static_cast<int>(gm->_levelManager->countDownTimerDecrease));
}

void UIManager::HideCountDownTimer() {
    calls.push_back("HideCountDownTimer");
    countDownText.clear();
}

void UIManager::GameOver(int reason) {
    calls.push_back("GameOver(" + std::to_string(reason) + ")");
    GameManager::levelFinished = true;
}

void UIManager::LevelCompleted() {
    calls.push_back("LevelCompleted");
    GameManager::levelFinished = true;
}

void UIManager::UpdateCoinCountText() {
    calls.push_back("UpdateCoinCountText");
}
void UIManager::UpdateGemCountText() {
    calls.push_back("UpdateGemCountText");
}
void UIManager::ActivateKey(int count) {
    calls.push_back("ActivateKey(" + std::to_string(count) + ")");
}
void UIManager::SetLevelName() {
    calls.push_back("SetLevelName");
}
void UIManager::HideStartButton() {
    calls.push_back("HideStartButton");
}
void UIManager::ActivateOptionButtons() {
    calls.push_back("ActivateOptionButtons");
}
void UIManager::SetButtonsNew(Option option) {
    calls.push_back("SetButtonsNew(" + std::to_string(static_cast<int>(option)) + ")");
    const int selected = static_cast<int>(option);
    const bool available[3] = {selected != 0, selected != 1, selected != 2};
    ShowOptions(available);
}
void UIManager::SetButtons(bool first, bool second, bool third) {
    calls.push_back(std::string("SetButtons(") + (first ? "1" : "0") + (second ? "1" : "0") +
                    (third ? "1" : "0") + ")");
    if (!first && !second && !third) {
        const bool all[3] = {true, true, true};
        ShowOptions(all);
        return;
    }
    // The first chosen option wins; nothing can be pressed and only its marker shows.
    const int winner = first ? 0 : second ? 1 : 2;
    const bool markers[3] = {winner == 0, winner == 1, winner == 2};
    ShowOptions(markers);
    for (engine::Button* b : {option1Button.get(), option2Button.get(), option3Button.get()})
        if (b) b->interactable = false;
}
void UIManager::ShowOptions(const bool (&available)[3]) {
    engine::Button* buttons[3] = {option1Button.get(), option2Button.get(), option3Button.get()};
    engine::GameObject* markers[3] = {option1ButtonSelected.get(), option2ButtonSelected.get(),
                                      option3ButtonSelected.get()};
    for (int i = 0; i < 3; ++i) {
        if (buttons[i]) buttons[i]->interactable = available[i];
        if (markers[i]) markers[i]->SetActive(available[i]);
    }
}
void UIManager::ChooseOption(int optionId) {
    calls.push_back("ChooseOption(" + std::to_string(optionId) + ")");
    if (GameManager* gm = _gameManager.get()) gm->ChooseOption(optionId);
}
void UIManager::ChangeCharacterHealthBar(float fillAmount) {
    char text[48];
    std::snprintf(text, sizeof text, "ChangeCharacterHealthBar(%g)", fillAmount);
    calls.emplace_back(text);
    characterHealthFill = fillAmount;
}
void UIManager::ActivateDamageIndicatorButton(bool on) {
    calls.push_back(std::string("ActivateDamageIndicatorButton(") + (on ? "true" : "false") + ")");
}
void UIManager::BlackAnim(const std::string& name) {
    calls.push_back("BlackAnim(" + name + ")");
}

} // namespace game
