#include "engine/platform/Platform.h"

#include "engine/platform/LibUuidSource.h"
#include "engine/platform/SystemLocalClock.h"

namespace engine {

namespace {
struct Services {
    std::unique_ptr<KeyValueStore> store;
    std::unique_ptr<LocalClock> localClock;
    std::unique_ptr<UuidSource> uuid;
};

Services& State() {
    static Services services;
    return services;
}
} // namespace

KeyValueStore& Platform::store() {
    auto& s = State().store;
    if (!s) s = KeyValueStore::OpenInMemory();
    return *s;
}

LocalClock& Platform::localClock() {
    auto& c = State().localClock;
    if (!c) c = std::make_unique<SystemLocalClock>();
    return *c;
}

UuidSource& Platform::uuid() {
    auto& u = State().uuid;
    if (!u) u = std::make_unique<LibUuidSource>();
    return *u;
}

void Platform::SetStore(std::unique_ptr<KeyValueStore> store) {
    State().store = std::move(store);
}
void Platform::SetLocalClock(std::unique_ptr<LocalClock> clock) {
    State().localClock = std::move(clock);
}
void Platform::SetUuid(std::unique_ptr<UuidSource> uuid) {
    State().uuid = std::move(uuid);
}

void Platform::Reset() {
    State() = Services{};
}

} // namespace engine
