#pragma once

#include <cstdint>

namespace engine {

class World;

// A hash of every object's name, activity, pose and reflected fields: equal runs, equal hashes.
uint64_t StateHash(const World& world);

} // namespace engine
