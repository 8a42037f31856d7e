/*
 * Checks the boosts of the arena: when BoostSpawner places one, what each kind does to the
 * contestant or bomb that touches it, and how it is used up. The fixture writes the prefabs as
 * content files, and most tests place one by hand and call OnTriggerEnter themselves, so that no
 * real contact has to be arranged. BoostSpawner::IsBoosterExist is the shared static flag: it is
 * set while a boost is in play and cleared on use, which lets the spawner place the next.
 */
#include <gtest/gtest.h>

#include "engine/packages/Shatter.h"
#include "engine/physics/BoxCollider.h"
#include "game/arena/FreezeBoost.h"
#include "game/arena/MultiplierBoost.h"
#include "tests/game/arena/ArenaFixture.h"

namespace game::test {

using namespace engine;
using BombArena::BoostSpawner;

namespace {
const char* kBoosts = R"({"name": "Grow", "components": [
        {"type": "BoxCollider", "fields": {"isTrigger": true}}, {"type": "BombArena.SpeedUpBoost", "fields": {"scale": 2}}]})";
const char* kFreeze = R"({"name": "Freeze", "components": [
        {"type": "BoxCollider", "fields": {"isTrigger": true}}, {"type": "BombArena.FreezeBoost", "fields": {"particle": "Ice"}}]})";
// The order of the children matters: Label is 0, Left is 1 and Right is 2, and the gate test finds
// the piece that breaks by these positions. The text field refers to the label by its id.
const char* kGate = R"({"name": "Gate", "components": [
        {"type": "BoxCollider", "fields": {"isTrigger": true, "size": [3, 2, 0.5]}},
        {"type": "BombArena.MultiplierBoost", "fields": {"text": {"ref": "#label"}}}],
    "children": [{"id": "label", "name": "Label", "components": [{"type": "TextLabel3D"}]},
                 {"name": "Left", "components": [{"type": "Shatter", "fields": {"fragmentCount": 2}}]},
                 {"name": "Right", "components": [{"type": "Shatter", "fields": {"fragmentCount": 2}}]}]})";
} // namespace

struct BoostFixture : ArenaFixture {
    BoostFixture() {
        tw.WriteContent("Resources/Grow.json", kBoosts);
        tw.WriteContent("Resources/Freeze.json", kFreeze);
        tw.WriteContent("Resources/Gate.json", kGate);
    }
    // The frame stepped after the move lets the boost start at its final place before a test
    // touches it.
    GameObject* Place(const std::string& name, Vector3 at) {
        GameObject* o = tw.Instantiate(name);
        o->transform().SetPosition(at);
        tw.Step();
        return o;
    }
    Collider& ColliderOf(Component& c) { return *c.GetComponent<Collider>(); }
};

TEST_F(BoostFixture, OneBoostAtATimeOnceTheLastIsUsedAndItsWaitHasPassed) {
    // Equal minimum and maximum make the random wait exactly 1 s. Either prefab may be drawn, so
    // the checks below cover both.
    StartArena(R"(, {"name": "Boosts", "components": [{"type": "BombArena.BoostSpawner", "fields": {
        "minSpawnCountdown": 1, "maxSpawnCountdown": 1, "randomXPositions": [-2, 2], "boostPrefabs": ["Grow", "Gate"]}}]})");
    auto* boosts = tw.Find<BoostSpawner>();
    EXPECT_TRUE(BoostSpawner::IsBoosterExist) << "the first boost is placed on the first frame";
    ASSERT_EQ(boosts->transform().childCount(), 1);
    // Two seconds are twice the wait, so only the flag can be holding back a second boost.
    tw.StepSeconds(2);
    EXPECT_EQ(boosts->transform().childCount(), 1) << "none while one is in play";
    Transform* boost = boosts->transform().GetChild(0);
    Vector3 p = boost->position();
    // A gate stands on the middle line at one of the two listed x positions. The other boost
    // floats at height 1 and keeps at least 1.5 away from that line.
    if (boost->gameObject().name == "Gate")
        EXPECT_TRUE(p.z == 0 && (p.x == -2 || p.x == 2));
    else
        EXPECT_TRUE(p.y == 1 && std::abs(p.z) >= 1.5f && std::abs(p.z) <= 13);
    // Clearing the flag stands for using the boost. The first object is still there, so the count
    // of children rises to 2.
    BoostSpawner::IsBoosterExist = false;
    tw.Step();
    EXPECT_EQ(boosts->transform().childCount(), 2) << "the wait had passed: placed on the next frame";
}

