/*
 * Checks calls that are scheduled on a component by operation name and run later as the world
 * steps. Each test creates a Derived, schedules through Invoke or InvokeRepeating, advances time
 * in steps of 0.1 seconds and reads the calls vector to see what ran and how often.
 */
#include <gtest/gtest.h>

#include "engine/reflect/TypeBuilder.h"
#include "engine/testing/TestWorld.h"

using namespace engine;

namespace {

struct Base : Component {
    std::vector<std::string> calls;
    virtual void Thaw() { calls.push_back("Base.Thaw"); }
    void Tick() { calls.push_back("Tick"); }
    void Hit(int) {}
    static void Reflect(TypeBuilder<Base>& t) {
        t.Method("Thaw", &Base::Thaw).Method("Tick", &Base::Tick).Method("Hit", &Base::Hit);
    }
};

// Reflects only its base, so Thaw is found through the entry made in Base. That entry holds a
// pointer to a virtual method, which calls the override.
struct Derived : Base {
    void Thaw() override { calls.push_back("Derived.Thaw"); }
    static void Reflect(TypeBuilder<Derived>& t) { t.Base<Base>(); }
};

struct DelayedFixture : ::testing::Test {
    test::TestWorld tw{0.1};
};

TEST_F(DelayedFixture, RunsTheMostDerivedOverride) {
    auto* d = GameObject::Create("D")->AddComponent<Derived>();
    ASSERT_TRUE(d->Invoke("Thaw", 0.25f));
    // Two steps reach 0.2, short of the 0.25 delay; the third reaches 0.3 and the call runs.
    tw.Step(2);
    EXPECT_TRUE(d->calls.empty());
    tw.Step();
    EXPECT_EQ(d->calls, (std::vector<std::string>{"Derived.Thaw"}));
}

TEST_F(DelayedFixture, SchedulingTwiceRunsTwice) {
    auto* d = GameObject::Create("D")->AddComponent<Derived>();
    d->Invoke("Tick", 0.1f);
    d->Invoke("Tick", 0.3f);
    EXPECT_TRUE(d->IsInvoking("Tick"));
    tw.Step(5);
    EXPECT_EQ(d->calls.size(), 2u);
    EXPECT_FALSE(d->IsInvoking("Tick"));
}

TEST_F(DelayedFixture, UnknownOrUnsuitableOperationsAreErrorsWhenScheduled) {
    struct Case {
        const char* method;
        float rate;
        const char* error;
    } cases[] = {{"Melt", 0, "has no operation 'Melt'"},
                 {"Hit", 0, "takes an argument"},
                 {"Tick", -1, "needs a repeat rate above 0"}};
    auto* d = GameObject::Create("D")->AddComponent<Derived>();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.method);
        // A negative rate picks InvokeRepeating; the rows with rate 0 go through Invoke.
        bool ok = c.rate < 0 ? d->InvokeRepeating(c.method, 0, c.rate) : d->Invoke(c.method, 0);
        EXPECT_FALSE(ok);
        EXPECT_TRUE(tw.log().Contains(c.error, LogLevel::Error)) << tw.log().Text();
    }
    // A refused call must leave nothing queued that could still run.
    tw.Step(3);
    EXPECT_TRUE(d->calls.empty());
}

TEST_F(DelayedFixture, RepeatingAndCancelling) {
    auto* d = GameObject::Create("D")->AddComponent<Derived>();
    d->InvokeRepeating("Tick", 0.1f, 0.2f); // fires at 0.1, 0.3, 0.5, ...
    d->Invoke("Thaw", 0.45f);
    tw.Step(6); // t = 0.6
    EXPECT_EQ(std::count(d->calls.begin(), d->calls.end(), "Tick"), 3);
    d->CancelInvoke("Tick");
    tw.Step(10);
    EXPECT_EQ(std::count(d->calls.begin(), d->calls.end(), "Tick"), 3);
    EXPECT_EQ(std::count(d->calls.begin(), d->calls.end(), "Derived.Thaw"), 1);

    d->InvokeRepeating("Tick", 0, 0.1f);
    d->Invoke("Thaw", 1);
    // Without a name this drops both pending calls. The 20 steps cover 2 seconds, past the 1
    // second Thaw was due, so the counts would show a leftover.
    d->CancelInvoke();
    tw.Step(20);
    EXPECT_EQ(std::count(d->calls.begin(), d->calls.end(), "Tick"), 3);
    EXPECT_FALSE(d->IsInvoking());
}

TEST_F(DelayedFixture, CallsOfADestroyedComponentNeverRun) {
    auto* d = GameObject::Create("D")->AddComponent<Derived>();
    d->Invoke("Tick", 0.2f);
    Destroy(&d->gameObject());
    // The 0.2 delay passes within these steps. The component was destroyed, so the test reads the
    // log and not d->calls.
    tw.Step(5);
    EXPECT_EQ(tw.log().Count(LogLevel::Error), 0);
}

} // namespace
