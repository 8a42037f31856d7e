#pragma once

#include "engine/platform/AnalyticsService.h"
#include "engine/platform/HapticsService.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/LocalClock.h"
#include "engine/platform/NotificationService.h"
#include "engine/platform/ReviewPrompt.h"
#include "engine/platform/UuidSource.h"

#include <memory>

namespace engine {

// The platform services the game reaches for. Each falls back to a default the first time it
// is asked for: a store in memory, the system clock, libuuid, and headless haptics,
// notifications (kept in the store), analytics and review prompt that record and log what they
// are asked. The runner and tests install their own with the setters.
class Platform {
public:
    static KeyValueStore& store();
    static LocalClock& localClock();
    static UuidSource& uuid();
    static HapticsService& haptics();
    static NotificationService& notifications();
    static AnalyticsService& analytics();
    static ReviewPrompt& reviewPrompt();

    static void SetStore(std::unique_ptr<KeyValueStore> store);
    static void SetLocalClock(std::unique_ptr<LocalClock> clock);
    static void SetUuid(std::unique_ptr<UuidSource> uuid);
    static void SetHaptics(std::unique_ptr<HapticsService> haptics);
    static void SetNotifications(std::unique_ptr<NotificationService> notifications);
    static void SetAnalytics(std::unique_ptr<AnalyticsService> analytics);
    static void SetReviewPrompt(std::unique_ptr<ReviewPrompt> reviewPrompt);

    // Drops every installed service; the next use gets the defaults again.
    static void Reset();
};

} // namespace engine
