#pragma once

#include "engine/platform/UuidSource.h"

#include <cstdint>

namespace engine {

// Deterministic ids for tests: 00000000-0000-4000-8000-000000000001, then ...02 and so on.
// Each is shaped like a real version 4 id, so code that checks the shape accepts it.
class SequenceUuidSource : public UuidSource {
public:
    explicit SequenceUuidSource(uint64_t first = 1) : next(first) {}
    std::string NewV4() override;

private:
    uint64_t next;
};

} // namespace engine
