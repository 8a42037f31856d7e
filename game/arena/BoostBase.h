#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeIdentity.h"

namespace game {

namespace BombArena {
class Contestant;
class Player;
class Rival;
} // namespace BombArena

// A boost lying in the arena; what touches it decides what it does. One on the rival's court
// becomes the rival's target.
class BoostBase : public engine::Component {
public:
    engine::Ref<BombArena::Player> player;
    engine::Ref<BombArena::Rival> rival;
    int soundId = 0; // the sound effect it makes when used; 0 none

    void Start() override { Setup(); }
    void OnTriggerEnter(engine::Collider& other) override;

    static void Reflect(engine::TypeBuilder<BoostBase>& t);

protected:
    virtual void Setup();
    virtual void Boost(int layer, engine::GameObject* collidedObject) = 0;
    virtual void Kill();
    // Plays soundId on the level's sound player, once the boost is used.
    void PlayUsedSound();
    // Whether a layer is a contestant's, and that contestant or its opponent (none when not found).
    static bool IsContestantLayer(int layer);
    BombArena::Contestant* ContestantOn(int layer, bool opponent) const;
};

} // namespace game
