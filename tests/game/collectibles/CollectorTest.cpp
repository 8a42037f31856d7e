/*
 * Drops pickups into a level without a player and follows them from waiting, through the touch or
 * the flight, to the tallies on the GameManager. Item builds a pickup from JSON, Touch brings the
 * hand to it, and stepping the world does the rest. The recorded sounds and HUD calls pile up as
 * the world runs, so they are cleared after the setup, and between cases where a list is compared
 * whole. Two helper components count contacts and run code between two Starts.
 */
#include "tests/game/GameFixture.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/collectibles/Collector.h"
#include "game/collectibles/DollarCollect.h"
#include "game/collectibles/PickupFlight.h"
#include "game/ui/UIManager.h"

namespace game::test {
namespace {

using engine::GameObject;
using engine::Vector3;

// A level with no player, on the game's own physics settings: the keepers and the dollar target
// sit inside the collector volume at (0, 5, 0); items are added on the ground below.
struct CollectorFixture : GameFixture {
    GameManager* gm = nullptr;

    CollectorFixture() {
        // The settings have to be written before StartLevel, so that the level runs with them.
        std::ifstream shipped(std::filesystem::path(ZUNO_SOURCE_DIR) / "content/Config/physics.json");
        std::stringstream physics;
        physics << shipped.rdbuf();
        tw.WriteContent("Config/physics.json", physics.str());
        WriteConfig("[4]", 1);
        WriteLevel(4, 1, 60, false);
        gm = StartLevel();
        // The trigger volume spans y from 4.5 to 5.5, so an item at y = 0 is outside it until it
        // flies or is moved. The hand waits at x = 20, away from the gems at x = 3 and 4 that the
        // touch tests make.
        EXPECT_TRUE(tw.LoadJson(R"({"objects": [
            {"name": "Keepers", "transform": {"position": [0, 5, 0]}, "children": [
                {"name": "DollarCollector", "tag": "DollarCollector", "components": [{"type": "BoxCollider", "fields": {"isTrigger": true, "size": [1, 1, 1]}}]},
                {"name": "DollarTarget"}, {"name": "GemKeeper"}, {"name": "KeyKeeper"}]},
            {"name": "Hand", "tag": "Player", "transform": {"position": [20, 0, 0]}, "components": [
                {"type": "Rigidbody", "fields": {"isKinematic": true, "useGravity": false}},
                {"type": "SphereCollider", "fields": {"radius": 0.3}}]}]})"));
        // Whatever the level's start recorded is dropped, so the tests can compare whole lists of
        // sounds.
        ClearSounds();
        Hud()->calls.clear();
    }

    // An item of the given component, kind and pickup at (x, 0, 0).
    GameObject* Item(const std::string& component, const std::string& kind, const std::string& pickup,
                     int amount, float x = 0) {
        // The running number keeps names unique, such as CollectorGem1 and CollectorGem2, so the
        // Find below returns the item just made.
        const std::string name = component + kind + std::to_string(++items_);
        EXPECT_TRUE(tw.LoadJson(
            R"({"objects": [{"name": ")" + name + R"(", "transform": {"position": [)" + std::to_string(x) +
            R"(, 0, 0]}, "components": [
            {"type": "Rigidbody", "fields": {"useGravity": false}},
            {"type": "SphereCollider", "fields": {"isTrigger": true, "radius": 0.3}},
            {"type": ")" +
            component + R"(", "fields": {"_collectType": ")" + pickup + R"(", "_collectibleType": ")" + kind +
            R"(", "canCollectible": true, "amount": )" + std::to_string(amount) + R"(}}]}]})"));
        GameObject* item = tw.Find(name);
        GameObject* target = tw.Find("DollarTarget");
        // The target is assigned before the world steps again. The item has one of the two
        // components, so only one of these lines applies.
        if (auto* c = item->GetComponent<Collector>()) c->dollarCollectorGO = target;
        if (auto* d = item->GetComponent<DollarCollect>()) d->dollarCollectorGO = target;
        return item;
    }
    // The hand goes to where the item is now, so a second call also reaches one that is already
    // flying. The two steps give the physics time to report the contact.
    void Touch(GameObject* item) {
        tw.Find("Hand")->transform().SetPosition(item->transform().position());
        tw.Step(2);
    }

private:
    int items_ = 0;
};

