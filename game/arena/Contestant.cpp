/*
 * Keeps the health, size, speed and frozen state that the arena's contestants share, and leaves to
 * derived classes what losing means and which HUD bar is theirs. A hit goes from TakeDamage
 * through SetHealth, which updates the bar and at zero calls MatchEnd, and then on to the cracks
 * or the shattering. Growing, speeding up and freezing change the state at once and schedule their
 * own undoing with Invoke. Init has to run first, since the starting values it records are what
 * the bar, the cracks and the shrinking back are measured against.
 */
#include "game/arena/Contestant.h"

#include "engine/reflect/TypeBuilder.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/packages/Shatter.h"
#include "engine/packages/Tween.h"
#include "game/level/GameManager.h"
#include "game/ui/UIManager.h"

namespace game::BombArena {

using namespace engine;

// The method names here match the strings passed to Invoke below, so rename both together. Thaw is
// virtual, so a call through its pointer runs a derived override such as Rival's.
void Contestant::Reflect(TypeBuilder<Contestant>& t) {
    t.Field("freezeTime", &Contestant::freezeTime)
        .Field("scaleLerp", &Contestant::scaleLerp)
        .Field("scaleDuration", &Contestant::scaleDuration)
        .Field("speedUpTime", &Contestant::speedUpTime)
        .Field("startMovementSpeed", &Contestant::startMovementSpeed)
        .Field("_health", &Contestant::_health)
        .Field("isFreezed", &Contestant::isFreezed)
        .Field("freezeParticle", &Contestant::freezeParticle)
        .Field("crackRoot", &Contestant::crackRoot)
        .Field("baseMovementSpeed", &Contestant::baseMovementSpeed)
        .Field("movementSpeedBoost", &Contestant::movementSpeedBoost)
        .Method("TakeDamage", &Contestant::TakeDamage)
        .Method("ScaleUp", &Contestant::ScaleUp)
        .Method("ScaleNormalize", &Contestant::ScaleNormalize)
        .Method("SpeedUp", &Contestant::SpeedUp)
        .Method("SpeedNormalize", &Contestant::SpeedNormalize)
        .Method("Freeze", &Contestant::Freeze)
        .Method("Thaw", &Contestant::Thaw);
}

// Records health and scale before anything changes them. This must come before RefreshHealthBar,
// which divides by _startHealth.
void Contestant::Init() {
    rb = GetComponent<Rigidbody>();
    gameManager = FindObjectOfType<GameManager>();
    baseMovementSpeed = startMovementSpeed;
    _startHealth = _health;
    _startScale = transform().localScale();
    // The first five children of crackRoot fill cracks1 to cracks5 in order, so the order of the
    // children in the scene matters. A null group leaves its list empty.
    std::vector<Ref<GameObject>>* groups[] = {&cracks1, &cracks2, &cracks3, &cracks4, &cracks5};
    Transform* root = crackRoot.get();
    for (int g = 0; g < 5; ++g) {
        groups[g]->clear();
        Transform* group = root ? root->GetChild(g) : nullptr;
        if (!group) continue;
        for (Transform* piece : group->children()) groups[g]->emplace_back(&piece->gameObject());
    }
    // The HUD outlives its levels: a duel before may have left the bars low.
    RefreshHealthBar();
}

UIManager* Contestant::Hud() const {
    const GameManager* gm = gameManager.get();
    return PartnerOf(gm, &GameManager::_gameUIManager);
}

void Contestant::RefreshHealthBar() {
    // With 2 of 3 health left the share is about 0.67. Health below zero counts as 0, and a
    // starting health of 0 is skipped to avoid dividing by it.
    if (UIManager* hud = Hud(); hud && _startHealth > 0)
        ShowHealth(*hud, static_cast<float>(std::max(_health, 0)) / static_cast<float>(_startHealth));
}

bool Contestant::MatchRunning() const {
    const GameManager* gm = gameManager.get();
    return gm && gm->GameState() == GameType::GameState::GAME;
}

// The sound comes before MatchEnd because the derived classes change the game state there, and
// MatchRunning is tested against that state.
void Contestant::SetHealth(int value) {
    _health = value;
    RefreshHealthBar();
    if (_health > 0) return;
    // The match's end is heard, won or lost, as a duel's is.
    if (GameManager* gm = gameManager.get(); gm && MatchRunning()) gm->PlaySFX(SoundId::LevelEndAndFall);
    MatchEnd();
}

void Contestant::TakeDamage() {
    SetHealth(_health - 1);
    ShowCracks(_health);
    // Shattering needs exactly zero, so a later hit that takes health to -1 does not set it off
    // again. The Shatter is looked for on the last child of crackRoot.
    if (_health != 0) return;
    Transform* root = crackRoot.get();
    Transform* last = root && root->childCount() > 0 ? root->GetChild(root->childCount() - 1) : nullptr;
    if (Shatter* shatter = last ? last->gameObject().GetComponent<Shatter>() : nullptr) shatter->Explode(0);
}

void Contestant::ShowCracks(int health) {
    // Only bodies that start with 3 to 5 health have cracks to show; the fifth group never shows.
    if (_startHealth < 3 || _startHealth > 5 || health < 1 || health > _startHealth - 1) return;
    const std::vector<Ref<GameObject>>* groups[] = {&cracks1, &cracks2, &cracks3, &cracks4};
    // Starting from 3, health 2 gives index 0 (cracks1) and health 1 gives index 1 (cracks2).
    // Starting from 5, health 1 gives index 3, the last one in the array.
    for (const Ref<GameObject>& piece : *groups[_startHealth - health - 1]) {
        if (GameObject* p = piece.get()) {
            Vector3 s = p->transform().localScale();
            p->transform().SetLocalScale({0.98f, s.y, 0.98f});
        }
    }
}

void Contestant::ScaleUp(float scale) {
    // The wait of scaleDuration begins when the growing is complete, not when the boost is
    // touched.
    TweenScale(transform(), scale, scaleLerp).OnComplete([this] { Invoke("ScaleNormalize", scaleDuration); });
}

void Contestant::ScaleNormalize() {
    TweenScale(transform(), _startScale, scaleLerp);
}

void Contestant::SpeedUp(float speedUp) {
    // The boost is added to the base speed, so 5 with a boost of 2 moves at 7. A second call
    // replaces the boost instead of adding to it.
    movementSpeedBoost = speedUp;
    Invoke("SpeedNormalize", speedUpTime);
}

void Contestant::SpeedNormalize() {
    movementSpeedBoost = 0;
}

// Both parts of the speed go to zero, so MovementSpeed() returns 0 until Thaw restores the base
// from startMovementSpeed.
void Contestant::Freeze() {
    isFreezed = true;
    baseMovementSpeed = 0;
    movementSpeedBoost = 0;
    if (GameObject* ice = freezeParticle.get()) ice->SetActive(true);
    Invoke("Thaw", freezeTime);
}

void Contestant::Thaw() {
    isFreezed = false;
    baseMovementSpeed = startMovementSpeed;
    // A speed-up from before the freeze does not come back.
    movementSpeedBoost = 0;
    if (GameObject* ice = freezeParticle.get()) ice->SetActive(false);
}

void Contestant::ReleaseBody() {
    if (NavMeshAgent* agent = GetComponent<NavMeshAgent>()) Destroy(agent);
    if (Rigidbody* body = rb.get()) {
        body->isKinematic = false;
        body->useGravity = true;
    }
}

} // namespace game::BombArena
