/*
 * Tests the headless notification service together with the store that holds its schedule and
 * channels. The fixture installs a clock the test can move, a store in a temporary folder and a
 * new service, all reached through Platform. Scheduling changes the store in memory, and only the
 * store's own save puts it on disk, so a test must save before it restarts to keep anything.
 * Deliveries follow the clock and show when the schedule is read. Results are checked through the
 * returned lists and the captured log text.
 */
#include "engine/core/Log.h"
#include "engine/platform/FixedLocalClock.h"
#include "engine/platform/HeadlessNotifications.h"
#include "engine/platform/Platform.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <limits>

namespace {

namespace fs = std::filesystem;
using namespace engine;
using testing::HasSubstr;

// The expected times follow from this start, 22 December 2026 at 18:25:10: two days later is 24
// December at 18:25:10.
constexpr LocalDateTime kStart{2026, 12, 22, 18, 25, 10, 0};

// Two calls with the same id give equal channels, which the test of registering twice relies on.
NotificationChannel Channel(const std::string& id) {
    NotificationChannel c;
    c.id = id;
    c.name = id + "Channel";
    c.description = id + "ChannelDescription";
    c.importance = NotificationImportance::High;
    c.showBadge = false;
    c.enableVibration = false;
    c.lockScreenVisibility = LockScreenVisibility::Private;
    return c;
}

NotificationContent Content(const std::string& title, const std::string& text = "Come back...") {
    return {title, text, "retention", "large"};
}

// Keeps the order of the list, so comparing numbers also checks the sorting.
std::vector<int> Numbers(const std::vector<ScheduledNotification>& list) {
    std::vector<int> out;
    for (const auto& n : list) out.push_back(n.number);
    return out;
}

// A store file in a temp folder, a clock the test moves, and the default notification service.
class Notifications : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::path(testing::TempDir()) / "zuno-notify-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        auto owned = std::make_unique<FixedLocalClock>(kStart);
        // Platform takes ownership of the clock in the next step. This plain pointer is kept so
        // that tests can move it, and Restart leaves the clock in place.
        clock = owned.get();
        Platform::SetLocalClock(std::move(owned));
        Restart();
    }
    void TearDown() override {
        // Platform is reset while the store's folder still exists; the folder is removed after
        // that.
        Platform::Reset();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    // What a new run sees: the store read back from its file and a fresh service.
    void Restart() {
        // The store is read from disk again, so changes that were not saved are gone. The new
        // service starts with no memory of the old one and has only the store to go by.
        Platform::SetStore(KeyValueStore::Open(dir));
        Platform::SetNotifications(std::make_unique<HeadlessNotifications>());
    }
    void Save() { ASSERT_TRUE(Platform::store().Save().ok); }

    // Looked up on each call because Restart replaces the object. A reference kept from before
    // would point to the old service.
    NotificationService& service() { return Platform::notifications(); }

    fs::path dir;
    FixedLocalClock* clock = nullptr;
    // Collects from before SetUp to the end of the test, so counts add up over all steps unless
    // Clear is called.
    CapturedLog log;
};

TEST_F(Notifications, ScheduleSurvivesARestartAndNumbersNeverRepeat) {
    service().RegisterChannel(Channel("retDay1"));
    service().RegisterChannel(Channel("retDay2"));
    const int a = service().Schedule(Content("Come and Play", "Bullet guys are waiting!"),
                                     {2026, 12, 24, 12, 25, 10, 250}, "retDay1");
    // 2 * 86400 seconds is two days, so this one fires on 24 December at 18:25:10, six hours after
    // the first. That puts it second in the list.
    const int b = service().ScheduleIn(Content("Open your eyes"), 2 * 86400, "retDay2");
    const int c = service().ScheduleIn(Content("Cancelled before the restart"), 3 * 86400, "retDay2");
    EXPECT_TRUE(service().Cancel(c));
    const auto before = service().Scheduled();
    const auto channels = service().Channels();
    ASSERT_EQ(before.size(), 2u);
    Save();

    Restart();
    EXPECT_EQ(service().Scheduled(), before);
    EXPECT_EQ(service().Channels(), channels);
    // Comparing with literal values as well catches an error that the lists before and after the
    // restart would share, such as dropped milliseconds.
    EXPECT_EQ(before[0].content, Content("Come and Play", "Bullet guys are waiting!"));
    EXPECT_EQ(before[0].fireTime, (LocalDateTime{2026, 12, 24, 12, 25, 10, 250}));
    EXPECT_EQ(before[1].fireTime, (LocalDateTime{2026, 12, 24, 18, 25, 10, 0}));
    EXPECT_EQ(before[1].channel, "retDay2");

    // The highest number handed out was cancelled, so only a kept counter avoids reusing it.
    const int d = service().ScheduleIn(Content("After the restart"), 60, "retDay1");
    EXPECT_GT(d, a);
    EXPECT_GT(d, b);
    EXPECT_GT(d, c);
}

