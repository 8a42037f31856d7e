/*
 * Carries a duel's events to the player: a chosen option, the end of the round's animation, a hit
 * taken, gold collected. RPSAnimationPlayed branches on the game manager's winSide, while damage
 * runs from TakeDamage into PlayerSmash once health runs out. The animator, haptics and HUD are
 * looked up at each use, and a missing one just skips its own step.
 */
#include "game/player/ZunoPlayerController.h"

#include "engine/core/Log.h"
#include "game/audio/VibrationController.h"
#include "game/level/GameManager.h"
#include "game/player/PlayerVoice.h"
#include "game/ui/UIManager.h"

namespace game {

using namespace engine;

namespace {
void Trigger(const Ref<Animator>& animator, const char* name) {
    if (Animator* a = animator.get()) a->SetTrigger(name);
}
} // namespace

void ZunoPlayerController::OptionSelected(int optionId) {
    const GameManager* gm = _gameManager.get();
    if (VibrationController* h = Haptics(gm)) h->Vibrate(HapticKind::LightImpact);
    // Option sounds are found by offset: optionId 0 plays Boxer itself and 2 the id two above it,
    // so those SoundId values must stay consecutive and in option order.
    Sound(gm, static_cast<SoundId>(static_cast<int>(SoundId::Boxer) + optionId));
}

void ZunoPlayerController::RPSAnimationPlayed() {
    GameManager* gm = _gameManager.get();
    if (!gm) return;
    switch (gm->winSide) {
    case 0:
        Win();
        break;
    case 1:
        Lose();
        break;
    // With neither side winning, no trigger is set; the choice is offered again instead.
    case 2:
        gm->TryChoosingAgain();
        ReturnToStartPosition();
        break;
    default:
        break;
    }
}

void ZunoPlayerController::Win() {
    Trigger(_ANIMATOR, "WinTrigger");
}
void ZunoPlayerController::Lose() {
    Trigger(_ANIMATOR, "LoseTrigger");
}
void ZunoPlayerController::WinRock() {
    Trigger(_ANIMATOR, "WinRock");
}
void ZunoPlayerController::WinPaper() {
    Trigger(_ANIMATOR, "WinPaper");
}
void ZunoPlayerController::WinHairCut() {
    Trigger(_ANIMATOR, "WinScissors");
}
void ZunoPlayerController::LoseRockUpperCut() {
    Trigger(_ANIMATOR, "LoseRock");
}
void ZunoPlayerController::LosePaperUpperCut() {
    Trigger(_ANIMATOR, "LosePaper");
}

void ZunoPlayerController::Slap() {
    Log::Info("Slapping is ok");
}

// Health counts in hundredths of the bar: 70 less a hit of 30 leaves 40, shown as 0.4. Exactly 0
// already counts as death, and a hit after that runs PlayerSmash again.
void ZunoPlayerController::TakeDamage(int damage) {
    _health -= static_cast<float>(damage);
    if (_health <= 0) PlayerSmash();
    if (UIManager* hud = Hud(_gameManager.get())) hud->ChangeCharacterHealthBar(_health / 100);
}

void ZunoPlayerController::PlayerSmash() {
    const GameManager* gm = _gameManager.get();
    // Read before PlayerDeath(true), so the test at the end sees the state in which this call
    // began.
    const bool wasDead = _death;
    if (VibrationController* h = Haptics(gm)) h->Vibrate(HapticKind::Warning);
    PlayerVoice* voice = Voice(gm);
    if (Animator* a = _ANIMATOR.get(); a && gm) {
        // The opponent picks the death animation; any other selection sets none, but slow motion
        // and death still follow.
        switch (gm->randomOpponentSelection) {
        case 0:
        case 1:
            a->SetFloat("DeathInd", 9);
            a->SetBool("Death", true);
            break;
        case 2:
            a->SetFloat("DefeatedInd", 9);
            a->SetBool("DefeatedHair", true);
            break;
        default:
            break;
        }
    }
    SlowMotion(gm);
    PlayerDeath(true);
    // The cry comes after the death has silenced every other line, so the failure is heard; the
    // dead cry only once.
    if (voice && !wasDead) voice->Cry(VoiceId::SmashAndDrop);
}

void ZunoPlayerController::StartSpeech() {
    if (PlayerVoice* voice = Voice(_gameManager.get())) voice->Speech(VoiceId::StartOfSpeech);
}

void ZunoPlayerController::GoldPuff(Vector3 position) {
    GameManager* gm = _gameManager.get();
    if (!gm || gm->_collectGoldFX.empty()) return;
    const int count = static_cast<int>(gm->_collectGoldFX.size());
    // A reference into the game manager, so the position in the ring outlives this call. With
    // three effects the puffs go 0, 1, 2, 0, and an empty slot is stepped over without a puff.
    int& index = gm->_collectGoldFXIndex;
    if (index < 0 || index >= count) index = 0;
    if (GameObject* puff = gm->_collectGoldFX[static_cast<size_t>(index)].get()) {
        puff->transform().SetPosition(position + Vector3(0, 0.2f, 0));
        puff->SetActive(true);
    }
    index = index + 1 < count ? index + 1 : 0;
}

void ZunoPlayerController::GoldPuffAt(GameObject* spot) {
    if (spot) GoldPuff(spot->transform().position());
}

} // namespace game
