/*
 * Checks that a Shatter component replaces its object with flying pieces, after a delay or at
 * once. The fixture builds a red body whose pieces are followed over several frames, while the
 * table test builds its own world and object for each row. After a blast the body is hidden or
 * destroyed, and the pieces stay until their lifetime, if one is set, runs out.
 */
#include <gtest/gtest.h>

#include "engine/packages/Shatter.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/testing/TestWorld.h"

using namespace engine;

namespace {

struct ShatterFixture : ::testing::Test {
    // Steps of 0.125 s are exact in binary, so a delay of 0.5 s ends on the fourth step.
    test::TestWorld tw{0.125};
    GameObject* body = GameObject::Create("Contestant");
    Shatter* shatter = body->AddComponent<Shatter>();
    ShatterFixture() {
        body->transform().SetPosition({0, 2, 0});
        body->AddComponent<MeshRenderer>()->SetSharedMaterial(Material::Create("Skin", Color::red()));
        // Differs from the 8 pieces that the other test gets without setting a count, so a setting
        // that was ignored would show.
        shatter->fragmentCount = 6;
    }
    // Leaves out height, so falling does not count as flying apart.
    static float Flat(Vector3 v) { return std::sqrt(v.x * v.x + v.z * v.z); }
};

TEST_F(ShatterFixture, ExplodesAfterItsDelayIntoPiecesThatFlyApart) {
    shatter->Explode(0.5f);
    // If this call took effect, the body would burst at once and the check after three steps
    // (0.375 s) would fail.
    shatter->Explode(0); // already waiting: no second blast
    tw.Step(3);
    EXPECT_FALSE(shatter->exploded());
    EXPECT_TRUE(body->activeSelf());
    tw.Step();
    ASSERT_TRUE(shatter->exploded());
    EXPECT_FALSE(body->activeSelf());
    ASSERT_EQ(shatter->fragments().size(), 6u);
    std::vector<float> start;
    for (const auto& f : shatter->fragments()) {
        ASSERT_TRUE(f);
        EXPECT_TRUE(f->GetComponent<Rigidbody>());
        EXPECT_EQ(f->GetComponent<MeshRenderer>()->sharedMaterial()->color, Color::red());
        // Distances are taken in the frame of the blast, as the baseline for the check half a
        // second later.
        start.push_back(Flat(f->transform().position()));
    }
    tw.Step(4);
    for (size_t i = 0; i < start.size(); ++i) {
        const auto& f = shatter->fragments()[i];
        EXPECT_GT(Flat(f->transform().position()), start[i] + 0.2f) << i;
        // A positive dot product means the piece is still moving away from the body's position at
        // (0, 2, 0).
        EXPECT_GT(Vector3::Dot(f->GetComponent<Rigidbody>()->velocity(),
                               f->transform().position() - Vector3{0, 2, 0}),
                  0)
            << i;
    }
    EXPECT_EQ(tw.log().Count(LogLevel::Error), 0) << tw.log().Text();
}

TEST_F(ShatterFixture, ImmediateDestroyingAndTemplatePieces) {
    struct Case {
        const char* name;
        bool destroyBody;
        const char* tpl;
        float lifetime;
    } cases[] = {{"at once, hidden", false, "", 0},
                 {"destroyed", true, "", 0},
                 {"from a template, short-lived", false, "Shard", 0.25f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TestWorld w{0.125};
        w.WriteContent("Resources/Shard.json",
                       R"({"name": "Shard", "components": [{"type": "SphereCollider"}]})");
        auto* go = GameObject::Create("Gate");
        auto* s = go->AddComponent<Shatter>();
        s->destroyBody = c.destroyBody;
        s->fragmentTemplate = c.tpl;
        s->fragmentLifetime = c.lifetime;
        // The Ref reads as null once the object is destroyed, where the raw pointer would dangle.
        Ref<GameObject> ref(go);
        s->Explode(0);
        EXPECT_TRUE(s->exploded()); // inside the call
        // A copy, because destroying the body takes the Shatter component and its list along.
        const std::vector<Ref<GameObject>> pieces = s->fragments();
        ASSERT_EQ(pieces.size(), 8u);
        if (*c.tpl) {
            EXPECT_EQ(pieces[0]->name, "Shard");
        }
        // The blast happens inside the call, but the body's destruction is checked only after a
        // frame.
        w.Step();
        EXPECT_EQ(ref == nullptr, c.destroyBody);
        // Three steps make 0.375 s, past the 0.25 s lifetime. A lifetime of 0 means the pieces
        // stay.
        w.Step(2);
        int alive = 0;
        for (const auto& f : pieces) alive += f ? 1 : 0;
        EXPECT_EQ(alive, c.lifetime > 0 ? 0 : 8);
        EXPECT_EQ(w.log().Count(LogLevel::Error), 0) << w.log().Text();
    }
}

} // namespace