TEST_F(CollectorFixture, EachKindFliesToItsKeeperAndCountsOnceIntoItsTally) {
    // The pointer to a member lets one loop read a different tally for each kind.
    struct Case {
        const char* kind;
        int GameManager::*tally;
        const char* hudCall;
        int flySound; // heard when it is counted
    } cases[] = {{"Dollar", &GameManager::_targetKilledCoinCount, "UpdateCoinCountText", 67},
                 {"Gem", &GameManager::_collectedGemCount, "UpdateGemCountText", 67},
                 {"Key", &GameManager::_collectedKeyCount, "ActivateKey(3)", 67}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        GameObject* item = Item("Collector", c.kind, "Automatic", 3);
        tw.Step(4);
        EXPECT_EQ(item->transform().position(), Vector3(0, 0, 0)) << "it waits 0.1 s before it flies";
        tw.StepSeconds(3);
        EXPECT_FALSE(item->activeSelf()) << "the flight reaches the collector";
        EXPECT_TRUE(item->GetComponent<engine::Rigidbody>()->isKinematic);
        // The amount is 3, so a pickup counted twice would show 6.
        EXPECT_EQ(gm->*c.tally, 3);
        EXPECT_GE(Count(c.hudCall), 1);
        // The whole list is compared, so an extra sound would fail as well as a missing one.
        EXPECT_EQ(SoundIds(), std::vector<int>{c.flySound});
        ClearSounds();
    }
    // The dollar's 3 went to the coin total and the gem's 3 to the gem total, while the key's 3
    // went to neither.
    EXPECT_EQ(gm->_totalCoinCount, 3);
    EXPECT_EQ(gm->_totalGemCount, 3);
}

TEST_F(CollectorFixture, AnItemCountsOnceHoweverLongItStaysInTheCollector) {
    // A coin never flies: it counts where a collector volume reaches it.
    GameObject* coin = Item("Collector", "Coin", "running", 2, 0);
    tw.Step(30);
    EXPECT_EQ(coin->transform().position(), Vector3(0, 0, 0));
    // The coin is put into the volume by hand, since it does not fly there.
    coin->transform().SetPosition({0, 5, 0});
    tw.Step(60);
    // Switching it on again inside the volume invites a second contact, yet the tally must stay at
    // 2 and not become 4.
    coin->SetActive(true);
    tw.Step(60);
    EXPECT_EQ(gm->_collectedCoinCount, 2);
    EXPECT_EQ(gm->_totalCoinCount, 2);
    EXPECT_EQ(SoundIds(), std::vector<int>{67});
}

TEST_F(CollectorFixture, AnAutomaticCoinNeverMoves) {
    GameObject* coin = Item("Collector", "Coin", "Automatic", 1, 2);
    tw.StepSeconds(2);
    EXPECT_EQ(coin->transform().position(), Vector3(2, 0, 0));
    EXPECT_TRUE(coin->activeSelf());
}

TEST_F(CollectorFixture, APlayerPickedGemWaitsForTheTouchThenFliesWithItsKeeper) {
    GameObject* gem = Item("Collector", "Gem", "WithPlayer", 1, 3);
    tw.StepSeconds(1);
    EXPECT_EQ(gem->transform().position(), Vector3(3, 0, 0));
    Touch(gem);
    // As a child of the keeper, the gem moves along with it during the flight.
    EXPECT_EQ(gem->transform().parent(), &tw.Find("GemKeeper")->transform());
    EXPECT_EQ(SoundIds(), std::vector<int>{3});
    Touch(gem); // a second touch does nothing
    EXPECT_EQ(SoundIds(), std::vector<int>{3});
    tw.StepSeconds(3);
    EXPECT_FALSE(gem->activeSelf());
    EXPECT_EQ(gm->_collectedGemCount, 1);
}

TEST_F(CollectorFixture, DollarCollectCountsStraightIntoTheTotals) {
    GameObject* dollar = Item("DollarCollect", "Dollar", "Automatic", 5, 1);
    GameObject* gem = Item("DollarCollect", "Gem", "WithPlayer", 2, 4);
    // This stops half a second short of the dollar's 3 s wait, so the only sound heard next comes
    // from touching the gem.
    tw.StepSeconds(2.5);
    EXPECT_EQ(dollar->transform().position(), Vector3(1, 0, 0)) << "it waits 3 s before it flies";
    Touch(gem);
    EXPECT_EQ(SoundIds(), std::vector<int>{67});
    tw.StepSeconds(4);
    EXPECT_FALSE(dollar->activeSelf());
    EXPECT_FALSE(gem->activeSelf());
    EXPECT_EQ(gm->_totalCoinCount, 5);
    EXPECT_EQ(gm->_totalGemCount, 2);
    EXPECT_EQ(gm->_targetKilledCoinCount + gm->_collectedGemCount, 0) << "the parts are not touched";
    // The list is still the single sound of the touch, so the dollar's flight and its counting
    // were silent.
    EXPECT_EQ(SoundIds(), std::vector<int>{67});
}

