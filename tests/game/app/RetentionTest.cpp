/*
 * Checks what outlasts a single launch, namely the ten scheduled notifications and the stored user
 * id, and what looks outside the game, namely analytics and the connectivity check. The fixture
 * puts a settable clock and a save folder behind Platform, and its restart replaces the store
 * alone, so the notification service keeps its schedule as a device would. The connection test
 * needs none of that and works on plain sockets of its own.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "engine/platform/FixedLocalClock.h"
#include "engine/platform/HeadlessAnalytics.h"
#include "engine/platform/NotificationService.h"
#include "engine/platform/Platform.h"
#include "engine/platform/SequenceUuidSource.h"
#include "engine/testing/TestWorld.h"
#include "game/GameTypes.h"
#include "game/app/InternetCheck.h"
#include "game/app/LocalNotificationScript.h"
#include "game/app/Utilitiess.h"
#include "game/app/ZunoGamesUtility.h"
#include "game/data/GameDatas.h"

namespace game::test {
namespace {

using com::quillonGames::LocalNotification::LocalNotificationScript;
using com::quillonGames::SDK::ZunoGamesUtility;
using engine::LocalDateTime;
using engine::Platform;

struct RetentionFixture : ::testing::Test {
    engine::test::TestWorld tw{0.02};
    // Platform owns the clock; this pointer is for setting the time and is good until Platform is
    // reset or given another clock.
    engine::FixedLocalClock* clock = nullptr;

    // The reset comes first so that the services of an earlier test are gone before the store and
    // the clock are put in; done later, it would drop them again.
    RetentionFixture() {
        RegisterGameTypes();
        Platform::Reset();
        Restart();
        auto c = std::make_unique<engine::FixedLocalClock>(LocalDateTime{2027, 1, 1, 18, 25, 10, 0});
        clock = c.get();
        Platform::SetLocalClock(std::move(c));
    }
    ~RetentionFixture() override { Platform::Reset(); }

    // The application starting again on the same save folder.
    void Restart() {
        // The running store is written out before the folder is opened again, or the new store
        // would miss the latest values.
        Platform::store().Save();
        Platform::SetStore(engine::KeyValueStore::Open(tw.dir().path() / "save"));
    }
    // A scene with the notification script, the player allowing notifications or not; it
    // schedules before its first frame.
    LocalNotificationScript* Start(bool allowed) {
        // Each answer has a content file of its own, so a record loaded by an earlier Start with
        // the other answer cannot be taken for this one.
        const std::string data = allowed ? "Allowed" : "Refused";
        tw.WriteContent("Assets/Data/" + data + ".json",
                        std::string(R"({"type": "GameDatas", "fields": {"notification": )") +
                            (allowed ? "true" : "false") + "}}");
        EXPECT_TRUE(tw.LoadJson(R"({"objects": [{"name": "Services", "components": [
            {"type": "com.quillonGames.LocalNotification.LocalNotificationScript", "fields": {"gameData": {"asset": "Data/)" +
                                data + R"("}}}]}]})"));
        tw.Step();
        return tw.Find<LocalNotificationScript>();
    }
    static int64_t MinutesFromStart(const LocalDateTime& start, const LocalDateTime& fire) {
        // Whole minutes, the rest cut off. From 18:25:10 to 12:25:10 two days later is 42 hours,
        // which gives 2520; a fire time with its seconds dropped would give 2519.
        return (engine::ToEpochMilliseconds(fire) - engine::ToEpochMilliseconds(start)) / 60000;
    }
};

TEST_F(RetentionFixture, TenNotificationsOneADayAtAboutNoonEachOnItsOwnChannel) {
    struct Case {
        // The first one falls two calendar days after the start, whatever the hour: midnight plus
        // 3600 minutes is 12:00 on the 3rd, 23:59 plus 2220 is 12:59 on the 3rd. The last comes
        // nine days after the first, 9 * 1440 = 12960 minutes more, so 3600 becomes 16560.
        LocalDateTime now;
        int64_t firstMinutes, lastMinutes;
    } cases[] = {{{2027, 1, 1, 0, 0, 0, 0}, 3600, 16560},
                 {{2027, 1, 1, 23, 59, 0, 0}, 2220, 15180},
                 {{2027, 1, 1, 18, 25, 10, 0}, 2520, 15480}};
    for (const Case& c : cases) {
        clock->Set(c.now);
        Start(true);
        auto scheduled = Platform::notifications().Scheduled();
        ASSERT_EQ(scheduled.size(), 10u) << "a start replaces the schedule before";
        EXPECT_EQ(MinutesFromStart(c.now, scheduled.front().fireTime), c.firstMinutes);
        EXPECT_EQ(MinutesFromStart(c.now, scheduled.back().fireTime), c.lastMinutes);
        for (size_t k = 0; k < scheduled.size(); ++k) {
            // Ids count from 1 while the list counts from 0: entry 0 is retDay1 and entry 9 is
            // retDay10. The same id names the channel and the store key that holds the
            // notification's number.
            const std::string id = "retDay" + std::to_string(k + 1);
            EXPECT_EQ(scheduled[k].channel, id);
            EXPECT_EQ(scheduled[k].fireTime.hour, 12);
            // The hour is fixed but the minute is taken from the clock, so a start at 18:25 fires
            // at 12:25.
            EXPECT_EQ(scheduled[k].fireTime.minute, c.now.minute);
            EXPECT_EQ(Platform::store().GetInt(id), scheduled[k].number);
            EXPECT_EQ(scheduled[k].content.smallIcon, "retention");
            EXPECT_EQ(scheduled[k].content.largeIcon, "large");
        }
    }
    EXPECT_EQ(Platform::notifications().Scheduled().front().content.title, "Come and Play");
    const auto channels = Platform::notifications().Channels();
    // Still ten after three starts: setting up a channel again under the same id adds no second
    // one.
    ASSERT_EQ(channels.size(), 10u);
    EXPECT_EQ(channels[0].name, "retDay1Channel");
    EXPECT_EQ(channels[0].description, "retDay1ChannelDescription");
    EXPECT_EQ(channels[0].importance, engine::NotificationImportance::High);
    EXPECT_FALSE(channels[0].showBadge || channels[0].enableVibration || channels[0].enableLights);
    EXPECT_EQ(channels[0].lockScreenVisibility, engine::LockScreenVisibility::Private);
}

TEST_F(RetentionFixture, NothingIsScheduledOrCancelledWhenTheyAreOff) {
    Start(true);
    // A copy, so later changes in the service cannot alter what is compared.
    const auto before = Platform::notifications().Scheduled();
    Restart();
    Start(false);
    EXPECT_EQ(Platform::notifications().Scheduled(), before);
}

TEST_F(RetentionFixture, TheScheduleIsKeptAcrossRestartsAndRemovedByItsNumbers) {
    Start(true);
    Restart();
    // Counted before the script runs again, so these ten are the ones from before the restart.
    EXPECT_EQ(Platform::notifications().Scheduled().size(), 10u);
    Start(true)->RemoveNotification();
    EXPECT_TRUE(Platform::notifications().Scheduled().empty());
}

TEST_F(RetentionFixture, TheUserIdIsMadeOnceAndTheSameAfterARestart) {
    // A source with a fixed starting value makes the ids repeatable and still gives a different
    // one at each request, which the last check relies on.
    Platform::SetUuid(std::make_unique<engine::SequenceUuidSource>(0xABC));
    const std::string id = ZunoGamesUtility::GetUserId();
    EXPECT_EQ(id.size(), 32u);
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(ZunoGamesUtility::GetUserId(), id);
    Restart();
    EXPECT_EQ(ZunoGamesUtility::GetUserId(), id);

    Platform::store().SetString(ZunoGamesUtility::kUserIdKey, "");
    const std::string fresh = ZunoGamesUtility::GetUserId();
    EXPECT_EQ(fresh.size(), 32u) << "a damaged entry is replaced";
    EXPECT_NE(fresh, id);
}

TEST_F(RetentionFixture, AnalyticsStartsWithTheUserId) {
    auto analytics = std::make_unique<engine::HeadlessAnalytics>();
    // Taken before the object is moved into Platform, which owns it until the fixture resets
    // Platform.
    engine::HeadlessAnalytics* seen = analytics.get();
    Platform::SetAnalytics(std::move(analytics));
    ASSERT_TRUE(tw.LoadJson(
        R"({"objects": [{"name": "Services", "components": [{"type": "AnalyticsBootstrap"}]}]})"));
    EXPECT_TRUE(seen->initialized());
    // GetUserId hands back the stored id once there is one, so the two match only if analytics was
    // given that same id.
    EXPECT_EQ(seen->customUserId(), ZunoGamesUtility::GetUserId());
}

TEST_F(RetentionFixture, TheConnectivityNoticeHidesWhileOnline) {
    ASSERT_TRUE(
        tw.LoadJson(R"({"objects": [{"name": "NoInternet", "components": [{"type": "InternetCheck"}]}]})"));
    engine::GameObject* notice = tw.Find("NoInternet");
    Utilitiess::SetFixedAnswer(false);
    tw.Step(3);
    EXPECT_TRUE(notice->activeSelf());
    Utilitiess::SetFixedAnswer(true);
    tw.Step();
    EXPECT_FALSE(notice->activeSelf());
    // The fixed answer is static and outlives the test, so it is not left at true for the tests
    // that follow.
    Utilitiess::SetFixedAnswer(false);
}

// A listening socket on a free loopback port; backlog 0 so that once one connection waits
// unaccepted, the next one's handshake goes unanswered.
struct LoopbackListener {
    int fd = -1;
    // Stays 0 if any step of the set-up fails; a test asserts on it before relying on the
    // listener.
    int port = 0;
    explicit LoopbackListener(int backlog) {
        fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t n = sizeof a;
        // The address carries port 0, which asks the system for a free port; getsockname then
        // reads back the one chosen. The checks stop at the first failure, and the destructor
        // still closes a descriptor that was opened.
        if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&a), n) != 0 || listen(fd, backlog) != 0 ||
            getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n) != 0)
            return;
        port = ntohs(a.sin_port);
    }
    ~LoopbackListener() { Close(); }
    void Close() {
        if (fd >= 0) close(fd);
        // Makes a second Close harmless: the destructor runs after an explicit Close and must not
        // close a number the system may have given out again.
        fd = -1;
    }
};

// Every check stays on this machine: a port that answers, one that refuses, one that never answers.
TEST(Connectivity, AnswersFromLoopback) {
    // Nobody accepts here. The system completes the handshake for a listening socket by itself,
    // which is enough for a connection to succeed.
    LoopbackListener open(8);
    ASSERT_GT(open.port, 0);
    EXPECT_TRUE(Utilitiess::CanConnect("127.0.0.1", open.port, 1000));

    LoopbackListener closed(8);
    // Taking a port that was just in use and closing it gives one where nothing listens, so the
    // connection is refused.
    const int closedPort = closed.port;
    closed.Close();
    EXPECT_FALSE(Utilitiess::CanConnect("127.0.0.1", closedPort, 1000));

    LoopbackListener full(0);
    ASSERT_GT(full.port, 0);
    // Fill the accept queue; whatever connects past it is left waiting for the handshake.
    int filled = 0;
    while (filled < 4 && Utilitiess::CanConnect("127.0.0.1", full.port, 200)) ++filled;
    // The loop ends at the first try that fails. With room for one waiting connection filled is 1;
    // reaching 4 means every try got through.
    EXPECT_LT(filled, 4) << "the loopback queue never filled";
    EXPECT_FALSE(Utilitiess::CanConnect("127.0.0.1", full.port, 200));

    EXPECT_FALSE(Utilitiess::CanConnect("not an address", 80, 300));
}

} // namespace
} // namespace game::test
