#include "game/ui/UIManager.h"

#include "engine/reflect/TypeBuilder.h"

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

void UIManager::Record(const char* call, const std::string& argument) {
    // Appended piece by piece: GCC 12 warns falsely on chains of literal + string.
    std::string text(call);
    text.append("(").append(argument).append(")");
    calls.push_back(std::move(text));
}

void UIManager::Refresh(const char* call) {
    // The countdown is redrawn every frame: a run of the same refresh is one entry, so that the
    // record does not grow with the frames.
    if (calls.empty() || calls.back() != call) calls.emplace_back(call);
}

void UIManager::UpdateCountDownTimer() {
    Refresh("UpdateCountDownTimer");
    GameManager* gm = _gameManager.get();
    if (gm && gm->_levelManager)
        countDownText = std::to_string(static_cast<int>(gm->_levelManager->countDownTimerDecrease));
}

void UIManager::HideCountDownTimer() {
    Refresh("HideCountDownTimer");
    countDownText.clear();
}

void UIManager::GameOver(int reason) {
    Record("GameOver", std::to_string(reason));
    GameManager::levelFinished = true;
}

void UIManager::LevelCompleted() {
    calls.emplace_back("LevelCompleted");
    GameManager::levelFinished = true;
}

void UIManager::UpdateCoinCountText() {
    calls.emplace_back("UpdateCoinCountText");
}
void UIManager::UpdateGemCountText() {
    calls.emplace_back("UpdateGemCountText");
}
void UIManager::ActivateKey(int count) {
    Record("ActivateKey", std::to_string(count));
}
void UIManager::SetLevelName() {
    calls.emplace_back("SetLevelName");
}
void UIManager::HideStartButton() {
    calls.emplace_back("HideStartButton");
}
void UIManager::ActivateOptionButtons() {
    calls.emplace_back("ActivateOptionButtons");
}
void UIManager::SetButtonsNew(Option option) {
    Record("SetButtonsNew", std::to_string(static_cast<int>(option)));
    const int selected = static_cast<int>(option);
    const bool available[3] = {selected != 0, selected != 1, selected != 2};
    ShowOptions(available, available);
}
void UIManager::SetButtons(bool first, bool second, bool third) {
    Record("SetButtons", std::string{first ? '1' : '0', second ? '1' : '0', third ? '1' : '0'});
    if (!first && !second && !third) {
        const bool all[3] = {true, true, true};
        ShowOptions(all, all);
        return;
    }
    // The first chosen option wins; nothing can be pressed and only its marker shows.
    const int winner = first ? 0 : second ? 1 : 2;
    const bool none[3] = {false, false, false};
    const bool markers[3] = {winner == 0, winner == 1, winner == 2};
    ShowOptions(none, markers);
}
void UIManager::ShowOptions(const bool (&pressable)[3], const bool (&marked)[3]) {
    engine::Button* buttons[3] = {option1Button.get(), option2Button.get(), option3Button.get()};
    engine::GameObject* markers[3] = {option1ButtonSelected.get(), option2ButtonSelected.get(),
                                      option3ButtonSelected.get()};
    for (int i = 0; i < 3; ++i) {
        if (buttons[i]) buttons[i]->interactable = pressable[i];
        if (markers[i]) markers[i]->SetActive(marked[i]);
    }
}
void UIManager::ChooseOption(int optionId) {
    Record("ChooseOption", std::to_string(optionId));
    if (GameManager* gm = _gameManager.get()) gm->ChooseOption(optionId);
}
void UIManager::ChangeCharacterHealthBar(float fillAmount) {
    char fill[24];
    std::snprintf(fill, sizeof fill, "%g", fillAmount);
    Record("ChangeCharacterHealthBar", fill);
    characterHealthFill = fillAmount;
}
void UIManager::ActivateDamageIndicatorButton(bool on) {
    Record("ActivateDamageIndicatorButton", on ? "true" : "false");
}
void UIManager::BlackAnim(const std::string& name) {
    Record("BlackAnim", name);
}

} // namespace game
