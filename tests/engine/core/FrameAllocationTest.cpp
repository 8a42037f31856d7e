#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/reflect/TypeBuilder.h"
#include "engine/testing/TestWorld.h"

using namespace engine;

// Every allocation of the test binary goes through these; they count only while asked to.
namespace {

std::atomic<bool> counting{false};
std::atomic<long> allocations{0};

void* Allocate(std::size_t size) noexcept {
    if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size == 0 ? 1 : size);
}

void* AllocateAligned(std::size_t size, std::align_val_t alignment) noexcept {
    if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
    std::size_t a = static_cast<std::size_t>(alignment);
    if (a < sizeof(void*)) a = sizeof(void*);
    void* p = nullptr;
    return posix_memalign(&p, a, size == 0 ? 1 : size) == 0 ? p : nullptr;
}

void* AllocateOrThrow(std::size_t size) {
    if (void* p = Allocate(size)) return p;
    throw std::bad_alloc();
}

void* AllocateAlignedOrThrow(std::size_t size, std::align_val_t alignment) {
    if (void* p = AllocateAligned(size, alignment)) return p;
    throw std::bad_alloc();
}

} // namespace

void* operator new(std::size_t size) {
    return AllocateOrThrow(size);
}
void* operator new[](std::size_t size) {
    return AllocateOrThrow(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}
void* operator new(std::size_t size, std::align_val_t a) {
    return AllocateAlignedOrThrow(size, a);
}
void* operator new[](std::size_t size, std::align_val_t a) {
    return AllocateAlignedOrThrow(size, a);
}
void* operator new(std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
    return AllocateAligned(size, a);
}
void* operator new[](std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
    return AllocateAligned(size, a);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(p);
}

namespace {

struct Busy : Component {
    int updates = 0;
    int lateUpdates = 0;
    int fixedUpdates = 0;
    int ticks = 0;
    int frames = 0;
    int naps = 0;
    int fixedSteps = 0;
    int enables = 0;
    void OnEnable() override { ++enables; }
    void Update() override { ++updates; }
    void LateUpdate() override { ++lateUpdates; }
    void FixedUpdate() override { ++fixedUpdates; }
    void Tick() { ++ticks; }
    Routine EveryFrame() {
        while (true) {
            ++frames;
            co_await NextFrame{};
        }
    }
    Routine Napping() {
        while (true) {
            ++naps;
            co_await Seconds{0.05f};
        }
    }
    Routine EveryFixedStep() {
        while (true) {
            ++fixedSteps;
            co_await NextFixedStep{};
        }
    }
    static void Reflect(TypeBuilder<Busy>& t) { t.Method("Tick", &Busy::Tick); }
};

// Switches a few components off and on again every frame, as pickups and enemies do.
struct Blinker : Component {
    std::vector<Ref<Busy>> targets;
    void Update() override {
        for (auto& t : targets) t->SetEnabled(!t->enabled());
    }
};

struct Totals {
    int updates = 0, lateUpdates = 0, fixedUpdates = 0, ticks = 0, frames = 0, naps = 0, fixedSteps = 0,
        enables = 0;
};

Totals Sum(const std::vector<Busy*>& all) {
    Totals t;
    for (const Busy* b : all) {
        t.updates += b->updates;
        t.lateUpdates += b->lateUpdates;
        t.fixedUpdates += b->fixedUpdates;
        t.ticks += b->ticks;
        t.frames += b->frames;
        t.naps += b->naps;
        t.fixedSteps += b->fixedSteps;
        t.enables += b->enables;
    }
    return t;
}

struct FrameAllocationFixture : ::testing::Test {
    test::TestWorld tw;
    std::vector<Busy*> busy;

    void Populate(int objects) {
        for (int i = 0; i < objects; ++i) {
            GameObject* go = tw.world().CreateGameObject("Busy" + std::to_string(i));
            Busy* b = go->AddComponent<Busy>();
            b->StartCoroutine(b->EveryFrame());
            b->StartCoroutine(b->Napping());
            b->StartCoroutine(b->EveryFixedStep());
            ASSERT_TRUE(b->InvokeRepeating("Tick", 0.05f, 0.1f));
            busy.push_back(b);
        }
    }

    long AllocationsOver(int frames) {
        allocations = 0;
        counting = true;
        tw.Step(frames);
        counting = false;
        return allocations.load();
    }
};

// Guards the two tests below against a counter that silently stopped counting.
TEST_F(FrameAllocationFixture, TheCounterSeesAFrameThatAllocates) {
    struct Leaky : Component {
        std::vector<std::unique_ptr<int>> kept;
        void Update() override { kept.push_back(std::make_unique<int>(1)); }
    };
    tw.world().CreateGameObject("Leaky")->AddComponent<Leaky>();
    tw.Step();
    EXPECT_GE(AllocationsOver(10), 10);
}

TEST_F(FrameAllocationFixture, SteadyFramesAllocateNothing) {
    Populate(20);
    tw.Step(10);
    const Totals before = Sum(busy);
    EXPECT_EQ(AllocationsOver(100), 0);
    const Totals after = Sum(busy);
    // The frames did the work, so nothing was skipped to get the zero.
    EXPECT_EQ(after.updates - before.updates, 20 * 100);
    EXPECT_EQ(after.lateUpdates - before.lateUpdates, 20 * 100);
    EXPECT_EQ(after.frames - before.frames, 20 * 100);
    EXPECT_GT(after.fixedUpdates - before.fixedUpdates, 20 * 80);
    EXPECT_GT(after.fixedSteps - before.fixedSteps, 20 * 80);
    EXPECT_GT(after.naps - before.naps, 20 * 25);
    EXPECT_GT(after.ticks - before.ticks, 20 * 15);
    EXPECT_TRUE(tw.log().entries.empty()) << tw.log().Text();
}

TEST_F(FrameAllocationFixture, SwitchingComponentsOnAndOffAllocatesNothing) {
    Populate(20);
    auto* blinker = tw.world().CreateGameObject("Blinker")->AddComponent<Blinker>();
    for (size_t i = 0; i < busy.size(); i += 2) blinker->targets.emplace_back(busy[i]);
    std::vector<Busy*> blinking, steady;
    for (size_t i = 0; i < busy.size(); ++i) (i % 2 == 0 ? blinking : steady).push_back(busy[i]);
    tw.Step(10);
    const Totals blinkingBefore = Sum(blinking);
    const Totals steadyBefore = Sum(steady);
    EXPECT_EQ(AllocationsOver(100), 0);
    EXPECT_EQ(Sum(steady).updates - steadyBefore.updates, 10 * 100);
    EXPECT_EQ(Sum(blinking).enables - blinkingBefore.enables, 10 * 50);
    EXPECT_TRUE(tw.log().entries.empty()) << tw.log().Text();
}

} // namespace
