#pragma once

#include "engine/core/Component.h"
#include "engine/core/TypeIdentity.h"
#include "engine/ui/Image.h"

namespace game {
class GameManager;
namespace ZunoInput {
class SwipeController;
}
} // namespace game

namespace game::Dancer {

// The relationship meter of the dance: it fills, a step per unit of time, while the dancers stay
// within the allowed distance and drains once they have been too far apart for a grace time. The
// heart image shows the score (100 fills it). It sounds as the dancers come together and drift
// apart, with every step it fills, and with every step it drains that leaves it low.
class Relationship : public engine::Component {
public:
    engine::Ref<engine::Image> heartImage;
    float maxRelationshipScore = 0;
    float turnOffDistance = 0;
    int relationshipReduceAmount = 0;
    int relationshipIncreaseAmount = 0;
    float reduceTimerTriggerLimit = 0;
    float unitTimerLimit = 0;
    float _reduceTimerTrigger = 0;
    float _startDistance = 0;
    float _unitTimer = 0;
    engine::Ref<ZunoInput::SwipeController> _swipeController;
    float _currentRelationshipScore = 0;
    engine::Ref<GameManager> _gameManager;
    // Sound-effect ids (0: none).
    int togetherSoundId = 0; // the dancers come back within the allowed distance
    int apartSoundId = 0;    // they drift past it
    int fillSoundId = 0;     // a step up
    int lowSoundId = 0;      // a step down that leaves the score at or under lowScore
    float lowScore = 0;

    float CurrentRelationshipScore() const { return _currentRelationshipScore; }
    // Stores at most the maximum; the heart's fill follows.
    void SetCurrentRelationshipScore(float value);

    void Start() override;
    void Update() override;

    void Init();
    bool CheckTimer() const { return _unitTimer <= 0; }
    bool CheckReduceTriggerTimer() const { return _reduceTimerTrigger <= 0; }
    void UnitTimerReset();

    static void Reflect(engine::TypeBuilder<Relationship>& t);

private:
    void PlayEffect(int id);

    bool wasApart_ = false;
};

} // namespace game::Dancer