TEST_F(Notifications, ChangesReachTheDiskWithTheStoresSave) {
    service().RegisterChannel(Channel("retDay1"));
    // The game keeps the returned number under a key of its own in the same store, so one save
    // writes both and they cannot drift apart.
    Platform::store().SetInt("retDay1", service().ScheduleIn(Content("Saved"), 3600, "retDay1"));
    Save();
    service().ScheduleIn(Content("Never saved"), 7200, "retDay1");

    Restart();
    const auto list = service().Scheduled();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].content.title, "Saved");
    EXPECT_EQ(Platform::store().GetInt("retDay1"), list[0].number) << "the game's own entries sit beside it";
    // Loading and listing must not mark the store as changed, or a mere look at the schedule would
    // lead to a write.
    EXPECT_FALSE(Platform::store().HasPendingChanges()) << "reading an unchanged schedule writes nothing";
}

TEST_F(Notifications, CancelRemovesOnlyWhatIsWaiting) {
    service().RegisterChannel(Channel("retDay1"));
    const int a = service().ScheduleIn(Content("A"), 100, "retDay1");
    const int b = service().ScheduleIn(Content("B"), 200, "retDay1");
    const int c = service().ScheduleIn(Content("C"), 300, "retDay1");

    const struct {
        int number;
        bool removed;
        std::vector<int> left;
    } steps[] = {
        {b, true, {a, c}},   {b, false, {a, c}},     {0, false, {a, c}},
        {-1, false, {a, c}}, {c + 1, false, {a, c}}, {a, true, {c}},
    };
    // The steps build on each other. Cancelling b a second time finds nothing, and neither do 0,
    // -1 or a number above the last one handed out.
    for (const auto& s : steps) {
        SCOPED_TRACE(s.number);
        EXPECT_EQ(service().Cancel(s.number), s.removed);
        EXPECT_EQ(Numbers(service().Scheduled()), s.left);
    }
    // Only the two cancels that removed something are logged; the four without effect are not.
    EXPECT_EQ(log.Count("cancelled"), 2);

    service().CancelAll();
    EXPECT_TRUE(service().Scheduled().empty());
    EXPECT_EQ(service().Channels().size(), 1u) << "channels outlive their notifications";
    EXPECT_TRUE(log.Contains("Notifications: cancelled all 1"));
}

TEST_F(Notifications, DeliveredOnesLeaveTheScheduleAsTheClockPasses) {
    service().RegisterChannel(Channel("retDay1"));
    const int soon = service().ScheduleIn(Content("Soon"), 10, "retDay1");
    const int minute = service().ScheduleIn(Content("In a minute"), 60, "retDay1");
    const int hour = service().ScheduleIn(Content("In an hour"), 3600, "retDay1");
    EXPECT_EQ(Numbers(service().Scheduled()), (std::vector<int>{soon, minute, hour}));

    // The three are due at 18:25:20, 18:26:10 and 19:25:10. After 59 seconds it is 18:26:09, so
    // only the first is gone.
    clock->Advance(59);
    EXPECT_EQ(Numbers(service().Scheduled()), (std::vector<int>{minute, hour}));
    // The clock now stands exactly on the second fire time. Reaching the time is enough for
    // delivery; it need not have passed.
    clock->Advance(1);
    EXPECT_EQ(Numbers(service().Scheduled()), (std::vector<int>{hour}));
    EXPECT_TRUE(log.Contains("Notification #" + std::to_string(soon) +
                             " delivered on channel retDay1 at 2026-12-22 18:25:20: Soon"));
    EXPECT_EQ(log.Count("delivered"), 2);
    EXPECT_FALSE(service().Cancel(minute)) << "a delivered notification can no longer be cancelled";

    const int past = service().Schedule(Content("Yesterday"), {2026, 12, 21, 12, 0, 0, 0}, "retDay1");
    // A time in the past is no error: the call still hands out a new number, and the notification
    // then counts as delivered.
    EXPECT_GT(past, hour);
    EXPECT_EQ(Numbers(service().Scheduled()), (std::vector<int>{hour}))
        << "a past fire time is delivered at once";
    EXPECT_TRUE(log.Contains("Yesterday"));
}

