#pragma once

#include "engine/core/TypeIdentity.h"

namespace engine {

// Particles emitted at once, at a time into each pass of the system, repeated `cycles` times
// (0: for the whole pass) every `interval` seconds.
struct ParticleBurst {
    float time = 0;
    int count = 30;
    int cycles = 1;
    float interval = 0.01f;

    static void Reflect(TypeBuilder<ParticleBurst>& t);
};

} // namespace engine
