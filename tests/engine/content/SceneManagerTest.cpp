/*
 * Drives scene changes in a TestWorld and checks the frame in which each takes effect. The fixture
 * registers two component types and writes three small scene files; each test loads First, asks
 * SceneManager for another scene, then steps frames and looks for objects by name. Requests made
 * through SceneManager take effect during a step, so results are read only after one.
 */
#include <gtest/gtest.h>

#include "engine/reflect/TypeBuilder.h"
#include "engine/testing/TestWorld.h"

using namespace engine;

namespace {

// Content gives score 1 and the test sets 42, so a survivor rebuilt from its file would show up by
// its value.
struct Keeper : Component {
    int score = 0;
    static void Reflect(TypeBuilder<Keeper>& t) { t.Field("score", &Keeper::score); }
};

struct Loader : Component {
    std::shared_ptr<AsyncOperation> op;
    std::vector<float> progress;
    bool resumed = false;
    Routine Load() {
        op = SceneManager::For(World::Current()).LoadSceneAsync("Second");
        // Set before the routine waits, so the load cannot activate until the test sets this back
        // to true.
        op->allowSceneActivation = false;
        co_await op;
        resumed = true;
    }
    void Update() override {
        // op is null until Load has started, hence the guard.
        if (op) progress.push_back(op->progress());
    }
};

struct SceneFixture : ::testing::Test {
    test::TestWorld tw;
    SceneFixture() {
        TypeRegistry::Register<Keeper>("Test.Keeper");
        TypeRegistry::Register<Loader>("Test.Loader");
        tw.WriteContent(
            "Scenes/First.json",
            R"({"objects": [{"name": "Old"}, {"name": "Root", "components": [{"type": "Test.Keeper", "fields": {"score": 1}}]}]})");
        tw.WriteContent("Scenes/Second.json", R"({"objects": [{"name": "New"}]})");
        // The JSON is well formed; the load fails because no component type is registered as Nope.
        tw.WriteContent("Scenes/Broken.json",
                        R"({"objects": [{"name": "X", "components": [{"type": "Nope"}]}]})");
    }
};

TEST_F(SceneFixture, LoadingReplacesTheSceneAndKeepsSurvivorsWithTheirValues) {
    ASSERT_TRUE(tw.LoadScene("First"));
    GameObject* root = tw.Find("Root");
    root->GetComponent<Keeper>()->score = 42;
    DontDestroyOnLoad(*root);
    SceneManager::For(tw.world()).LoadScene("Second");
    EXPECT_NE(tw.Find("Old"), nullptr) << "a load waits for the end of the frame";
    tw.Step();
    EXPECT_EQ(tw.Find("Old"), nullptr);
    ASSERT_NE(tw.Find("New"), nullptr);
    // Compares addresses: the survivor must be the same object, not an equal copy.
    ASSERT_EQ(tw.Find("Root"), root);
    EXPECT_EQ(root->GetComponent<Keeper>()->score, 42);
    EXPECT_EQ(tw.world().activeScene().name, "Second");
    EXPECT_EQ(root->scene(), &tw.world().dontDestroyOnLoadScene());
}

TEST_F(SceneFixture, AFailedLoadKeepsTheCurrentScene) {
    ASSERT_TRUE(tw.LoadScene("First"));
    SceneManager::For(tw.world()).LoadScene("Broken");
    tw.Step();
    EXPECT_NE(tw.Find("Old"), nullptr);
    EXPECT_EQ(tw.world().activeScene().name, "First");
    EXPECT_TRUE(tw.log().Contains("unknown component type 'Nope'", LogLevel::Error));
    EXPECT_FALSE(tw.LoadScene("Missing"));
    EXPECT_TRUE(tw.log().Contains("Scenes/Missing.json: no such file"));
}

TEST_F(SceneFixture, ABackgroundLoadWaitsAtNinetyPercentUntilActivationIsAllowed) {
    ASSERT_TRUE(tw.LoadScene("First"));
    GameObject* host = tw.world().CreateGameObject("Host");
    DontDestroyOnLoad(*host);
    auto* loader = host->AddComponent<Loader>();
    loader->StartCoroutine(loader->Load());
    tw.Step(5);
    EXPECT_FLOAT_EQ(loader->op->progress(), 0.9f);
    EXPECT_FALSE(loader->op->isDone());
    EXPECT_NE(tw.Find("Old"), nullptr);
    loader->op->allowSceneActivation = true;
    tw.Step();
    EXPECT_TRUE(loader->op->isDone());
    EXPECT_EQ(tw.Find("Old"), nullptr);
    EXPECT_NE(tw.Find("New"), nullptr);
    // Activation and resumption fall in different frames: isDone is already true here, but the
    // awaiting routine continues only in the next step.
    EXPECT_FALSE(loader->resumed);
    tw.Step();
    EXPECT_TRUE(loader->resumed);
    EXPECT_TRUE(SceneManager::For(tw.world()).UnloadUnusedAssets()->isDone());
}

} // namespace
