/*
 * Checks how the engine finds its data directory, tells local time and makes UUIDs, first piece by
 * piece and then through the static Platform holder. The fixed clock and the counting UUID source
 * give exact values to compare, while the system clock and the library source can only be held to
 * ranges, shape and distinctness. The environment, the C library's time zone and the services
 * inside Platform belong to the whole process, so ScopedEnv and the PlatformServices fixture undo
 * what a test has set there. Without that, the outcome of one test could depend on which ran
 * before it.
 */
#include "engine/platform/DataDir.h"
#include "engine/platform/FixedLocalClock.h"
#include "engine/platform/LibUuidSource.h"
#include "engine/platform/Platform.h"
#include "engine/platform/SequenceUuidSource.h"
#include "engine/platform/SystemLocalClock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <map>
#include <optional>
#include <set>

namespace {

using namespace engine;

// Sets environment variables for one test and puts the old values back afterwards.
class ScopedEnv {
public:
    void Set(const char* name, const std::optional<std::string>& value) {
        // Only the first Set of a name records the old value. The time zone test sets TZ three
        // times, and a later save would keep the test's own value as the one to restore.
        if (!saved.count(name)) {
            const char* old = std::getenv(name);
            // An unset variable is kept as nullopt and an empty one as an empty string, so the
            // destructor can tell which of the two to bring back.
            saved[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        Apply(name, value);
    }
    ~ScopedEnv() {
        for (const auto& [name, value] : saved) Apply(name.c_str(), value);
    }

private:
    static void Apply(const char* name, const std::optional<std::string>& value) {
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    std::map<std::string, std::optional<std::string>> saved;
};

// An environment field of nullopt means the variable is not set at all, while "" means it is set
// but empty. The override has no such difference: empty means none was given.
struct DataDirCase {
    const char* name;
    std::string override;
    std::optional<std::string> zuno, xdg, home;
    std::string expected;
};

TEST(DataDir, FirstNonEmptySourceWins) {
    // Each row takes away the source that won before it. The override and ZUNO_DATA_DIR are used
    // whole, but XDG_DATA_HOME gets "/zuno" added and HOME gets "/.local/share/zuno".
    const std::vector<DataDirCase> cases = {
        {"override first", "/cli", "/env", "/xdg", "/home/p", "/cli"},
        {"then ZUNO_DATA_DIR", "", "/env", "/xdg", "/home/p", "/env"},
        {"then XDG_DATA_HOME", "", std::nullopt, "/xdg", "/home/p", "/xdg/zuno"},
        {"empty variables are unset", "", "", "", "/home/p", "/home/p/.local/share/zuno"},
        {"then HOME", "", std::nullopt, std::nullopt, "/home/p", "/home/p/.local/share/zuno"},
        {"relative override kept as given", "saves", "/env", std::nullopt, "/home/p", "saves"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Built inside the loop, so the real variables are back before the next case starts.
        ScopedEnv env;
        env.Set("ZUNO_DATA_DIR", c.zuno);
        env.Set("XDG_DATA_HOME", c.xdg);
        env.Set("HOME", c.home);
        EXPECT_EQ(ResolveDataDir(c.override), std::filesystem::path(c.expected));
    }
}

TEST(LocalClockFormat, DotNetTokensAndLiterals) {
    const LocalDateTime t{2024, 3, 7, 9, 5, 4, 21};
    // Only whole tokens are replaced and the rest is copied. "yyy" is too short to be a year and
    // stays, while "yyyyy" is one year token with a literal y left over, giving "2024y".
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"yyyyMMdd", "20240307"},
        {"yyyyMMddHHmmss", "20240307090504"},
        {"yyyy-MM-dd HH:mm:ss.fff", "2024-03-07 09:05:04.021"},
        {"dd/MM", "07/03"},
        {"", ""},
        {"Day x", "Day x"},
        {"yyy M d", "yyy M d"},
        {"yyyyy", "2024y"},
    };
    for (const auto& [pattern, expected] : cases) EXPECT_EQ(Format(t, pattern), expected) << pattern;
    // A year below 1000 is padded to four digits, which keeps the length of the stamp constant.
    EXPECT_EQ(Format({987, 12, 31, 23, 59, 59, 0}, "yyyyMMdd"), "09871231");
}

struct CarryCase {
    LocalDateTime start;
    int64_t seconds;
    LocalDateTime expected;
};

TEST(FixedLocalClock, AdvanceCarriesAcrossDaysMonthsAndYears) {
    // The leap year rows cover all three rules: 2024 has a 29 February, 2100 does not because it
    // divides by 100, and 2000 does because it divides by 400. Negative seconds must borrow in the
    // same way, also to dates before 1970.
    const std::vector<CarryCase> cases = {
        {{2023, 12, 31, 23, 59, 59, 0}, 1, {2024, 1, 1, 0, 0, 0, 0}},
        {{2024, 2, 28, 12, 0, 0, 0}, 86400, {2024, 2, 29, 12, 0, 0, 0}},
        {{2023, 2, 28, 12, 0, 0, 0}, 86400, {2023, 3, 1, 12, 0, 0, 0}},
        {{2100, 2, 28, 0, 0, 0, 0}, 86400, {2100, 3, 1, 0, 0, 0, 0}},
        {{2000, 2, 28, 0, 0, 0, 0}, 86400, {2000, 2, 29, 0, 0, 0, 0}},
        {{2024, 4, 30, 23, 0, 0, 500}, 3600, {2024, 5, 1, 0, 0, 0, 500}},
        {{2024, 1, 1, 0, 0, 0, 0}, -1, {2023, 12, 31, 23, 59, 59, 0}},
        {{1970, 1, 1, 0, 0, 0, 0}, -86400, {1969, 12, 31, 0, 0, 0, 0}},
        {{2024, 1, 1, 0, 0, 0, 0}, int64_t{366} * 86400, {2025, 1, 1, 0, 0, 0, 0}},
        {{2024, 1, 15, 8, 30, 0, 0}, 0, {2024, 1, 15, 8, 30, 0, 0}},
    };
    for (const auto& c : cases) {
        FixedLocalClock clock(c.start);
        clock.Advance(c.seconds);
        EXPECT_EQ(Format(clock.Now(), "yyyy-MM-dd HH:mm:ss.fff"),
                  Format(c.expected, "yyyy-MM-dd HH:mm:ss.fff"))
            << Format(c.start, "yyyy-MM-dd HH:mm:ss") << " + " << c.seconds << " s";
    }
}

TEST(FixedLocalClock, SetNormalisesOutOfRangeFields) {
    // Day 32 of January runs one past the month's 31 days and becomes 1 February.
    FixedLocalClock clock({2024, 1, 32, 0, 0, 0, 0});
    EXPECT_EQ(clock.Now(), (LocalDateTime{2024, 2, 1, 0, 0, 0, 0}));
    // Month 13 is January 2025, hour 24 moves the day on to the 2nd, and 1000 ms become one
    // second.
    clock.Set({2024, 13, 1, 24, 0, 0, 1000});
    EXPECT_EQ(clock.Now(), (LocalDateTime{2025, 1, 2, 0, 0, 1, 0}));
    // Month 0 is December 2023, day 0 of that is 30 November, and second -1 steps back to 23:59:59
    // on the 29th.
    clock.Set({2024, 0, 0, 0, 0, -1, 0});
    EXPECT_EQ(clock.Now(), (LocalDateTime{2023, 11, 29, 23, 59, 59, 0}));
}

// Turns a reading into a plain count of hours, so that two readings can be subtracted even when
// they fall on different days. Minutes and below are dropped: 05:59 on 2 January 1970 gives 1 * 24
// + 5 = 29.
int64_t HoursSinceEpoch(const LocalDateTime& t) {
    using namespace std::chrono;
    const sys_days date =
        year{t.year} / month{static_cast<unsigned>(t.month)} / day{static_cast<unsigned>(t.day)};
    return date.time_since_epoch().count() * 24 + t.hour;
}

TEST(SystemLocalClock, ReadsTheLocalTimeZone) {
    ScopedEnv env;
    // Made before TZ is changed, so the test also shows that the zone is looked up at Now() and
    // not fixed at construction.
    SystemLocalClock clock;
    env.Set("TZ", "UTC0");
    // The C library takes over a changed TZ when tzset runs, so each change is followed by a call.
    tzset();
    const LocalDateTime utc = clock.Now();
    // POSIX spells five hours east of Greenwich as -5.
    env.Set("TZ", "ZUNO-5");
    tzset();
    const LocalDateTime east = clock.Now();
    // Both readings are taken by now, so the made-up zone can go before the checks start.
    env.Set("TZ", std::nullopt);
    tzset();

    for (const auto& t : {utc, east}) {
        EXPECT_GE(t.month, 1);
        EXPECT_LE(t.month, 12);
        EXPECT_GE(t.day, 1);
        EXPECT_LE(t.day, 31);
        EXPECT_GE(t.millisecond, 0);
        EXPECT_LE(t.millisecond, 999);
    }
    // The readings are a moment apart; they may straddle the turn of an hour.
    const int64_t hours = HoursSinceEpoch(east) - HoursSinceEpoch(utc);
    // The difference is 6 when the hour turns between the readings: 10:59 in UTC gives 10, and a
    // moment later 16:00 in the east gives 16.
    EXPECT_TRUE(hours == 5 || hours == 6)
        << Format(utc, "yyyyMMddHHmmss") << " vs " << Format(east, "yyyyMMddHHmmss");
}

// Accepts lower-case hex only, with dashes at the four fixed places. The length is tested first,
// which keeps the later indexing at 14 and 19 in range. Character 14 is the version digit, and
// character 19 carries the variant bits 10xx, which leaves 8, 9, a or b.
bool IsV4Shape(const std::string& id) {
    if (id.size() != 36) return false;
    for (size_t i = 0; i < id.size(); ++i) {
        const char c = id[i];
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (c != '-') return false;
        } else if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
            return false;
        }
    }
    return id[14] == '4' && std::string_view("89ab").find(id[19]) != std::string_view::npos;
}

TEST(UuidSource, EverySourceGivesDistinctVersion4Ids) {
    LibUuidSource lib;
    // Starts two below 2^48, so the 500 ids run past what the last twelve hex digits can hold.
    // They must stay distinct and keep their version and variant digits even then.
    SequenceUuidSource sequence(0xfffffffffffeULL);
    // The list type is spelled out because the two pointers have different types, from which none
    // could be deduced.
    for (UuidSource* source : std::initializer_list<UuidSource*>{&lib, &sequence}) {
        std::set<std::string> seen;
        for (int i = 0; i < 500; ++i) {
            const std::string id = source->NewV4();
            ASSERT_TRUE(IsV4Shape(id)) << id;
            EXPECT_TRUE(seen.insert(id).second) << "repeated " << id;
        }
        const std::string compact = source->NewV4Compact();
        EXPECT_EQ(compact.size(), 32u);
        EXPECT_EQ(compact.find('-'), std::string::npos);
    }
}

TEST(UuidSource, SequenceIsDeterministic) {
    SequenceUuidSource a, b;
    EXPECT_EQ(a.NewV4(), "00000000-0000-4000-8000-000000000001");
    EXPECT_EQ(a.NewV4(), "00000000-0000-4000-8000-000000000002");
    // The first id of b is thrown away; its second equals the second of a, so the two objects
    // count separately.
    b.NewV4();
    EXPECT_EQ(b.NewV4(), "00000000-0000-4000-8000-000000000002");
    EXPECT_EQ(UuidSource::ToCompact("00000000-0000-4000-8000-000000000002"),
              "00000000000040008000000000000002");
}

class PlatformServices : public testing::Test {
protected:
    // Platform is static and outlives the fixture object, so services installed by a test have to
    // be dropped here.
    void TearDown() override { Platform::Reset(); }
};

TEST_F(PlatformServices, DefaultsAreInMemoryStoreSystemClockAndLibUuid) {
    // Starts from a known state, whatever was installed earlier in the same process.
    Platform::Reset();
    EXPECT_TRUE(Platform::store().file().empty());
    // The cast gives null for any other implementation, so this checks the concrete type behind
    // the interface.
    EXPECT_NE(dynamic_cast<SystemLocalClock*>(&Platform::localClock()), nullptr);
    EXPECT_NE(dynamic_cast<LibUuidSource*>(&Platform::uuid()), nullptr);
}

TEST_F(PlatformServices, InstalledStoreClockAndUuidAreUsedUntilReset) {
    Platform::SetStore(KeyValueStore::OpenInMemory());
    Platform::store().SetInt("coins", 3);
    Platform::SetLocalClock(std::make_unique<FixedLocalClock>(LocalDateTime{2024, 5, 6, 7, 8, 9, 0}));
    Platform::SetUuid(std::make_unique<SequenceUuidSource>());

    EXPECT_EQ(Platform::store().GetInt("coins"), 3);
    EXPECT_EQ(Format(Platform::localClock().Now(), "yyyyMMddHHmmss"), "20240506070809");
    EXPECT_EQ(Platform::uuid().NewV4(), "00000000-0000-4000-8000-000000000001");

    Platform::Reset();
    // Reset replaces the store as well, so the key written above is gone with the old one.
    EXPECT_FALSE(Platform::store().HasKey("coins"));
    EXPECT_NE(dynamic_cast<SystemLocalClock*>(&Platform::localClock()), nullptr);
    EXPECT_NE(dynamic_cast<LibUuidSource*>(&Platform::uuid()), nullptr);
}

} // namespace
