/*
 * Turns the distance between the dancers into a score by means of two countdowns. Init has to come
 * first: it finds the partners, fills the meter and works out the distance limit. During play,
 * Update compares the dancers with that limit and lets a step through once the unit countdown has
 * run out, and for a drain the grace countdown too. The step goes through the setter, so the heart
 * follows, and then the unit countdown is reloaded.
 */
#include "game/dance/Relationship.h"

#include "engine/reflect/TypeBuilder.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/dance/SwipeController.h"
#include "game/level/GameManager.h"

namespace game::Dancer {

using namespace engine;

void Relationship::Reflect(TypeBuilder<Relationship>& t) {
    t.Field("heartImage", &Relationship::heartImage)
        .Field("maxRelationshipScore", &Relationship::maxRelationshipScore)
        .Field("turnOffDistance", &Relationship::turnOffDistance)
        .Field("relationshipReduceAmount", &Relationship::relationshipReduceAmount)
        .Field("relationshipIncreaseAmount", &Relationship::relationshipIncreaseAmount)
        .Field("reduceTimerTriggerLimit", &Relationship::reduceTimerTriggerLimit)
        .Field("unitTimerLimit", &Relationship::unitTimerLimit)
        .Field("_reduceTimerTrigger", &Relationship::_reduceTimerTrigger)
        .Field("_startDistance", &Relationship::_startDistance)
        .Field("_unitTimer", &Relationship::_unitTimer)
        .Field("_swipeController", &Relationship::_swipeController)
        .Field("_currentRelationshipScore", &Relationship::_currentRelationshipScore)
        .Field("_gameManager", &Relationship::_gameManager)
        .Field("togetherSoundId", &Relationship::togetherSoundId)
        .Field("apartSoundId", &Relationship::apartSoundId)
        .Field("fillSoundId", &Relationship::fillSoundId)
        .Field("lowSoundId", &Relationship::lowSoundId)
        .Field("lowScore", &Relationship::lowScore)
        .Method("UnitTimerReset", &Relationship::UnitTimerReset);
}

void Relationship::SetCurrentRelationshipScore(float value) {
    _currentRelationshipScore = std::min(value, maxRelationshipScore);
    // The fill is measured against 100, not against the maximum: with a maximum of 80 a full meter
    // shows 0.8.
    if (Image* heart = heartImage.get()) heart->SetFillAmount(_currentRelationshipScore * 0.01f);
}

void Relationship::Start() {
    Init();
}

void Relationship::Init() {
    _swipeController = FindObjectOfType<ZunoInput::SwipeController>();
    // An object named "Heart" takes precedence over the image set in the field, which stays only
    // if there is no such object.
    if (GameObject* heart = GameObject::Find("Heart")) heartImage = heart->GetComponent<Image>();
    _gameManager = FindObjectOfType<GameManager>();
    if (!_swipeController)
        Log::Warning("Relationship on '" + gameObject().name +
                     "' finds no swipe controller to measure the dancers by; the meter stands still");
    SetCurrentRelationshipScore(maxRelationshipScore);
    _startDistance = _swipeController ? _swipeController->GetDancerDistance() : 0;
    _unitTimer = unitTimerLimit;
    // The field comes in as an allowance and becomes a limit: dancers starting 2 apart with an
    // allowance of 1.5 count as apart beyond 3.5. Each run of Init adds the starting distance, so
    // the field must hold the plain allowance beforehand.
    turnOffDistance = _startDistance + turnOffDistance;
    _reduceTimerTrigger = reduceTimerTriggerLimit;
    wasApart_ = _startDistance > turnOffDistance;
}

void Relationship::PlayEffect(int id) {
    if (GameManager* gm = _gameManager.get()) gm->PlaySFX(id);
}

void Relationship::UnitTimerReset() {
    // A countdown still running is left alone. One that has run out starts again from the full
    // limit, dropping the time it ran below zero.
    if (_unitTimer <= 0) _unitTimer = unitTimerLimit;
}

void Relationship::Update() {
    const GameManager* gm = _gameManager.get();
    const ZunoInput::SwipeController* swipe = _swipeController.get();
    // Leaving before the timers are touched makes both countdowns stand still outside play.
    if (!gm || !swipe || gm->GameState() != GameType::GameState::GAME) return;
    const float dt = Time::deltaTime();
    _unitTimer -= dt;
    const float before = _currentRelationshipScore;
    float score = before;
    const bool apart = swipe->GetDancerDistance() > turnOffDistance;
    if (apart != wasApart_) PlayEffect(apart ? apartSoundId : togetherSoundId);
    wasApart_ = apart;
    if (apart) {
        _reduceTimerTrigger -= dt;
        // Both countdowns must have run out. With a grace of 1 s and a unit of 0.5 s, the first
        // drain comes about 1 s after the dancers part and the next ones every 0.5 s while they
        // stay apart.
        if (!CheckReduceTriggerTimer() || !CheckTimer()) return;
        score -= static_cast<float>(relationshipReduceAmount);
    } else {
        // Any frame together restores the whole grace time, so short partings don't add up.
        _reduceTimerTrigger = reduceTimerTriggerLimit;
        if (score >= maxRelationshipScore || !CheckTimer()) return;
        score += static_cast<float>(relationshipIncreaseAmount);
    }
    SetCurrentRelationshipScore(score);
    // Compares the stored score, which the maximum may have cut: 95 plus 10 under a maximum of 100
    // is a rise to 100 and still sounds.
    if (_currentRelationshipScore > before)
        PlayEffect(fillSoundId);
    else if (_currentRelationshipScore < before && _currentRelationshipScore <= lowScore)
        PlayEffect(lowSoundId);
    // Reloaded only after a step: while nothing changes the timer runs on below zero, so the next
    // change comes on the first frame it is allowed.
    UnitTimerReset();
}

} // namespace game::Dancer
