#pragma once

#include "engine/platform/UuidSource.h"

namespace engine {

// Random ids from libuuid.
class LibUuidSource : public UuidSource {
public:
    std::string NewV4() override;
};

} // namespace engine