TEST_F(Notifications, FireTimesFromSecondsCarryAcrossDaysAndSortSoonestFirst) {
    service().RegisterChannel(Channel("retDay1"));
    const struct {
        LocalDateTime now;
        int64_t seconds;
        LocalDateTime expected;
    } cases[] = {
        {{2026, 12, 22, 23, 59, 0, 0}, 2220 * 60, {2026, 12, 24, 12, 59, 0, 0}},
        {{2026, 12, 22, 0, 0, 0, 0}, 3600 * 60, {2026, 12, 24, 12, 0, 0, 0}},
        {{2026, 12, 31, 18, 25, 10, 0}, (36 - 18 + 24) * 3600, {2027, 1, 2, 12, 25, 10, 0}},
        {{2028, 2, 28, 12, 0, 0, 0}, 86400, {2028, 2, 29, 12, 0, 0, 0}},
        {{2026, 1, 1, 0, 0, 0, 0}, std::numeric_limits<int64_t>::max(), FromEpochMilliseconds(INT64_MAX)},
    };
    // Worked through for the first case: 2220 minutes are 37 hours, and 23:59 on the 22nd plus 37
    // hours is 12:59 on the 24th. The last case asks for more seconds than fit in 64-bit
    // milliseconds, so the result must stop at the largest time and not wrap round.
    for (const auto& c : cases) {
        SCOPED_TRACE(Format(c.now, "yyyy-MM-dd HH:mm:ss") + " + " + std::to_string(c.seconds) + " s");
        // Clears the notification of the case before, which would otherwise still be listed if the
        // clock is then set to an earlier time.
        service().CancelAll();
        clock->Set(c.now);
        const int n = service().ScheduleIn(Content("Later"), c.seconds, "retDay1");
        const auto list = service().Scheduled();
        ASSERT_EQ(list.size(), 1u);
        EXPECT_EQ(list[0].number, n);
        EXPECT_EQ(list[0].fireTime, c.expected);
    }

    service().CancelAll();
    clock->Set(kStart);
    const int late = service().Schedule(Content("Late"), {2026, 12, 30, 12, 0, 0, 0}, "retDay1");
    const int early = service().Schedule(Content("Early"), {2026, 12, 23, 12, 0, 0, 0}, "retDay1");
    // Out-of-range fields carry over: the 32nd of December is the 1st of January.
    const int carried = service().Schedule(Content("Carried"), {2026, 12, 32, 12, 0, 0, 0}, "retDay1");
    const auto list = service().Scheduled();
    // They were scheduled as late, early, carried, but the list goes by fire time: 23 December, 30
    // December, 1 January.
    EXPECT_EQ(Numbers(list), (std::vector<int>{early, late, carried}));
    EXPECT_EQ(list[2].fireTime, (LocalDateTime{2027, 1, 1, 12, 0, 0, 0}));
    EXPECT_TRUE(log.Contains("Notification #" + std::to_string(late) +
                             " scheduled on channel retDay1 for 2026-12-30 12:00:00: Late"));
}

TEST_F(Notifications, ChannelsMustBeRegisteredAndReRegisteringReplaces) {
    EXPECT_EQ(service().ScheduleIn(Content("Nowhere"), 60, "retDay1"), NotificationService::kNotScheduled);
    EXPECT_TRUE(log.Contains("Notification \"Nowhere\" not scheduled: no channel 'retDay1' is registered",
                             LogLevel::Warning));
    EXPECT_TRUE(service().Scheduled().empty());

    // The second call changes nothing and must add no log entry, so a game can register its
    // channels at each start.
    service().RegisterChannel(Channel("retDay1"));
    service().RegisterChannel(Channel("retDay1"));
    EXPECT_EQ(log.Count("Notification channel retDay1 registered: retDay1Channel (importance High)"), 1);
    NotificationChannel quieter = Channel("retDay1");
    quieter.importance = NotificationImportance::Low;
    service().RegisterChannel(quieter);
    EXPECT_EQ(service().Channels(), std::vector<NotificationChannel>{quieter});
    EXPECT_TRUE(log.Contains("Notification channel retDay1 updated"));

    // A default channel has no id to be found by. It is refused with a warning and the list keeps
    // its one channel.
    service().RegisterChannel(NotificationChannel{});
    EXPECT_TRUE(log.Contains("Notification channel without an id ignored", LogLevel::Warning));
    EXPECT_EQ(service().Channels().size(), 1u);
}