TEST_F(BoostFixture, AFreezeBoostFreezesTheOpponentOfWhoTakesItAndIsUsedUpInAnyState) {
    GameObject* boost = nullptr;
    StartArena();
    boost = Place("Freeze", {2, 1, -4});
    boost->GetComponent<BoostBase>()->OnTriggerEnter(ColliderOf(*player));
    EXPECT_TRUE(rival->isFreezed);
    EXPECT_FALSE(player->isFreezed);
    ASSERT_EQ(Named("Ice"), 1 + 2) << "the effect, besides the contestants' own ice";
    EXPECT_FALSE(BoostSpawner::IsBoosterExist);
    // Destruction takes effect with the frame, so the object is looked for only after a step.
    tw.Step();
    EXPECT_EQ(Named("Freeze"), 0);

    StartArena();
    // Outside a running match the two sides differ: the rival ignores a freeze while the player
    // takes it, yet the boost is spent in both cases.
    gm->SetGameState(GameType::GameState::PREPARE);
    boost = Place("Freeze", {2, 1, -4});
    boost->GetComponent<BoostBase>()->OnTriggerEnter(ColliderOf(*player));
    EXPECT_FALSE(rival->isFreezed) << "the rival is not frozen while the match is not running";
    tw.Step();
    EXPECT_EQ(Named("Freeze"), 0) << "still used up";
    boost = Place("Freeze", {2, 1, 4});
    boost->GetComponent<BoostBase>()->OnTriggerEnter(ColliderOf(*rival));
    EXPECT_TRUE(player->isFreezed);
}

TEST_F(BoostFixture, AGrowBoostEnlargesWhoTakesItForAWhile) {
    StartArena();
    // Short times keep the test quick: 0.4 s after the touch the player is at full size, and at 1
    // s in total it has shrunk back.
    player->scaleLerp = 0.2f;
    player->scaleDuration = 0.5f;
    GameObject* boost = Place("Grow", {2, 1, -4});
    boost->GetComponent<BoostBase>()->OnTriggerEnter(ColliderOf(*player));
    tw.StepSeconds(0.4);
    EXPECT_FLOAT_EQ(player->transform().localScale().x, 2);
    EXPECT_EQ(rival->transform().localScale().x, 1);
    tw.StepSeconds(0.6);
    EXPECT_FLOAT_EQ(player->transform().localScale().x, 1) << "back to its start size";
}

TEST_F(BoostFixture, AGateMakesOneExtraBombForTheFirstBombThroughAndBreaks) {
    StartArena();
    GameObject* gate = Place("Gate", {2, 0, 0});
    auto* boost = gate->GetComponent<BombArena::MultiplierBoost>();
    EXPECT_EQ(boost->text->text, "X2");
    EXPECT_EQ(rival->BoostTransform.get(), nullptr) << "the gate is nobody's target";
    BombArena::Bomb* through = DropBomb({2, 0.5f, -3});
    through->rb->SetVelocity({0, 0, 4});
    // The gate was placed without the spawner, so the flag is raised by hand. Otherwise the check
    // that the touch clears it would prove nothing.
    BoostSpawner::IsBoosterExist = true;
    boost->OnTriggerEnter(*through->sphereCollider);
    // The second touch must not multiply again: one bomb plus one extra makes 2.
    boost->OnTriggerEnter(*through->sphereCollider);
    EXPECT_EQ(BombSpawner::CurrentBombCount, 2) << "one extra bomb, however many times it is touched";
    EXPECT_EQ(BombSpawner::Bombs.size(), 2u);
    EXPECT_FALSE(gate->GetComponent<BoxCollider>()->enabled());
    EXPECT_FALSE(boost->text->gameObject().activeSelf());
    // The bomb came from the player's side: the second-to-last piece breaks.
    EXPECT_TRUE(gate->transform().GetChild(1)->gameObject().GetComponent<Shatter>()->exploded());
    EXPECT_FALSE(gate->transform().GetChild(2)->gameObject().GetComponent<Shatter>()->exploded());
    EXPECT_FALSE(BoostSpawner::IsBoosterExist);
    tw.Step();
    // Unlike the freeze boost, which is gone after a frame, the gate remains with its collider off
    // and its label hidden.
    EXPECT_EQ(Named("Gate"), 1) << "the broken gate stays";
}

} // namespace game::test
