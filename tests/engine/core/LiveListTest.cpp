/*
 * Exercises LiveList with items that carry their own slot number, which the list reaches through
 * ItemSlot. A removal during a walk takes effect at once, while an item that joins waits for the
 * next walk. The default fill closes holes in joining order by itself; HoleFill::FromEnd leaves
 * them until the owner calls Compact. Ids reads the order back through Walk, so calling it counts
 * as a walk.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/LiveList.h"

namespace engine::test {

namespace {

struct Item {
    int id = 0;
    int32_t slot = -1;
};
struct ItemSlot {
    int32_t& operator()(Item& i) const { return i.slot; }
};

template <HoleFill Fill> std::vector<int> Ids(LiveList<Item, ItemSlot, Fill>& list) {
    std::vector<int> ids;
    list.Walk([&](Item& i) { ids.push_back(i.id); });
    return ids;
}

} // namespace

TEST(LiveList, AWalkSkipsLeaversAndLeavesJoinersForTheNextWalk) {
    Item a{1}, b{2}, c{3}, late{4};
    LiveList<Item, ItemSlot> list;
    for (Item* i : {&a, &b, &c}) list.Add(*i);
    EXPECT_FALSE(list.Add(a)) << "an item joins once";
    std::vector<int> seen;
    // Item 1 removes b before the walk gets to it and adds late behind c, so this walk sees 1 and
    // 3 only.
    list.Walk([&](Item& i) {
        seen.push_back(i.id);
        if (i.id == 1) {
            list.Remove(b);
            list.Add(late);
        }
    });
    EXPECT_EQ(seen, (std::vector<int>{1, 3}));
    EXPECT_EQ(Ids(list), (std::vector<int>{1, 3, 4})) << "holes closed in the order of joining";
    EXPECT_EQ(list.size(), 3u);
    EXPECT_FALSE(list.Contains(b));
    EXPECT_FALSE(list.Remove(b)) << "an item leaves once";
}

TEST(LiveList, AListNobodyWalksStaysAsLongAsWhatIsInIt) {
    // A light switched off and on every frame in a run without a window: nothing reads the list.
    Item a{1}, flicker{2};
    LiveList<Item, ItemSlot> list;
    list.Add(a);
    list.Add(flicker);
    // Each round leaves a hole and adds at the end, so 100 rounds would grow 2 slots to 102 if
    // holes waited for a walk.
    for (int frame = 0; frame < 100; ++frame) {
        list.Remove(flicker);
        list.Add(flicker);
    }
    EXPECT_EQ(list.slots().size(), 2u);
    EXPECT_EQ(list.items(), (std::vector<Item*>{&a, &flicker}));
}

TEST(LiveList, FillingFromTheEndWaitsForTheOwner) {
    Item items[10];
    LiveList<Item, ItemSlot, HoleFill::FromEnd> list;
    for (int i = 0; i < 10; ++i) {
        items[i].id = i;
        list.Add(items[i]);
    }
    list.Remove(items[2]);
    // Item 2 left slot 2 and comes back in slot 10, so ten items take 11 slots.
    list.Add(items[2]);
    EXPECT_EQ(list.slots().size(), 11u) << "the hole stays until the owner closes it";
    EXPECT_EQ(list.slots()[2], nullptr);
    list.Compact();
    EXPECT_EQ(Ids(list), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}))
        << "the last item moved into the hole, which here is itself again";
    list.Remove(items[0]);
    list.Compact();
    EXPECT_EQ(Ids(list), (std::vector<int>{9, 1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(items[9].slot, 0) << "a moved item knows its new place";
}

} // namespace engine::test
