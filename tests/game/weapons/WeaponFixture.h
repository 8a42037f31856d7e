/*
 * Builds a small world in which a configured weapon can be fired and its effects observed.
 * Construction registers the game types, writes the effect templates, then creates the gun and
 * fills in the weapon, so a test only has to place boxes and fire. The query helpers search the
 * world afresh on each call and skip objects whose destruction has been requested.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/testing/TestWorld.h"
#include "game/GameTypes.h"
#include "game/weapons/TweEnemyStatConrol.h"
#include "game/weapons/TweProjectileControl.h"
#include "game/weapons/TweWeapon.h"

namespace game::test {

// A gun at the origin looking along +z, a weapon of its own, and helpers to put boxes in its way.
// The effect templates are empty objects named after themselves, so that counting them tells
// which effects played.
struct WeaponRange {
    // Declared first so that it exists before the constructor body creates objects, and is
    // destroyed after the weapon member.
    engine::test::TestWorld tw{0.02};
    std::shared_ptr<TweWeapon> weapon = std::make_shared<TweWeapon>();
    engine::GameObject* gun = nullptr;

    WeaponRange() {
        RegisterGameTypes();
        // These names must match the particle strings set below: "Flash" becomes
        // Resources/Flash.json holding {"name": "Flash"}.
        for (const char* name : {"Flash", "Hurt", "Shatter", "Spark", "Puff"})
            tw.WriteContent(std::string("Resources/") + name + ".json",
                            std::string(R"({"name": ")") + name + R"("})");
        gun = engine::GameObject::Create("Gun");
        weapon->fireParticle = "Flash";
        weapon->damageParticle = "Hurt";
        weapon->breakParticle = "Shatter";
        weapon->bounceParticle = "Spark";
        weapon->fizzleParticle = "Puff";
        weapon->damageTags = {"Enemy"};
        weapon->hitboxRadius = 0.1f;
        weapon->initalForwardSpeed = 50;
        weapon->lifetime = 2;
    }

    // The default size is broad in x and y but thin along z, the gun's line of sight.
    engine::GameObject* Wall(const std::string& name, const std::string& tag, engine::Vector3 at,
                             engine::Vector3 size = {4, 4, 0.2f}) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->tag = tag;
        go->transform().SetPosition(at);
        go->AddComponent<engine::BoxCollider>()->size = size;
        return go;
    }
    // Uses the "Enemy" tag listed in damageTags; hp is written after the component is added,
    // replacing its initial value.
    TweEnemyStatConrol* Target(const std::string& name, engine::Vector3 at, float hp,
                               engine::Vector3 size = {1, 1, 1}) {
        auto* stats = Wall(name, "Enemy", at, size)->AddComponent<TweEnemyStatConrol>();
        stats->enemyHP = hp;
        return stats;
    }
    // Live projectiles of the weapon, in flight or fading.
    std::vector<TweProjectileControl*> Projectiles() const {
        std::vector<TweProjectileControl*> out;
        for (auto* p : engine::FindObjectsOfType<TweProjectileControl>())
            if (!p->gameObject().destroyRequested()) out.push_back(p);
        return out;
    }
    // With one projectile in flight and one fading, this returns one where Projectiles returns
    // two.
    std::vector<TweProjectileControl*> Flying() const {
        std::vector<TweProjectileControl*> out;
        for (auto* p : Projectiles())
            if (p->alive) out.push_back(p);
        return out;
    }
    // Matches exact names, so a box named "Spark" would be counted as an effect.
    int Count(const std::string& name) const {
        int n = 0;
        for (auto* t : engine::FindObjectsOfType<engine::Transform>())
            if (t->gameObject().name == name && !t->gameObject().destroyRequested()) ++n;
        return n;
    }
    float Fire() { return weapon->FireWeapon(gun->transform()); }
};

// GoogleTest constructs a new fixture for each test, so no world or weapon settings carry over
// through these members.
struct WeaponFixture : ::testing::Test, WeaponRange {};

} // namespace game::test
