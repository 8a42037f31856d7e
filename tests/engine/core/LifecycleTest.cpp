/*
 * Pins the component lifecycle: callback order, activation and enabling, deferred destruction, the
 * validity of references, and object lookup. A Recorder appends labelled callback names to a list
 * held by the fixture; tests step the world, compare the list and clear it before the next stage.
 * Other small components count calls, throw, or add and destroy components during Update. OnEnable
 * follows SetActive(true) at once, while Destroy leaves the object in place until the end of the
 * next step.
 */
#include <gtest/gtest.h>

#include "engine/testing/TestWorld.h"

using namespace engine;

namespace {

using Events = std::vector<std::string>;

struct Recorder : Component {
    Events* events = nullptr;
    std::string label;
    void Awake() override { Add("Awake"); }
    void OnEnable() override { Add("OnEnable"); }
    void Start() override { Add("Start"); }
    void Update() override { Add("Update"); }
    void LateUpdate() override { Add("LateUpdate"); }
    void OnDisable() override { Add("OnDisable"); }
    void OnDestroy() override { Add("OnDestroy"); }
    void Add(const char* e) {
        // events is still null while AddComponent runs the first Awake and OnEnable, so those
        // calls are dropped and a recorded list begins with Start.
        if (events) events->push_back(label + e);
    }
};

// Events outlive the world, so teardown callbacks have somewhere to write.
struct LifecycleFixture : ::testing::Test {
    Events events;
    // Has to stay declared after events: members are destroyed in reverse order, which is what
    // lets the world go first.
    test::TestWorld tw;
    Recorder* Make(GameObject* go, std::string label = "") {
        // The recorder is wired after Awake ran, so Awake is recorded by hand where a test needs it.
        auto* r = go->AddComponent<Recorder>();
        r->events = &events;
        r->label = std::move(label);
        return r;
    }
};

TEST_F(LifecycleFixture, FrameOrderAndDeferredDestroy) {
    GameObject* go = GameObject::Create("A");
    Make(go);
    tw.Step();
    tw.Step();
    // Start comes once, ahead of the first Update; the second step adds only Update and
    // LateUpdate.
    EXPECT_EQ(events, (Events{"Start", "Update", "LateUpdate", "Update", "LateUpdate"}));
    events.clear();

    go->SetActive(false);
    tw.Step();
    go->SetActive(true);
    // The step between the two SetActive calls adds nothing, because an inactive object gets no
    // updates.
    EXPECT_EQ(events, (Events{"OnDisable", "OnEnable"}));
    events.clear();

    Ref<GameObject> ref(go);
    Destroy(go);
    EXPECT_TRUE(ref) << "a destroyed object stays readable until the end of the frame";
    tw.Step();
    // The destroyed object still gets its Update and LateUpdate before the teardown callbacks.
    // There is also no second Start, so reactivation does not repeat it.
    EXPECT_EQ(events, (Events{"Update", "LateUpdate", "OnDisable", "OnDestroy"}));
    EXPECT_FALSE(ref);
}

struct AwakeProbe : Component {
    // The counters are static and carry over from one test to the next, so each test that uses
    // AwakeProbe resets them first.
    static inline int awakes = 0;
    static inline int enables = 0;
    void Awake() override { ++awakes; }
    void OnEnable() override { ++enables; }
};

TEST_F(LifecycleFixture, InactiveObjectsWakeOnFirstActivation) {
    AwakeProbe::awakes = AwakeProbe::enables = 0;
    GameObject* parent = GameObject::Create("Parent");
    // The parent is switched off before the child exists, so the child is inactive through its
    // parent from the start and AddComponent must hold back Awake.
    parent->SetActive(false);
    GameObject* child = tw.world().CreateGameObject("Child", &parent->transform());
    child->AddComponent<AwakeProbe>();
    EXPECT_EQ(AwakeProbe::awakes, 0);
    EXPECT_FALSE(child->activeInHierarchy());
    parent->SetActive(true);
    EXPECT_EQ(AwakeProbe::awakes, 1);
    EXPECT_EQ(AwakeProbe::enables, 1);
    parent->SetActive(false);
    parent->SetActive(true);
    // Awake runs once for the component while OnEnable repeats with each activation: two
    // activations give 1 and 2.
    EXPECT_EQ(AwakeProbe::awakes, 1);
    EXPECT_EQ(AwakeProbe::enables, 2);
}

TEST_F(LifecycleFixture, DisabledComponentGetsAwakeButNoStartUntilEnabled) {
    AwakeProbe::awakes = AwakeProbe::enables = 0;
    GameObject* go = GameObject::Create("A");
    Recorder* r = Make(go);
    // Awake and OnEnable already ran inside Make, before recording began, so only OnDisable is
    // recorded. Start has not run yet and waits for a step in which the component is enabled.
    r->SetEnabled(false);
    tw.Step(2);
    EXPECT_EQ(events, (Events{"OnDisable"}));
    events.clear();
    r->SetEnabled(true);
    tw.Step();
    EXPECT_EQ(events, (Events{"OnEnable", "Start", "Update", "LateUpdate"}));
}

TEST_F(LifecycleFixture, DestroyingAParentTakesTheChildrenAlong) {
    GameObject* parent = GameObject::Create("P");
    GameObject* child = tw.world().CreateGameObject("C", &parent->transform());
    Make(parent, "P.");
    Make(child, "C.");
    Ref<GameObject> childRef(child);
    tw.Step();
    events.clear();
    Destroy(parent);
    tw.Step();
    EXPECT_FALSE(childRef);
    // Each phase goes through both objects, parent first, before the next one begins. Teardown
    // works the same way: both OnDisable calls come before the first OnDestroy.
    EXPECT_EQ(events, (Events{"P.Update", "C.Update", "P.LateUpdate", "C.LateUpdate", "P.OnDisable",
                              "C.OnDisable", "P.OnDestroy", "C.OnDestroy"}));
    EXPECT_EQ(tw.world().objectCount(), 0);
}

struct Thrower : Component {
    int* after = nullptr;
    void Update() override { throw std::runtime_error("boom"); }
};
struct Counter : Component {
    int updates = 0;
    void Update() override { ++updates; }
};

TEST_F(LifecycleFixture, ACallbackThatThrowsIsLoggedAndTheFrameGoesOn) {
    GameObject* go = GameObject::Create("Bomb");
    go->AddComponent<Thrower>();
    // Created after the thrower, so its Update comes later in the frame and would be missed if the
    // exception ended the update loop.
    auto* counter = GameObject::Create("Next")->AddComponent<Counter>();
    tw.Step(3);
    EXPECT_EQ(counter->updates, 3);
    // Three steps give three entries, so a component that throws stays enabled and is called again
    // in the next frame.
    EXPECT_EQ(tw.log().Count("std::runtime_error: boom"), 3);
    EXPECT_TRUE(tw.log().Contains("Update on 'Bomb'", LogLevel::Error));
}

TEST_F(LifecycleFixture, ARefToADestroyedObjectStaysNoneWhenItsSlotIsReused) {
    GameObject* a = GameObject::Create("A");
    Ref<GameObject> ref(a);
    // The handle is copied while the object is alive, because the pointer must not be used after
    // the step that destroys it.
    ObjectHandle old = a->handle();
    Destroy(a);
    tw.Step();
    GameObject* b = nullptr;
    // Up to four objects are created, stopping at the one that lands in the old slot, so the test
    // does not depend on the very first one reusing it.
    for (int i = 0; i < 4 && (!b || b->handle().index != old.index); ++i) b = GameObject::Create("B");
    ASSERT_EQ(b->handle().index, old.index) << "the freed slot should be reused";
    EXPECT_FALSE(ref);
    // The access has to throw and must not reach the new object, which now sits in the same slot.
    EXPECT_THROW(ref->SetActive(false), MissingReferenceError);
}

TEST_F(LifecycleFixture, ComponentsAddedAndRemovedDuringAFrameAreSafe) {
    struct Spawner : Component {
        std::vector<Ref<Counter>> made;
        void Update() override {
            // The first counter is destroyed in the second frame. From the third frame on its Ref
            // is empty and this line does nothing, so 20 frames make 20 counters and leave 19.
            if (!made.empty() && made.front()) Destroy(made.front().get());
            made.push_back(gameObject().AddComponent<Counter>());
            // size() - 2 is the counter made in the frame before. In the second frame that is the
            // one just passed to Destroy, which can still be used until the frame ends.
            if (made.size() > 1) made[made.size() - 2]->SetEnabled(false);
        }
    };
    GameObject* go = GameObject::Create("S");
    auto* s = go->AddComponent<Spawner>();
    tw.Step(20);
    EXPECT_EQ(s->made.size(), 20u);
    int alive = 0;
    for (auto& r : s->made) alive += r ? 1 : 0;
    EXPECT_EQ(alive, 19);
    EXPECT_EQ(tw.log().Count(LogLevel::Error), 0);
}

TEST_F(LifecycleFixture, FindByTypeNameAndTag) {
    GameObject* a = GameObject::Create("Hud");
    a->tag = "UI";
    GameObject* b = tw.world().CreateGameObject("Label", &a->transform());
    b->AddComponent<Counter>();
    EXPECT_EQ(GameObject::Find("Hud/Label"), b);
    EXPECT_EQ(GameObject::FindWithTag("UI"), a);
    EXPECT_EQ(FindObjectOfType<Counter>(), b->GetComponent<Counter>());
    EXPECT_EQ(a->GetComponentInChildren<Counter>(), b->GetComponent<Counter>());
    a->SetActive(false);
    EXPECT_EQ(GameObject::Find("Hud"), nullptr);
    EXPECT_EQ(FindObjectOfType<Counter>(), nullptr);
    // Passing true includes inactive objects, which the plain call above skips.
    EXPECT_NE(FindObjectOfType<Counter>(true), nullptr);
}

// Finding walks the objects in creation order, also once some were destroyed in between and
// the gaps they left were closed up.
TEST_F(LifecycleFixture, FindKeepsCreationOrderAfterDestroys) {
    std::vector<Counter*> made;
    for (int i = 0; i < 12; ++i)
        made.push_back(GameObject::Create("C" + std::to_string(i))->AddComponent<Counter>());
    auto names = [] {
        std::string out;
        for (Counter* c : FindObjectsOfType<Counter>()) out += c->name() + " ";
        return out;
    };
    // The gaps fall at the front, in two neighbouring places and alone in the middle, so closing
    // them up moves survivors by different distances.
    for (int i : {0, 2, 3, 7}) engine::Destroy(&made[static_cast<size_t>(i)]->gameObject());
    tw.Step();
    EXPECT_EQ(names(), "C1 C4 C5 C6 C8 C9 C10 C11 ");
    EXPECT_EQ(FindObjectOfType<Counter>()->name(), "C1");
    engine::Destroy(&made[1]->gameObject());
    // C12 is created while C1 is still waiting to be destroyed, and has to come last rather than
    // take over its place.
    GameObject::Create("C12")->AddComponent<Counter>();
    tw.Step();
    EXPECT_EQ(names(), "C4 C5 C6 C8 C9 C10 C11 C12 ");
    // 12 created, 4 destroyed, then 1 more destroyed and 1 added, which leaves 8.
    EXPECT_EQ(tw.world().objectCount(), 8);
}

} // namespace
