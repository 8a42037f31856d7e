#pragma once

#include "engine/core/EnumName.h"
#include "engine/platform/LocalClock.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

enum class NotificationImportance { None, Min, Low, Default, High };
enum class LockScreenVisibility { Public, Private, Secret };

std::span<const EnumName> NamesOf(NotificationImportance);
std::span<const EnumName> NamesOf(LockScreenVisibility);
const char* ToString(NotificationImportance importance);
const char* ToString(LockScreenVisibility visibility);

// A category the player can mute on its own; Android shows nothing sent on a channel it
// has not been told about.
struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    NotificationImportance importance = NotificationImportance::Default;
    bool canBypassDoNotDisturb = false;
    bool showBadge = true;
    bool enableLights = false;
    bool enableVibration = true;
    LockScreenVisibility lockScreenVisibility = LockScreenVisibility::Public;

    bool operator==(const NotificationChannel&) const = default;
};

struct NotificationContent {
    std::string title;
    std::string text;
    // Icon names from the notification resources.
    std::string smallIcon;
    std::string largeIcon;

    bool operator==(const NotificationContent&) const = default;
};

struct ScheduledNotification {
    int number = 0;
    std::string channel;
    NotificationContent content;
    LocalDateTime fireTime;

    bool operator==(const ScheduledNotification&) const = default;
};

// Local notifications shown by the device at a wall-clock time, also while the game is closed.
// Channels and the schedule outlive the run; a notification whose time has come is delivered
// and leaves the schedule.
class NotificationService {
public:
    // What Schedule returns when it refused.
    static constexpr int kNotScheduled = -1;

    virtual ~NotificationService() = default;

    // Adds the channel, or replaces the one with the same id.
    virtual void RegisterChannel(const NotificationChannel& channel) = 0;
    virtual std::vector<NotificationChannel> Channels() = 0;

    // Returns the notification's number, unique across runs, or kNotScheduled for a channel
    // that was never registered. A fire time already past is delivered at once.
    virtual int Schedule(const NotificationContent& content, const LocalDateTime& fireTime,
                         const std::string& channel) = 0;
    virtual int ScheduleIn(const NotificationContent& content, int64_t secondsFromNow,
                           const std::string& channel) = 0;
    // False when nothing with that number is waiting (never scheduled, cancelled or delivered).
    virtual bool Cancel(int number) = 0;
    virtual void CancelAll() = 0;

    // What is still to come, soonest first.
    virtual std::vector<ScheduledNotification> Scheduled() = 0;
};

} // namespace engine
