/*
 * Holds one set of platform services for the whole process and hands them out by reference. Each
 * getter fills an empty slot with a default on first use, so code runs without any setup; the
 * setters swap in other implementations. Replacing or resetting a service destroys the old one, so
 * references taken earlier must not be used afterwards.
 */
#include "engine/platform/Platform.h"

#include "engine/platform/HeadlessAnalytics.h"
#include "engine/platform/HeadlessHaptics.h"
#include "engine/platform/HeadlessNotifications.h"
#include "engine/platform/HeadlessReviewPrompt.h"
#include "engine/platform/LibUuidSource.h"
#include "engine/platform/SystemLocalClock.h"

namespace engine {

namespace {
struct Services {
    std::unique_ptr<KeyValueStore> store;
    std::unique_ptr<LocalClock> localClock;
    std::unique_ptr<UuidSource> uuid;
    std::unique_ptr<HapticsService> haptics;
    std::unique_ptr<NotificationService> notifications;
    std::unique_ptr<AnalyticsService> analytics;
    std::unique_ptr<ReviewPrompt> reviewPrompt;
};

// Built on the first call, so it is ready even for other static initialisers.
Services& State() {
    static Services services;
    return services;
}

// Service is deduced from the slot; callers name only Default.
template <class Default, class Service> Service& OrDefault(std::unique_ptr<Service>& slot) {
    if (!slot) slot = std::make_unique<Default>();
    return *slot;
}
} // namespace

KeyValueStore& Platform::store() {
    auto& s = State().store;
    // KeyValueStore has a private constructor, so its factory is used instead of OrDefault.
    if (!s) s = KeyValueStore::OpenInMemory();
    return *s;
}

LocalClock& Platform::localClock() {
    return OrDefault<SystemLocalClock>(State().localClock);
}

UuidSource& Platform::uuid() {
    return OrDefault<LibUuidSource>(State().uuid);
}

HapticsService& Platform::haptics() {
    return OrDefault<HeadlessHaptics>(State().haptics);
}

NotificationService& Platform::notifications() {
    return OrDefault<HeadlessNotifications>(State().notifications);
}

AnalyticsService& Platform::analytics() {
    return OrDefault<HeadlessAnalytics>(State().analytics);
}

ReviewPrompt& Platform::reviewPrompt() {
    return OrDefault<HeadlessReviewPrompt>(State().reviewPrompt);
}

// A null pointer empties the slot, and the next store() call opens a new in-memory store.
void Platform::SetStore(std::unique_ptr<KeyValueStore> store) {
    State().store = std::move(store);
}
void Platform::SetLocalClock(std::unique_ptr<LocalClock> clock) {
    State().localClock = std::move(clock);
}
void Platform::SetUuid(std::unique_ptr<UuidSource> uuid) {
    State().uuid = std::move(uuid);
}
void Platform::SetHaptics(std::unique_ptr<HapticsService> haptics) {
    State().haptics = std::move(haptics);
}
void Platform::SetNotifications(std::unique_ptr<NotificationService> notifications) {
    State().notifications = std::move(notifications);
}
void Platform::SetAnalytics(std::unique_ptr<AnalyticsService> analytics) {
    State().analytics = std::move(analytics);
}
void Platform::SetReviewPrompt(std::unique_ptr<ReviewPrompt> reviewPrompt) {
    State().reviewPrompt = std::move(reviewPrompt);
}

void Platform::Reset() {
    // Slots are move-assigned in declaration order, so the old store is destroyed first; later
    // getter calls build new defaults.
    State() = Services{};
}

} // namespace engine
