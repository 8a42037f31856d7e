/*
 * Schedules a fixed set of reminders, one for each day number from 1 to 10. The day's id ties
 * everything together: it is the notification channel's id and also the key under which the
 * scheduled number is stored. That stored number lets a later run, or RemoveNotification, cancel
 * what an earlier run scheduled.
 */
#include "game/app/LocalNotificationScript.h"

#include "engine/reflect/TypeBuilder.h"

#include "engine/platform/KeyValueStore.h"
#include "engine/platform/LocalClock.h"
#include "engine/platform/NotificationService.h"
#include "engine/platform/Platform.h"
#include "game/data/GameDatas.h"

namespace game::com::quillonGames::LocalNotification {

namespace {
struct Retention {
    const char* title;
    const char* text;
};
// Row k - 1 belongs to day k. The array size is kDays, so too few rows would still compile and
// leave null pointers, which must not be turned into std::string.
constexpr Retention kRetention[LocalNotificationScript::kDays] = {
    {"Come and Play", "Bullet guys are waiting to demolish!"},
    {"You need to be strong", "Open your eyes..."},
    {"Are you enough crazy to demolish all the things?", "Be a powerful guy, gather your power!"},
    {"Walls are very strong, can you beat it?", "Agility is very important"},
    {"This mission is yours!", "Today is a very special day. Make it great!"},
    {"Open your eyes", "Be careful about sharp objects... They are dangerous"},
    {"Are you ready to fun", "Come and join the game..."},
    {"You are about to become very strong", "Only expert guys can success it. Is that you?"},
    {"Prove your abilities!", "Just open the game..."},
    {"Show your proven ability to us", "Come back..."},
};

// Gives "retDay1" to "retDay10". Changing the prefix would lose track of numbers already stored
// under the old keys.
std::string DayId(int day) {
    return "retDay" + std::to_string(day);
}
} // namespace

void LocalNotificationScript::Reflect(engine::TypeBuilder<LocalNotificationScript>& t) {
    t.Field("gameData", &LocalNotificationScript::gameData)
        .Method("SetRetentionNotifications", &LocalNotificationScript::SetRetentionNotifications)
        .Method("RemoveNotification", &LocalNotificationScript::RemoveNotification);
}

void LocalNotificationScript::Start() {
    SetRetentionNotifications();
}

// With notifications off this returns without cancelling anything; that is left to
// RemoveNotification.
void LocalNotificationScript::SetRetentionNotifications() {
    if (!gameData || !gameData->notification) return;
    // Noon of the day after tomorrow, at this hour's minutes and seconds, then one a day.
    const int base = (36 - engine::Platform::localClock().Now().hour) * 60;
    for (int k = 1; k <= kDays; ++k) {
        const Retention& r = kRetention[k - 1];
        // At 15:20, base is 21 * 60 = 1260. Day 1 adds 1440, making 2700 minutes or 45 hours,
        // which lands at 12:20 two days on.
        SetNotification(r.title, r.text, base + 1440 * k, "retention", DayId(k));
    }
}

void LocalNotificationScript::SetNotification(const std::string& title, const std::string& message,
                                              int minutes, const std::string& iconName,
                                              const std::string& id) {
    engine::KeyValueStore& store = engine::Platform::store();
    engine::NotificationService& service = engine::Platform::notifications();
    // Cancelling first makes a repeated start replace the reminder instead of adding a second one.
    if (store.HasKey(id)) service.Cancel(store.GetInt(id));
    engine::NotificationChannel channel;
    channel.id = id;
    channel.name = id + "Channel";
    channel.description = id + "ChannelDescription";
    channel.importance = engine::NotificationImportance::High;
    channel.canBypassDoNotDisturb = false;
    channel.showBadge = false;
    channel.enableLights = false;
    channel.enableVibration = false;
    channel.lockScreenVisibility = engine::LockScreenVisibility::Private;
    // The channel is registered before Schedule refers to it by id.
    service.RegisterChannel(channel);
    engine::NotificationContent content{title, message, iconName, "large"};
    const engine::LocalDateTime fire =
        engine::AddSeconds(engine::Platform::localClock().Now(), static_cast<int64_t>(minutes) * 60);
    // The number is kept because Cancel needs it later.
    store.SetInt(id, service.Schedule(content, fire, id));
}

// The stored keys stay, so the next schedule finds them and cancels again before replacing.
void LocalNotificationScript::RemoveNotification() {
    engine::KeyValueStore& store = engine::Platform::store();
    for (int k = 1; k <= kDays; ++k)
        if (store.HasKey(DayId(k))) engine::Platform::notifications().Cancel(store.GetInt(DayId(k)));
}

} // namespace game::com::quillonGames::LocalNotification