TEST_F(Notifications, AnUnreadableEntryIsReplacedWithOneWarning) {
    const std::string key(HeadlessNotifications::kStoreKey);
    // Due on 24 December, after the fixture's start time, so it is still waiting when the cases
    // read it.
    const std::string good =
        R"({"number": 4, "channel": "retDay1", "title": "Kept", "text": "", "smallIcon": "",
                                 "largeIcon": "", "fireTime": "2026-12-24 12:00:00.000"})";
    const std::string channel = R"({"id": "retDay1", "name": "n", "description": "d", "importance": "High",
        "canBypassDoNotDisturb": false, "showBadge": false, "enableLights": false, "enableVibration": false,
        "lockScreenVisibility": "Private"})";
    // The kept list names the entries that must survive. Single bad entries are dropped, and so is
    // the second copy of number 4. A wrong version, a repeated member or nesting 70000 levels deep
    // makes the whole text unusable, even where it holds a good entry.
    const struct {
        const char* name;
        std::string text;
        std::vector<int> kept;
    } cases[] = {
        {"not JSON", "{\"version\": 1,", {}},
        {"not an object", "[1, 2]", {}},
        {"a later version", R"({"version": 2, "next": 1, "channels": [], "scheduled": []})", {}},
        {"bad entries among good",
         R"({"version": 1, "next": 9, "channels": [)" + channel + R"(, {"id": 3}], "scheduled": [)" + good +
             R"(, {"number": "5"}, {"number": 6, "channel": "retDay1", "title": "t", "text": "", "smallIcon": "",
              "largeIcon": "", "fireTime": "24.12.2026"}, )" +
             good + "]}",
         {4}},
        {"no counter", R"({"version": 1, "channels": [], "scheduled": [)" + good + "]}", {4}},
        {"nested too deep",
         R"({"version": 1, "channels": )" + std::string(70000, '[') + std::string(70000, ']') + "}",
         {}},
        {"a member given twice",
         R"({"version": 1, "next": 9, "channels": [], "scheduled": [)" + good + R"(], "scheduled": []})",
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The text is replaced under a running service without a restart, so the service has to
        // notice that the store's entry has changed.
        Platform::store().SetString(key, c.text);
        log.Clear();
        EXPECT_EQ(Numbers(service().Scheduled()), c.kept);
        EXPECT_EQ(log.Count(LogLevel::Warning), 1) << log.Text();
        EXPECT_TRUE(log.Contains("prefs.db, entry engine.notifications", LogLevel::Warning));
        // The second read gives the same result without a new warning, because the first one
        // replaced the bad text.
        EXPECT_EQ(Numbers(service().Scheduled()), c.kept);
        EXPECT_EQ(log.Count(LogLevel::Warning), 1) << "the cleaned schedule was written back";

        // Some of the cases leave no channel behind, and scheduling needs one.
        service().RegisterChannel(Channel("retDay1"));
        const int n = service().ScheduleIn(Content("New"), 60, "retDay1");
        EXPECT_GE(n, 1);
        // Matters most where the counter is missing: number 4 was kept, so the new notification
        // must not be given 4 again.
        for (int kept : c.kept) EXPECT_NE(n, kept);
    }

    Platform::store().SetInt(key, 7);
    log.Clear();
    EXPECT_TRUE(service().Scheduled().empty());
    EXPECT_EQ(log.Count(LogLevel::Warning), 1) << "an entry of another type is unreadable too";
}

TEST_F(Notifications, TextsThatAreNotUtf8AreKeptWithReplacements) {
    service().RegisterChannel(Channel("retDay1"));
    // The byte 0xff cannot occur in UTF-8, which JSON text must be. Saving and restarting sends
    // the title through that text and back.
    const int n = service().ScheduleIn(Content("Bad \xff bytes"), 60, "retDay1");
    Save();
    Restart();
    const auto list = service().Scheduled();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].number, n);
    // Only the text on both sides of the bad byte is checked, so the test does not depend on what
    // takes its place.
    EXPECT_THAT(list[0].content.title, HasSubstr("Bad "));
    EXPECT_THAT(list[0].content.title, HasSubstr(" bytes"));
}

} // namespace
