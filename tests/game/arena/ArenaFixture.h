/*
 * Builds a small arena match from JSON, so that arena tests can choose health, fuse times and
 * extra parts without the shipped content. The constructor writes the level and the prefabs, and a
 * test may call WriteBomb again to change the fuse before bombs are created. StartArena then
 * starts the level, loads the floor, the court, the spawner and both contestants into it, and
 * fills the pointers at the end of the struct. DropBomb works through the spawner pointer, so it
 * needs StartArena first.
 */
#pragma once

#include <string>

#include "engine/core/World.h"
#include "game/arena/Bomb.h"
#include "game/arena/BombSpawner.h"
#include "game/arena/BoostSpawner.h"
#include "game/arena/Player.h"
#include "game/arena/Rival.h"
#include "tests/game/GameFixture.h"

namespace game::test {

// An arena level: a one-stage level without a countdown, the floor and walls on the boundary
// layer, the rival's court as a navigation mesh, both contestants with five crack groups of two
// pieces and a shatter body, and a bomb template whose fuse the test chooses.
struct ArenaFixture : GameFixture {
    ArenaFixture() {
        WriteLevel(4, 1, 0, false);
        // Equal bounds leave the fuse no spread, so the countdown is 8 unless a test writes
        // another bomb.
        WriteBomb(8, 8);
        tw.WriteContent("Resources/Boom.json", R"({"name": "Boom"})");
        tw.WriteContent("Resources/Bump.json", R"({"name": "Bump"})");
        tw.WriteContent("Resources/Ice.json", R"({"name": "Ice"})");
    }