// Counts the trigger contacts its object has with pickups.
struct PickupContacts : engine::Component {
    // Points at a counter owned by the test and shared by all its items. It must be set before the
    // first contact.
    int* count = nullptr;
    void OnTriggerEnter(engine::Collider& other) override {
        // Only contacts with another pickup count, not those with the collector volume. One
        // meeting may be counted from both sides, which does not matter as the test expects zero.
        if (other.gameObject().GetComponent<Collector>()) ++*count;
    }
};

TEST_F(CollectorFixture, PickupsCrowdingIntoTheCollectorNeverMeetEachOther) {
    // A row of dollars, all taking off at once for the one point: they end up inside each other.
    constexpr int kItems = 150;
    int meetings = 0;
    std::vector<GameObject*> items;
    for (int i = 0; i < kItems; ++i) {
        // With 150 items, x runs from -75 to 74 in steps of 1. Spheres of radius 0.3 leave gaps of
        // 0.4, so none touch before they take off.
        items.push_back(Item("Collector", "Dollar", "Automatic", 1, static_cast<float>(i - kItems / 2)));
        items.back()->AddComponent<PickupContacts>()->count = &meetings;
    }
    // Stops as soon as every dollar is counted, or after 200 frames if some never arrive.
    for (int frame = 0; frame < 200 && gm->_targetKilledCoinCount < kItems; ++frame) tw.Step();
    EXPECT_EQ(meetings, 0);
    EXPECT_EQ(gm->_targetKilledCoinCount, kItems) << "each counted once";
    EXPECT_EQ(SoundIds(), std::vector<int>(kItems, 67));
    EXPECT_TRUE(std::all_of(items.begin(), items.end(),
                            [](GameObject* item) { return item->layer() == PickupFlight::kFlyingLayer; }));
}

// Runs its hook when it starts, between the Starts of the objects made before and after it.
struct StartHook : engine::Component {
    // Must be set before the object starts, because calling an empty std::function throws.
    std::function<void()> hook;
    void Start() override { hook(); }
};

// Pickups starting in one frame share a search of the scene; a keeper made or hidden between two
// of their Starts is seen by the later one as it would be by its own search.
TEST_F(CollectorFixture, APickupFindsTheKeeperThereIsWhenItStarts) {
    struct Case {
        const char* name;
        bool keeperAtFirst;
        std::function<void(CollectorFixture&)> between;
        bool secondFinds;
    } cases[] = {
        {"HiddenBetween", true, [](CollectorFixture& f) { f.tw.Find("GemKeeper")->SetActive(false); }, false},
        {"MadeBetween", false, [](CollectorFixture&) { engine::GameObject::Create("GemKeeper"); }, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::GameObject* keeper = tw.Find("GemKeeper");
        if (!c.keeperAtFirst) keeper->SetActive(false);
        // The order of creation matters: the first gem, the hook, then the second gem, so that the
        // hook's change falls between the two Starts.
        GameObject* first = Item("Collector", "Gem", "WithPlayer", 1, 2);
        auto* hook = GameObject::Create("Hook")->AddComponent<StartHook>();
        hook->hook = [&] { c.between(*this); };
        GameObject* second = Item("Collector", "Gem", "WithPlayer", 1, 4);
        // All three Starts run in this one step, while the references captured by the hook are
        // still valid.
        tw.Step();
        EXPECT_EQ(first->GetComponent<Collector>()->gemCollectorGO.get(), c.keeperAtFirst ? keeper : nullptr);
        GameObject* found = second->GetComponent<Collector>()->gemCollectorGO.get();
        EXPECT_EQ(found != nullptr, c.secondFinds);
        if (found) {
            // The new keeper shares its name with the hidden one, so the active check is what
            // tells them apart.
            EXPECT_EQ(found->name, "GemKeeper");
            EXPECT_TRUE(found->activeInHierarchy());
        }
        // The next case needs this keeper active at its start, whatever this one did to it.
        keeper->SetActive(true);
    }
}

} // namespace
} // namespace game::test
