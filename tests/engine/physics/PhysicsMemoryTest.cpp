#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <unordered_map>
#include <vector>

#include "engine/physics/BulletHeap.h"
#include "engine/physics/PairIndex.h"
#include "engine/testing/AllocationCounter.h"

namespace physics_test {

namespace {

using namespace engine;

// Pairs come and go as in a busy step: many keys of neighbouring slots, so that probe runs
// collide, wrap round the table and close up again after removals.
TEST(PairIndex, AgreesWithAMapThroughAddsAndRemovals) {
    PairIndex index;
    std::unordered_map<uint64_t, uint32_t> model;
    std::mt19937 random(7);
    auto key = [&] {
        uint64_t a = random() % 40, b = random() % 40;
        return (a << 32) | b;
    };
    for (uint32_t step = 0; step < 20000; ++step) {
        const uint64_t k = key();
        if (random() % 3 == 0) {
            index.Erase(k);
            model.erase(k);
        } else {
            auto [number, inserted] = index.TryEmplace(k, step);
            auto [it, fresh] = model.try_emplace(k, step);
            ASSERT_EQ(inserted, fresh);
            ASSERT_EQ(*number, it->second);
        }
        ASSERT_EQ(index.size(), model.size());
    }
    for (uint64_t a = 0; a < 40; ++a)
        for (uint64_t b = 0; b < 40; ++b) {
            const uint64_t k = (a << 32) | b;
            uint32_t* number = index.Find(k);
            auto it = model.find(k);
            ASSERT_EQ(number != nullptr, it != model.end()) << a << ", " << b;
            if (number) {
                EXPECT_EQ(*number, it->second);
            }
        }
}

// Blocks Bullet lets go of come back for the next request of their size: no heap once the lists
// hold them. Each block keeps what was written into it while others come and go.
TEST(BulletHeap, ReusesFreedBlocksAndKeepsThemApart) {
    std::vector<std::pair<unsigned char*, size_t>> blocks;
    const size_t sizes[] = {1, 16, 17, 100, 512, 513, 4096};
    for (int round = 0; round < 4; ++round)
        for (size_t size : sizes) {
            auto* p = static_cast<unsigned char*>(BulletHeap::Allocate(size));
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 16, 0u);
            std::memset(p, static_cast<int>(blocks.size()), size);
            blocks.emplace_back(p, size);
        }
    auto intact = [&](size_t i) {
        for (size_t k = 0; k < blocks[i].second; ++k)
            if (blocks[i].first[k] != static_cast<unsigned char>(i)) return false;
        return true;
    };
    // Every other block goes back, then the same sizes again: the small ones from the lists.
    for (size_t i = 0; i < blocks.size(); i += 2) BulletHeap::Free(blocks[i].first);
    long fromTheHeap = test::AllocationCounter::During([&] {
        for (size_t i = 0; i < blocks.size(); i += 2) {
            blocks[i].first = static_cast<unsigned char*>(BulletHeap::Allocate(blocks[i].second));
            std::memset(blocks[i].first, static_cast<int>(i), blocks[i].second);
        }
    });
    EXPECT_EQ(fromTheHeap, 4) << "only the four blocks above 512 bytes are new";
    for (size_t i = 0; i < blocks.size(); ++i) EXPECT_TRUE(intact(i)) << "block " << i;
    for (auto& b : blocks) BulletHeap::Free(b.first);
    BulletHeap::Free(nullptr);
}

} // namespace

} // namespace physics_test
