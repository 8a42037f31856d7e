#include "game/ui/UIManager.h"

#include <cmath>

#include "game/level/GameManager.h"
#include "game/level/LevelManagerSimple.h"

namespace game {

void UIManager::Reflect(engine::TypeBuilder<UIManager>& t) {
    t.Field("_gameManager", &UIManager::_gameManager)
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
}
void UIManager::SetButtons(bool first, bool second, bool third) {
    calls.push_back(std::string("SetButtons(") + (first ? "1" : "0") + (second ? "1" : "0") +
                    (third ? "1" : "0") + ")");
}
void UIManager::ActivateDamageIndicatorButton(bool on) {
    calls.push_back(std::string("ActivateDamageIndicatorButton(") + (on ? "true" : "false") + ")");
}
void UIManager::BlackAnim(const std::string& name) {
    calls.push_back("BlackAnim(" + name + ")");
}

} // namespace game
