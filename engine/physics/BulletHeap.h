#pragma once

#include <cstddef>

namespace engine {

// Bullet's memory. Small blocks (tree nodes, shapes, contact records) go on a free list of their
// size when Bullet lets them go and come back from there when it asks again, so that bodies
// falling asleep and waking and pairs meeting and parting leave the heap alone once a level has
// run for a while. Larger blocks go to the C++ heap, like the rest of the engine's memory.
class BulletHeap {
public:
    static void* Allocate(std::size_t size);
    static void Free(void* block);
};

} // namespace engine
