/*
 * Checks which trigger and collision events the physics sends, to whom and in what order. The
 * tests build colliders from the fixture, attach listeners that write each event as a short
 * string, step the world and compare the lists. In those strings TE, TS and TX are a trigger's
 * enter, stay and exit, CE, CS and CX the same for collisions, followed by the other side's name;
 * Squeeze folds a run of stays into one starred entry. Listeners are attached before the first
 * step that matters, and lists are cleared between phases, so that each comparison covers only its
 * own steps.
 */
#include "PhysicsFixture.h"

namespace physics_test {

namespace {

// Moves its object every fixed step, through its transform or as a body would be moved.
struct Mover : Component {
    enum class How { Transform, MovePosition, Controller } how = How::Transform;
    Vector3 step;
    // Each mode needs its matching component on the same object, a Rigidbody for MovePosition and
    // a CharacterController for Controller, as the results of GetComponent are used unchecked.
    void FixedUpdate() override {
        switch (how) {
        case How::Transform:
            transform().SetPosition(transform().position() + step);
            break;
        case How::MovePosition:
            GetComponent<Rigidbody>()->MovePosition(GetComponent<Rigidbody>()->position() + step);
            break;
        case How::Controller:
            GetComponent<CharacterController>()->Move(step);
            break;
        }
    }
};

using Events = std::vector<std::string>;

struct TriggerCase {
    const char* name;
    // Builds the mover (named "Mover") and the zone (named "Zone"), returns them in that order.
    std::pair<GameObject*, GameObject*> (*build)(PhysicsFixture&);
    // What each side should hear, squeezed. Both empty means that the pair sends nothing.
    Events mover, zone;
};
void PrintTo(const TriggerCase& c, std::ostream* os) {
    *os << c.name;
}

const Events kThrough = {"TE Zone", "TS* Zone", "TX Zone"};
const Events kZoneSeesMover = {"TE Mover", "TS* Mover", "TX Mover"};

// Spans x from -1 to 1 and y from 1.5 to 2.5. With `trigger` false it is a solid box, for the case
// where the mover is the trigger.
GameObject* Zone(PhysicsFixture& f, bool trigger = true) {
    return f.Box("Zone", {0, 2, 0}, {2, 1, 2}, trigger);
}

GameObject* Sideways(PhysicsFixture& f, Mover::How how) {
    GameObject* go = f.Make("Mover", {-3, 2, 0});
    if (how == Mover::How::Controller) {
        auto* cc = go->AddComponent<CharacterController>();
        cc->height = 0.8f;
        cc->radius = 0.3f;
    } else {
        go->AddComponent<SphereCollider>()->radius = 0.3f;
    }
    // A controller is a collider that moves by itself, so it has to be noticed without a
    // Rigidbody.
    if (how != Mover::How::Controller) go->AddComponent<Rigidbody>()->isKinematic = true;
    auto* m = go->AddComponent<Mover>();
    m->how = how;
    m->step = {0.2f, 0, 0};
    return go;
}

class TriggerSequences : public PhysicsFixture, public ::testing::WithParamInterface<TriggerCase> {};

TEST_P(TriggerSequences, EnterStayExitOnBothSides) {
    const TriggerCase& c = GetParam();
    Floor();
    auto [mover, zone] = c.build(*this);
    Events moverEvents, zoneEvents;
    Listen(mover, moverEvents);
    Listen(zone, zoneEvents);
    // Long enough for the slowest mover: the falling ball must drop from 5 to below 1.5 - 0.3 =
    // 1.2 to be out of the zone, which takes about 0.88 s.
    Seconds(1.2);
    // The filter keeps trigger events only, as the falling ball also hits the floor and hears of
    // that.
    EXPECT_EQ(Squeeze(moverEvents, "T"), c.mover);
    EXPECT_EQ(Squeeze(zoneEvents, "T"), c.zone);
    if (!c.zone.empty()) {
        EXPECT_GE(std::count(zoneEvents.begin(), zoneEvents.end(), "TS Mover"), 3)
            << "a stay every step inside";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Physics, TriggerSequences,
    ::testing::Values(TriggerCase{"FallingBody",
                                  [](PhysicsFixture& f) {
                                      Rigidbody* ball = f.Ball("Mover", {0, 5, 0}, 0.3f);
                                      return std::make_pair(&ball->gameObject(), Zone(f));
                                  },
                                  kThrough, kZoneSeesMover},
                      TriggerCase{"KinematicMovedByTransform",
                                  [](PhysicsFixture& f) {
                                      return std::make_pair(Sideways(f, Mover::How::Transform), Zone(f));
                                  },
                                  kThrough, kZoneSeesMover},
                      TriggerCase{"KinematicMovedByMovePosition",
                                  [](PhysicsFixture& f) {
                                      return std::make_pair(Sideways(f, Mover::How::MovePosition), Zone(f));
                                  },
                                  kThrough, kZoneSeesMover},
                      TriggerCase{"CharacterController",
                                  [](PhysicsFixture& f) {
                                      return std::make_pair(Sideways(f, Mover::How::Controller), Zone(f));
                                  },
                                  kThrough, kZoneSeesMover},
                      TriggerCase{"TriggerCarriedByABody",
                                  [](PhysicsFixture& f) {
                                      // The roles are swapped here: the moving ball is the trigger
                                      // and the zone is solid, yet both sides must hear the same.
                                      // Without gravity the ball stays at y = 2, and at 10 m/s it
                                      // is past the zone after 0.43 s.
                                      Rigidbody* ball = f.Ball("Mover", {-3, 2, 0}, 0.3f);
                                      ball->GetComponent<SphereCollider>()->isTrigger = true;
                                      ball->useGravity = false;
                                      ball->SetVelocity({10, 0, 0});
                                      return std::make_pair(&ball->gameObject(), Zone(f, false));
                                  },
                                  kThrough, kZoneSeesMover},
                      TriggerCase{"StaticColliderMovedThrough",
                                  [](PhysicsFixture& f) {
                                      // Neither side has a body, so this overlap of two static
                                      // colliders goes unreported although one of them is moved
                                      // through the other.
                                      GameObject* go = f.Box("Mover", {-3, 2, 0}, {0.5f, 0.5f, 0.5f});
                                      go->AddComponent<Mover>()->step = {0.2f, 0, 0};
                                      return std::make_pair(go, Zone(f));
                                  },
                                  {},
                                  {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsFixture, CollisionsReportContactsAndEnd) {
    GameObject* floor = Floor();
    Rigidbody* ball = Ball("Ball", {0, 5, 0});
    Events ballEvents, floorEvents;
    EventLog* ballLog = Listen(&ball->gameObject(), ballEvents);
    EventLog* floorLog = Listen(floor, floorEvents);
    // The ball falls 4.5 m before it touches, which takes 0.96 s and brings it to 9.4 m/s. The
    // rest of the time lets it settle for the stay checks.
    Seconds(1.5);
    ASSERT_EQ(ballLog->collisionEnters, 1);
    const Collision& hit = ballLog->lastCollision;
    EXPECT_EQ(hit.gameObject, floor);
    // The floor is a bare collider, so there is no body to name; seen from the floor, the ball's
    // body is given.
    EXPECT_EQ(hit.rigidbody, nullptr);
    ASSERT_GE(hit.contactCount(), 1);
    EXPECT_NEAR(hit.GetContact(0).normal.y, 1, 1e-3f) << "the normal points from the floor to the ball";
    EXPECT_NEAR(hit.GetContact(0).point.y, 0, 0.15f) << "where the ball went in at 9 m/s";
    EXPECT_NEAR(hit.GetContact(0).point.x, 0, 1e-3f);
    EXPECT_EQ(hit.GetContact(0).thisCollider, ball->GetComponent<Collider>());
    EXPECT_GT(hit.relativeVelocity.y, 8) << "the floor comes at the falling ball";
    EXPECT_GT(hit.impulse.y, 0);
    // Valid indices end at contactCount() - 1, and the first one past them throws.
    EXPECT_THROW(hit.GetContact(hit.contactCount()), std::out_of_range);
    ASSERT_EQ(floorLog->collisionEnters, 1);
    // Each side gets the normal that points toward itself, so the floor sees the same contact with
    // the sign turned.
    EXPECT_NEAR(floorLog->lastCollision.GetContact(0).normal.y, -1, 1e-3f);
    EXPECT_EQ(floorLog->lastCollision.rigidbody, ball);

    ASSERT_GE(ballLog->lastStay.contactCount(), 1);
    EXPECT_NEAR(ballLog->lastStay.GetContact(0).point.y, 0, 0.01f) << "at rest";
    EXPECT_NEAR(ballLog->lastStay.GetContact(0).separation, 0, 0.01f);
    Seconds(3);
    ASSERT_TRUE(ball->IsSleeping());
    // Cleared only once the ball sleeps, so that whatever turns up afterwards was sent during
    // sleep.
    ballEvents.clear();
    tw.Step(5);
    EXPECT_TRUE(ballEvents.empty()) << "no stays while the ball sleeps";
    // Setting the transform has to end the contact of a sleeping body too. The very next step
    // brings the exit and nothing else.
    ball->transform().SetPosition({0, 5, 0});
    tw.Step();
    EXPECT_EQ(ballEvents, (Events{"CX Floor"}));
    EXPECT_EQ(floorEvents.back(), "CX Ball");
    // Over the ball's whole visit there is one enter and one exit: falling asleep did not split
    // the contact in two.
    EXPECT_EQ(Squeeze(floorEvents, "C"), (Events{"CE Ball", "CS* Ball", "CX Ball"}));
}

// Hears where pairs meet and come apart, not that they stay.
struct MeetAndLeave : Component {
    std::vector<std::string> heard;
    void OnTriggerEnter(Collider& c) override { heard.push_back("TE " + c.name()); }
    void OnTriggerExit(Collider& c) override { heard.push_back("TX " + c.name()); }
    void OnCollisionEnter(const Collision& c) override { heard.push_back("CE " + c.collider->name()); }
    void OnCollisionExit(const Collision& c) override { heard.push_back("CX " + c.collider->name()); }
};

// A pair nobody hears stay is still followed, so that its end is heard; one side hearing stays gets
// them whatever the other side hears.
class StayListeners : public PhysicsFixture, public ::testing::WithParamInterface<bool> {};

// Ball, floor and zone overlap from the start and are then pulled apart at once. The ball and the
// zone listen for enter and exit only, so the floor's listener alone decides whether stays are
// wanted for the pair of floor and ball.
TEST_P(StayListeners, StaysGoToThoseWhoHearThemAndPairsStillPart) {
    const bool floorHearsStays = GetParam();
    GameObject* floor = Floor();
    Rigidbody* ball = Ball("Ball", {0, 0.5f, 0});
    GameObject* zone = Box("Zone", {0, 0.5f, 0}, {2, 2, 2}, true);
    auto* ballHears = ball->gameObject().AddComponent<MeetAndLeave>();
    Events floorEvents;
    if (floorHearsStays)
        Listen(floor, floorEvents);
    else
        floor->AddComponent<MeetAndLeave>();
    zone->AddComponent<MeetAndLeave>();
    Seconds(0.5);
    // One jump ends both pairs. In the 0.1 s that follow the ball falls about 5 cm, far too little
    // to meet anything again.
    ball->transform().SetPosition({0, 10, 0});
    Seconds(0.1);
    // Floor, ball, zone: the pairs go by the order their colliders were made.
    EXPECT_EQ(ballHears->heard, (Events{"CE Floor", "TE Zone", "CX Floor", "TX Zone"}));
    if (floorHearsStays) {
        EXPECT_EQ(Squeeze(floorEvents), (Events{"CE Ball", "CS* Ball", "CX Ball"}));
    }
}

INSTANTIATE_TEST_SUITE_P(Physics, StayListeners, ::testing::Bool(), [](const auto& info) {
    return std::string(info.param ? "TheFloorHearsStays" : "NobodyHearsStays");
});

struct PairCase {
    const char* name;
    int a, b; // 0 static, 1 kinematic, 2 dynamic
    bool collide;
};
void PrintTo(const PairCase& c, std::ostream* os) {
    *os << c.name;
}

class CollisionPairs : public PhysicsFixture, public ::testing::WithParamInterface<PairCase> {};

// Two boxes that touch from the start report a collision only if at least one of them is dynamic;
// a kinematic body does not count as such.
TEST_P(CollisionPairs, ReportOnlyWhereSomethingMoves) {
    const PairCase& c = GetParam();
    Events ea, eb;
    // Kind 0 adds no Rigidbody, and that is what makes a box static. Gravity is off so that a
    // dynamic box is moved by the contact alone.
    auto make = [&](const char* name, Vector3 p, int kind, Events& events) {
        GameObject* go = Box(name, p);
        Listen(go, events);
        if (kind > 0) {
            auto* rb = go->AddComponent<Rigidbody>();
            rb->isKinematic = kind == 1;
            rb->useGravity = false;
        }
    };
    make("A", {0, 0, 0}, c.a, ea);
    make("B", {0.9f, 0, 0}, c.b, eb);
    tw.Step(3);
    // Checked for both sides, so a pair that tells only one of them fails as well.
    EXPECT_EQ(!ea.empty(), c.collide) << ::testing::PrintToString(ea);
    EXPECT_EQ(!eb.empty(), c.collide) << ::testing::PrintToString(eb);
    if (c.collide) {
        EXPECT_EQ(ea.front(), "CE B");
        EXPECT_EQ(eb.front(), "CE A");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Physics, CollisionPairs,
    ::testing::Values(PairCase{"StaticStatic", 0, 0, false}, PairCase{"StaticKinematic", 0, 1, false},
                      PairCase{"KinematicKinematic", 1, 1, false}, PairCase{"StaticDynamic", 0, 2, true},
                      PairCase{"KinematicDynamic", 1, 2, true}, PairCase{"DynamicDynamic", 2, 2, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Ignoring a pair of layers must stop both contacts and triggers between them, leave other layers
// alone, and be reversible while the objects exist.
TEST_F(PhysicsFixture, LayerMatrixSuppressesContactsAndTriggers) {
    GameObject* floor = Floor();
    floor->SetLayer(11);
    GameObject* zone = Zone(*this);
    // The zone shares the floor's layer, so the ghost should pass it without trigger events, too.
    zone->SetLayer(11);
    Physics::IgnoreLayerCollision(8, 11);
    // Asked with the layers the other way round, since the setting belongs to the pair and not to
    // an order.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(11, 8));
    Events ignored, kept;
    Rigidbody* ghost = Ball("Ghost", {0, 5, 0});
    ghost->gameObject().SetLayer(8);
    Listen(&ghost->gameObject(), ignored);
    // The control: on layer 9, and 3 m to the side so that it misses the zone, it must land as
    // usual.
    Rigidbody* ball = Ball("Ball", {3, 5, 0});
    ball->gameObject().SetLayer(9);
    Listen(&ball->gameObject(), kept);
    Seconds(1.5);
    EXPECT_LT(ghost->transform().position().y, -1) << "layer 8 falls through layer 11";
    EXPECT_TRUE(ignored.empty()) << ::testing::PrintToString(Squeeze(ignored));
    EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.03f);
    EXPECT_EQ(Squeeze(kept, "C").front(), "CE Floor");

    // Switching the pair back on takes effect for what is already there.
    Physics::IgnoreLayerCollision(8, 11, false);
    ghost->transform().SetPosition({0, 5, 0});
    // After 1.5 s of falling the ghost does about 15 m/s; without this it would carry that speed
    // into the second drop.
    ghost->SetVelocity(Vector3::zero());
    Seconds(1.5);
    EXPECT_NEAR(ghost->transform().position().y, 0.5f, 0.03f);
    // This time it falls through the zone and comes to rest below it with its top at y = 1, so the
    // exit is heard as well.
    EXPECT_EQ(Squeeze(ignored, "T"), kThrough);
}

// A collider that is deactivated, destroyed or disabled while inside a trigger just drops out, and
// the zone hears no exit for it.
TEST_F(PhysicsFixture, CollidersLeavingTheWorldSendNoExit) {
    GameObject* zone = Zone(*this);
    Events zoneEvents;
    Listen(zone, zoneEvents);
    // Kinematic, so the sphere hangs in the middle of the zone without falling out.
    auto inside = [&](const char* name) {
        GameObject* go = Make(name, {0, 2, 0});
        go->AddComponent<SphereCollider>()->radius = 0.2f;
        go->AddComponent<Rigidbody>()->isKinematic = true;
        return go;
    };
    GameObject* a = inside("A");
    GameObject* b = inside("B");
    tw.Step(2);
    // The first step brings both enters and the second both stays, A before B as they were made.
    EXPECT_EQ(zoneEvents, (Events{"TE A", "TE B", "TS A", "TS B"}));
    zoneEvents.clear();
    // A leaves at once. Destroy waits for the end of the frame, so B still gives one stay in the
    // first of the three steps.
    a->SetActive(false);
    Destroy(b);
    tw.Step(3);
    EXPECT_EQ(zoneEvents, (Events{"TS B"})) << "B is there until the end of the frame it is destroyed in";
    zoneEvents.clear();
    a->SetActive(true);
    tw.Step(2);
    EXPECT_EQ(zoneEvents, (Events{"TE A", "TS A"})) << "coming back is a new entry";
    zoneEvents.clear();
    // Switching off the collider alone, with its object still active, is as silent as the other
    // ways of leaving.
    a->GetComponent<SphereCollider>()->SetEnabled(false);
    tw.Step(2);
    EXPECT_TRUE(zoneEvents.empty());
}

// How the volumes of an ordering case come to overlap the mover: the physics finds (and files)
// the pairs in a different order each time, and the colliders may sit in slots out of creation
// order; the events of a step go by creation order all the same.
struct OrderCase {
    const char* name;
    bool moverFirst;   // the mover is made before the volumes, or after
    bool reusedSlots;  // the volumes take the slots of colliders destroyed before, last freed first
    bool metInReverse; // the volumes reach the mover one step at a time, the last-made first
    friend void PrintTo(const OrderCase& c, std::ostream* os) { *os << c.name; }
};

class EventOrder : public PhysicsFixture, public ::testing::WithParamInterface<OrderCase> {
protected:
    // Volumes placed here overlap the mover right away.
    static constexpr Vector3 kAtMover{0, 2, 0};
    Events heard; // both sides, in the order they were told
    GameObject* mover = nullptr;
    std::vector<GameObject*> zones;
    std::vector<const GameObject*> made; // the mover and the volumes, in the order they were made

    void MakeMover() {
        mover = Make("Mover", kAtMover);
        mover->AddComponent<SphereCollider>()->radius = 0.3f;
        mover->AddComponent<Rigidbody>()->isKinematic = true;
        Listen(mover, heard);
        made.push_back(mover);
    }
    GameObject* MakeZone(Vector3 at) {
        // Numbered by creation, so the first five are Z0 to Z4 and the one added later is Z5.
        GameObject* zone = Box("Z" + std::to_string(zones.size()), at, {2, 2, 2}, true);
        Listen(zone, heard);
        zones.push_back(zone);
        made.push_back(zone);
        return zone;
    }
    // What a step tells of the mover and a volume: the earlier-made side hears first.
    void Told(Events& out, const char* what, const GameObject* zone) const {
        std::string toZone = std::string(what) + " Mover", toMover = std::string(what) + " " + zone->name;
        // Compares positions in `made`, which makes creation the only measure of who is earlier.
        // Both objects must have been recorded there, since std::find gives the end for one that
        // was not.
        const bool moverEarlier =
            std::find(made.begin(), made.end(), mover) < std::find(made.begin(), made.end(), zone);
        // With the mover made first, a stay with Z0 reads "TS Z0", "TS Mover"; with Z0 made first
        // the two swap.
        out.push_back(moverEarlier ? toMover : toZone);
        out.push_back(moverEarlier ? toZone : toMover);
    }
};

TEST_P(EventOrder, AStepTellsExitsEntersThenStaysPairByPairInCreationOrder) {
    const OrderCase& c = GetParam();
    // The fillers stand from x = 30 on, far from the mover. They live through a step and are then
    // destroyed at once, so their slots are free before the volumes are made.
    if (c.reusedSlots) {
        std::vector<GameObject*> fillers;
        for (int i = 0; i < 5; ++i) fillers.push_back(Box("Filler", {30.0f + 3 * i, 2, 0}, {1, 1, 1}, true));
        tw.Step();
        for (GameObject* f : fillers) World::Current().DestroyImmediate(f);
    }
    if (c.moverFirst) MakeMover();
    // When met in reverse, the volumes wait at x = 10, 13, 16, 19 and 22, clear of the mover and
    // of each other.
    for (int i = 0; i < 5; ++i) MakeZone(c.metInReverse ? Vector3{10.0f + 3 * i, 2, 0} : kAtMover);
    if (!c.moverFirst) MakeMover();
    if (c.metInReverse) {
        // Each volume gets a step of its own, so the pairs begin from Z4 down to Z0, against the
        // order of creation.
        for (int i = 4; i >= 0; --i) {
            zones[static_cast<size_t>(i)]->transform().SetPosition(kAtMover);
            tw.Step();
        }
    } else {
        tw.Step();
    }

    // The enters are already over, so this one step holds stays alone and shows the order without
    // the way the volumes arrived.
    heard.clear();
    tw.Step();
    Events stays;
    for (GameObject* z : zones) Told(stays, "TS", z);
    EXPECT_EQ(heard, stays) << "every volume stays, in the order they were made";

    // In one step Z3 is left, a new volume arrives and the rest stay.
    heard.clear();
    // Both changes come before a single step, so that step has an exit, an enter and four stays to
    // sort. Told twice per pair, that makes 12 entries.
    zones[3]->transform().SetPosition({-10, 2, 0});
    GameObject* late = MakeZone(kAtMover);
    tw.Step();
    Events mixed;
    Told(mixed, "TX", zones[3]);
    Told(mixed, "TE", late);
    for (GameObject* z : {zones[0], zones[1], zones[2], zones[4]}) Told(mixed, "TS", z);
    EXPECT_EQ(heard, mixed);

    heard.clear();
    // Goes 18 m up, out of the five remaining volumes at once. Z3 was left earlier and must not be
    // told again.
    mover->transform().SetPosition({0, 20, 0});
    tw.Step();
    Events exits;
    for (GameObject* z : {zones[0], zones[1], zones[2], zones[4], late}) Told(exits, "TX", z);
    EXPECT_EQ(heard, exits);
}

INSTANTIATE_TEST_SUITE_P(Physics, EventOrder,
                         ::testing::Values(OrderCase{"AllAtOnceMoverLast", false, false, false},
                                           OrderCase{"AllAtOnceMoverFirst", true, false, false},
                                           OrderCase{"MetInReverse", false, false, true},
                                           OrderCase{"MetInReverseMoverFirst", true, false, true},
                                           OrderCase{"InReusedSlots", false, true, false},
                                           OrderCase{"InReusedSlotsMetInReverse", true, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Reactions that change the world in the middle of the events of a step.
struct Rough : Component {
    // What the handler does on an enter. The names printed for the cases follow this order.
    enum class Act { DeactivateSelf, DestroyOtherNow, Throw, RemoveOwnBody } act = Act::Throw;
    int calls = 0;
    // Counts before it acts, as one of the acts throws and would skip a count placed after it.
    void OnTriggerEnter(Collider& other) override {
        ++calls;
        switch (act) {
        case Act::DeactivateSelf:
            gameObject().SetActive(false);
            break;
        case Act::DestroyOtherNow:
            // Takes the other object away at once, while the same step may still have events for
            // it.
            World::Current().DestroyImmediate(&other.gameObject());
            break;
        case Act::Throw:
            throw std::runtime_error("boom");
        case Act::RemoveOwnBody:
            World::Current().DestroyImmediate(GetComponent<Rigidbody>());
            break;
        }
    }
};
void PrintTo(Rough::Act act, std::ostream* os) {
    // Indexed by the enum's value, so the order must match Act. These strings also become the test
    // names, which GoogleTest limits to letters, digits and underscores.
    static const char* const kActs[] = {"DeactivateSelf", "DestroyOtherNow", "Throw", "RemoveOwnBody"};
    *os << kActs[static_cast<int>(act)];
}

class CallbackChanges : public PhysicsFixture, public ::testing::WithParamInterface<Rough::Act> {};

// Zone and movers all carry the same Rough act, so the change can come from either side of a pair
// while events for the other pairs are still due. Apart from the few checks, the test passes by
// getting through the steps and queries.
TEST_P(CallbackChanges, AreSafeForTheRestOfTheStep) {
    GameObject* zone = Zone(*this);
    Events zoneEvents;
    auto* rough = zone->AddComponent<Rough>();
    rough->act = GetParam();
    Listen(zone, zoneEvents);
    std::vector<GameObject*> movers;
    for (int i = 0; i < 3; ++i) {
        // Puts the spheres at x = -0.5, 0 and 0.5. With a radius of 0.2 they do not touch each
        // other, and all three lie inside the zone, so the three enters fall into the same step.
        GameObject* go = Make("M" + std::to_string(i), {0.5f * (i - 1), 2, 0});
        go->AddComponent<SphereCollider>()->radius = 0.2f;
        auto* rb = go->AddComponent<Rigidbody>();
        rb->useGravity = false;
        // Where the act removes the body it is left dynamic, though without gravity; for the other
        // acts the spheres are kinematic.
        if (GetParam() != Rough::Act::RemoveOwnBody) rb->isKinematic = true;
        auto* r = go->AddComponent<Rough>();
        r->act = GetParam();
        movers.push_back(go);
    }
    tw.Step(4);
    // One call is all that can be asked for in every case, since a zone that deactivates itself on
    // the first enter may hear no more.
    EXPECT_GE(rough->calls, 1);
    if (GetParam() == Rough::Act::Throw) {
        EXPECT_TRUE(tw.log().Contains("boom", LogLevel::Error));
        // A throw in Rough must not keep the log on the same object from hearing the event, nor
        // have it sent again.
        EXPECT_EQ(std::count(zoneEvents.begin(), zoneEvents.end(), "TE M1"), 1) << "the others still hear it";
    }
    // The results are not looked at. These queries and the two steps after them go over the
    // colliders that the callbacks left behind, and would stumble on one that was only half
    // removed.
    Physics::SphereCastAll({-5, 2, 0}, 0.3f, Vector3::right(), 10);
    Physics::OverlapSphere({0, 2, 0}, 2);
    tw.Step(2);
}

INSTANTIATE_TEST_SUITE_P(Physics, CallbackChanges,
                         ::testing::Values(Rough::Act::DeactivateSelf, Rough::Act::DestroyOtherNow,
                                           Rough::Act::Throw, Rough::Act::RemoveOwnBody),
                         [](const auto& info) { return ::testing::PrintToString(info.param); });

} // namespace

} // namespace physics_test
