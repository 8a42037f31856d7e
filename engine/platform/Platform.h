#pragma once

#include "engine/platform/KeyValueStore.h"
#include "engine/platform/LocalClock.h"
#include "engine/platform/UuidSource.h"

#include <memory>

namespace engine {

// The platform services the game reaches for. Each falls back to a default the first time it
// is asked for: a store in memory, the system clock, libuuid. The runner and tests install
// their own with the setters.
class Platform {
public:
    static KeyValueStore& store();
    static LocalClock& localClock();
    static UuidSource& uuid();

    static void SetStore(std::unique_ptr<KeyValueStore> store);
    static void SetLocalClock(std::unique_ptr<LocalClock> clock);
    static void SetUuid(std::unique_ptr<UuidSource> uuid);

    // Drops every installed service; the next use gets the defaults again.
    static void Reset();
};

} // namespace engine
