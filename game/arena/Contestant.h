#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeIdentity.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Rigidbody.h"

namespace game {
class GameManager;
class UIManager;
} // namespace game

namespace game::BombArena {

// One of the two arena contestants: health with its crack display, shattering at zero, growing,
// a speed-up and freezing. The first contestant at zero health ends the match.
class Contestant : public engine::Component {
public:
    float freezeTime = 3;
    float scaleLerp = 0.3f;
    float scaleDuration = 5;
    float speedUpTime = 3;
    float startMovementSpeed = 5;
    int _health = 3;
    bool isFreezed = false;
    engine::Ref<engine::GameObject> freezeParticle;
    engine::Ref<engine::Transform> crackRoot;
    std::vector<engine::Ref<engine::GameObject>> cracks1, cracks2, cracks3, cracks4, cracks5;
    float baseMovementSpeed = 0;
    float movementSpeedBoost = 0;
    engine::Ref<engine::Rigidbody> rb;
    int _startHealth = 0;
    engine::Vector3 _startScale = engine::Vector3::one();
    engine::Ref<GameManager> gameManager;

    void Start() override { Setup(); }
    virtual void Setup() { Init(); }
    void Init();

    void TakeDamage();
    void ScaleUp(float scale);
    void SpeedUp(float speedUp);
    virtual void Freeze();
    float MovementSpeed() const { return baseMovementSpeed + movementSpeedBoost; }
    int Health() const { return _health; }

    static void Reflect(engine::TypeBuilder<Contestant>& t);

protected:
    virtual void Thaw();
    virtual void MatchEnd() = 0;
    // Puts this contestant's health, as a share of its starting health, on its bar of the HUD.
    virtual void ShowHealth(UIManager& hud, float share) = 0;
    UIManager* Hud() const;
    // Hands the loser's body to physics: no more steering, it falls where it stands.
    void ReleaseBody();
    bool MatchRunning() const;

private:
    void SetHealth(int value);
    void RefreshHealthBar();
    void ShowCracks(int health);
    void ScaleNormalize();
    void SpeedNormalize();
};

} // namespace game::BombArena