    // The flash value sets both the scale-up and the scale-down time. The refs name the bomb
    // object, which has two sphere colliders: the solid one of radius 0.5 comes first, then the
    // trigger of radius 1.5.
    void WriteBomb(float fuseMin, float fuseMax, float flash = 0.25f) {
        tw.WriteContent("Resources/Bomb.json", R"({"name": "Bomb", "id": "bomb", "layer": 19, "components": [
            {"type": "Rigidbody", "fields": {"mass": 1}},
            {"type": "SphereCollider", "fields": {"radius": 0.5}},
            {"type": "SphereCollider", "fields": {"radius": 1.5, "isTrigger": true}},
            {"type": "MeshRenderer"},
            {"type": "BombArena.Bomb", "fields": {"scaleUpMaxSize": 1, "explosionCountdownMin": )" +
                                                   std::to_string(fuseMin) +
                                                   R"(, "explosionCountdownMax": )" +
                                                   std::to_string(fuseMax) + R"(,
                "scaleUpDuration": )" + std::to_string(flash) +
                                                   R"(, "scaleDownDuration": )" + std::to_string(flash) + R"(,
                "explosionParticlePrefabs": ["Boom"],
                "rb": {"ref": "#bomb"}, "sphereCollider": {"ref": "#bomb"}, "meshRenderer": {"ref": "#bomb"}}},
            {"type": "BombArena.BombCollisionDetection", "fields": {"playerForce": 10, "rivalForce": 10,
                "wallBumpParticlePrefab": "Bump"}}]})");
    }

    // Ids are built from the name, as in RivalIce, RivalBody and RivalCracks, so two contestants
    // can be loaded together without a clash. The extra and extraChildren texts are pasted in
    // front of further list entries, so text that is not empty must end with a comma.
    static std::string ContestantJson(const std::string& type, const std::string& name, int layer, int health,
                                      float z, const std::string& extra = "",
                                      const std::string& extraChildren = "") {
        std::string groups;
        // Each group ends with a comma because the Shatter object follows the fifth, which makes
        // it the sixth and last child.
        for (int g = 1; g <= 5; ++g)
            groups += R"({"name": "Cracks)" + std::to_string(g) +
                      R"(", "children": [{"name": "Piece"}, {"name": "Piece"}]}, )";
        return R"({"name": ")" + name + R"(", "layer": )" + std::to_string(layer) +
               R"(, "transform": {"position": [0, 0.5, )" + std::to_string(z) + R"(]}, "components": [
            {"type": "Rigidbody", "fields": {"isKinematic": true, "useGravity": false}},
            {"type": "BoxCollider", "fields": {"size": [1, 1, 1]}},)" +
               extra + R"(
            {"type": ")" +
               type + R"(", "fields": {"_health": )" + std::to_string(health) +
               R"(, "freezeTime": 1, "startMovementSpeed": 4,
                "crackRoot": {"ref": "#)" +
               name + R"(Cracks"}, "freezeParticle": {"ref": "#)" + name + R"(Ice"}}}],
          "children": [
            {"id": ")" +
               name + R"(Ice", "name": "Ice", "active": false},)" + extraChildren + R"(
            {"id": ")" +
               name +
               R"(Body", "name": "Body"},
            {"id": ")" +
               name + R"(Cracks", "name": "Cracks", "children": [)" + groups +
               R"({"name": "Shatter", "components": [{"type": "Shatter", "fields": {"body": {"ref": "#)" +
               name + R"(Body"}, "fragmentCount": 2}}]}]}]})";
    }

    // The arena as the level scene adds it; the contestants stand 6 units from the centre line.
    void StartArena(const std::string& more = "", int playerHealth = 3, int rivalHealth = 3,
                    const std::string& playerExtra = "", const std::string& playerChildren = "") {
        // The level has to run before the arena objects are loaded into it. The function returns
        // void because gtest's fatal assertions require that; a failed one leaves this function
        // but not the calling test.
        gm = StartLevel();
        ASSERT_NE(gm, nullptr);
        // The floor's top is at y = 0, so a contestant one unit high at y = 0.5 stands on it. The
        // court's box reaches from z = 1 to z = 14, which holds the rival's start at 6 and ends
        // short of the centre line. The more text follows the rival directly, so it must begin
        // with a comma.
        std::string objects =
            R"({"name": "Floor", "layer": 11, "transform": {"position": [0, -0.5, 0]},
                "components": [{"type": "BoxCollider", "fields": {"size": [14, 1, 30]}}]},
               {"name": "RivalCourt", "transform": {"position": [0, 0, 7.5]}, "components": [{"type": "NavMeshSurface",
                "fields": {"boxes": [{"center": [0, -0.5, 0], "size": [12, 1, 13]}]}}]},
               {"name": "Spawner", "components": [{"type": "BombSpawner", "fields": {"bombPrefab": "Bomb", "spawnedBombLimit": 0}}]},)" +
            ContestantJson("BombArena.Player", "Player", 8, playerHealth, -6, playerExtra, playerChildren) +
            "," +
            ContestantJson("BombArena.Rival", "Rival", 17, rivalHealth, 6,
                           R"({"type": "NavMeshAgent", "fields": {"speed": 4, "baseOffset": 0.5}},)") +
            more;
        ASSERT_TRUE(tw.LoadJson(R"({"objects": [)" + objects + "]}")) << tw.log().Text();
        // One frame lets the loaded components start before they are looked up.
        tw.Step();
        player = tw.Find<BombArena::Player>();
        rival = tw.Find<BombArena::Rival>();
        spawner = tw.Find<BombSpawner>();
        ASSERT_TRUE(player && rival && spawner);
    }

    // A bomb of the spawner at a local position, started.
    BombArena::Bomb* DropBomb(engine::Vector3 at) {
        // Null when the spawner gives no bomb, so a caller can check for that. The position is set
        // before the step, so the bomb starts at the right place, and each drop moves the whole
        // world on by one frame.
        engine::GameObject* o = spawner->CreateBomb();
        if (!o) return nullptr;
        o->transform().SetLocalPosition(at);
        tw.Step();
        return o->GetComponent<BombArena::Bomb>();
    }

    // Counts exact names and leaves out objects already marked for destruction, which can still be
    // in the world's list.
    int Named(const std::string& name) {
        int n = 0;
        for (const auto& o : tw.world().objects())
            if (o->name == name && !o->destroyRequested()) ++n;
        return n;
    }

    // These pointers are null until StartArena has filled them. The world owns the objects, so the
    // pointers must not be used after a scene change has removed them.
    GameManager* gm = nullptr;
    BombArena::Player* player = nullptr;
    BombArena::Rival* rival = nullptr;
    BombSpawner* spawner = nullptr;
};

} // namespace game::test
