#include "engine/core/Log.h"
#include "engine/platform/HeadlessAnalytics.h"
#include "engine/platform/HeadlessHaptics.h"
#include "engine/platform/HeadlessNotifications.h"
#include "engine/platform/HeadlessReviewPrompt.h"
#include "engine/platform/Platform.h"

#include <gtest/gtest.h>

namespace {

using namespace engine;

TEST(HeadlessAnalytics, RecordsTheUserIdAndEventsAndNeverLogsTheKey) {
    // Stands in for the configured key; long enough that a leak of any half of it would show.
    const std::string key = "k3y-" + std::string(28, 'q') + "-end";
    // The log is captured before the service gets its key, so whatever Initialize writes is
    // searched too.
    CapturedLog log;
    HeadlessAnalytics analytics;
    analytics.Initialize(key);
    analytics.SetCustomUserId("0123456789abcdef0123456789abcdef");
    analytics.LogEvent("level_end", {{"level", "3"}, {"result", "win"}});
    analytics.LogEvent("start", {});
    // The second key is refused with a warning, and it must stay out of the log just like the
    // first.
    analytics.Initialize("other-key");
    // An event without a name is warned about and not recorded, which is why the list below holds
    // two events.
    analytics.LogEvent("", {{"a", "b"}});

    EXPECT_TRUE(analytics.initialized());
    EXPECT_EQ(analytics.appKey(), key) << "a second initialisation changes nothing";
    EXPECT_EQ(analytics.customUserId(), "0123456789abcdef0123456789abcdef");
    EXPECT_EQ(analytics.events(), (std::vector<AnalyticsEvent>{
                                      {"level_end", {{"level", "3"}, {"result", "win"}}}, {"start", {}}}));

    EXPECT_TRUE(log.Contains("Analytics: initialised", LogLevel::Info));
    EXPECT_TRUE(log.Contains("Analytics: custom user id 0123456789abcdef0123456789abcdef"));
    EXPECT_TRUE(log.Contains("Analytics: event level_end (level=3, result=win)", LogLevel::Info));
    EXPECT_TRUE(log.Contains("Analytics: already initialised", LogLevel::Warning));
    EXPECT_TRUE(log.Contains("without a name", LogLevel::Warning));
    const std::string text = log.Text();
    // The whole key has 36 characters. Searching for each half of 18 also finds a log line that
    // shows the key cut short, which a search for the whole would miss.
    for (const std::string& part :
         {key, key.substr(0, key.size() / 2), key.substr(key.size() / 2), std::string("other-key")})
        EXPECT_EQ(text.find(part), std::string::npos) << "leaked '" << part << "' in:\n" << text;
}

// Neither mistake stops the service: an early event is still recorded, and a start without a key
// still counts as initialised. Both leave a warning.
TEST(HeadlessAnalytics, UseBeforeInitialisingOrWithoutAKeyWarns) {
    CapturedLog log;
    HeadlessAnalytics analytics;
    analytics.LogEvent("early", {{"x", "1"}});
    EXPECT_EQ(analytics.events().size(), 1u);
    EXPECT_TRUE(
        log.Contains("Analytics: event early (x=1) before the service was initialised", LogLevel::Warning));
    analytics.Initialize("");
    EXPECT_TRUE(analytics.initialized());
    EXPECT_TRUE(log.Contains("Analytics: initialised without an app key", LogLevel::Warning));
}

// Three requests give one line that says shown and two that say already shown, while the counter
// takes in all three.
TEST(HeadlessReviewPrompt, EveryRequestIsRecordedAndOnlyTheFirstShows) {
    CapturedLog log;
    HeadlessReviewPrompt prompt;
    EXPECT_FALSE(prompt.alreadyShown());
    prompt.RequestReview();
    EXPECT_TRUE(prompt.alreadyShown());
    prompt.RequestReview();
    prompt.RequestReview();
    EXPECT_EQ(prompt.requests(), 3);
    EXPECT_EQ(log.Count("Review prompt: requested and shown"), 1);
    EXPECT_EQ(log.Count("Review prompt: requested; already shown this run"), 2);
}

class PlatformReporting : public testing::Test {
protected:
    // Platform's services outlive a single test, so they are reset on both sides: before, to start
    // from the defaults, and after, so that installed services or recorded requests do not reach
    // the next test.
    void SetUp() override { Platform::Reset(); }
    void TearDown() override { Platform::Reset(); }
};

TEST_F(PlatformReporting, DefaultsRecordAndResetStartsThemOver) {
    // With haptics off, the pattern is recorded as Dropped, and the inactive state gives the reset
    // below something to undo.
    Platform::haptics().SetActive(false);
    Platform::haptics().PlayPattern(HapticPattern::Success);
    Platform::analytics().Initialize("key");
    Platform::reviewPrompt().RequestReview();
    NotificationChannel channel;
    channel.id = "c";
    Platform::notifications().RegisterChannel(channel);
    Platform::notifications().ScheduleIn({"t", "x", "", ""}, 60, "c");

    // The cast yields null if the default is some other class, so the assertion stops the test
    // before the pointer is used.
    auto* haptics = dynamic_cast<HeadlessHaptics*>(&Platform::haptics());
    ASSERT_NE(haptics, nullptr);
    ASSERT_EQ(haptics->requests().size(), 1u);
    EXPECT_EQ(haptics->requests()[0].outcome, HapticOutcome::Dropped);
    EXPECT_NE(dynamic_cast<HeadlessNotifications*>(&Platform::notifications()), nullptr);
    // Scheduled notifications are kept in the platform's store under this key. That ties the two
    // services together: a reset store leaves the schedule empty.
    EXPECT_TRUE(Platform::store().HasKey(std::string(HeadlessNotifications::kStoreKey)));
    EXPECT_NE(dynamic_cast<HeadlessReviewPrompt*>(&Platform::reviewPrompt()), nullptr);

    Platform::Reset();
    EXPECT_TRUE(Platform::haptics().active());
    // The service is fetched again here, since the pointer taken before the reset may no longer be
    // valid. A cast to a reference throws if the type is wrong.
    EXPECT_TRUE(dynamic_cast<HeadlessHaptics&>(Platform::haptics()).requests().empty());
    EXPECT_FALSE(Platform::analytics().initialized());
    EXPECT_FALSE(dynamic_cast<HeadlessReviewPrompt&>(Platform::reviewPrompt()).alreadyShown());
    EXPECT_TRUE(Platform::notifications().Scheduled().empty()) << "the schedule went with the store";
}

TEST_F(PlatformReporting, InstalledServicesAreTheOnesUsed) {
    auto haptics = std::make_unique<HeadlessHaptics>();
    auto analytics = std::make_unique<HeadlessAnalytics>();
    auto review = std::make_unique<HeadlessReviewPrompt>();
    // The plain pointers are taken before the unique_ptrs are moved into Platform, which owns the
    // services from then on. They may be used only while those services stay installed.
    HeadlessHaptics* h = haptics.get();
    HeadlessAnalytics* a = analytics.get();
    HeadlessReviewPrompt* r = review.get();
    h->SetSupportsContinuous(false);
    Platform::SetHaptics(std::move(haptics));
    Platform::SetAnalytics(std::move(analytics));
    Platform::SetReviewPrompt(std::move(review));
    Platform::SetNotifications(std::make_unique<HeadlessNotifications>());

    Platform::haptics().PlayContinuous(1, 0.5f, 1, HapticPattern::None);
    Platform::analytics().SetCustomUserId("id");
    Platform::reviewPrompt().RequestReview();
    EXPECT_EQ(&Platform::haptics(), h);
    // The device has no continuous haptics and the fallback is None, so nothing is felt and the
    // outcome is Silent, not Dropped.
    EXPECT_EQ(h->requests().back().outcome, HapticOutcome::Silent);
    EXPECT_EQ(a->customUserId(), "id");
    EXPECT_EQ(r->requests(), 1);
}

} // namespace
