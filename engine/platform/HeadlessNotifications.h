#pragma once

#include "engine/platform/NotificationService.h"

#include <string_view>

namespace engine {

class KeyValueStore;

// Notifications without a device: channels and the schedule live in Platform::store() as one
// entry, and a notification is delivered (logged and dropped) once Platform::localClock()
// passes its fire time. Every change is logged as one line.
//
// Keeping them in the store rather than in a table of their own means one Save commits the
// schedule together with whatever the game wrote about it (the numbers it keeps), so a crash can
// never leave the two disagreeing; the store's schema stays its own; and the in-memory store
// used by tests needs nothing extra. Like every store entry, changes reach the disk on the
// store's next Save.
//
// Nothing is cached between calls, so installing another store switches schedules at once.
class HeadlessNotifications : public NotificationService {
public:
    // Keys starting with "engine." are reserved for engine services.
    static constexpr std::string_view kStoreKey = "engine.notifications";

    void RegisterChannel(const NotificationChannel& channel) override;
    std::vector<NotificationChannel> Channels() override;
    int Schedule(const NotificationContent& content, const LocalDateTime& fireTime,
                 const std::string& channel) override;
    int ScheduleIn(const NotificationContent& content, int64_t secondsFromNow,
                   const std::string& channel) override;
    bool Cancel(int number) override;
    void CancelAll() override;
    std::vector<ScheduledNotification> Scheduled() override;

private:
    struct Book;
    static Book Open();
    static void Keep(const Book& book);
};

} // namespace engine
