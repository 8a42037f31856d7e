#pragma once

#include "engine/platform/LocalClock.h"

namespace engine {

// The machine's clock in its local time zone.
class SystemLocalClock : public LocalClock {
public:
    LocalDateTime Now() const override;
};

} // namespace engine
