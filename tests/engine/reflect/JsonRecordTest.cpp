/*
 * Checks how reflected records turn into JSON text and back. The Save record and its nested Inner
 * register their members through Reflect, and the tests pass them through ToJson,
 * FromJsonOverwrite and FromJsonOverwriteLenient. A strict read either applies the text or leaves
 * the target untouched with an error that names the path. A lenient read keeps the members that
 * fit and lists the ones it skipped.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/reflect/JsonRecord.h"
#include "engine/reflect/TypeBuilder.h"

using namespace engine;

namespace {

enum class Weather { Sunny = 0, Rain = 1 };

struct Inner {
    int level = 1;
    std::string label = "a";
    bool operator==(const Inner&) const = default;
    static void Reflect(TypeBuilder<Inner>& t) {
        t.Field("level", &Inner::level).Field("label", &Inner::label);
    }
};

// Holds one member of each kind the tests read or write: numbers, text, an enum, vectors, lists, a
// nested record and a curve. A new member must go into both operator== and Reflect, or the round
// trip would not notice its loss.
struct Save {
    int coins = 0;
    float volume = 0.1f;
    bool sound = true;
    std::string lastLogin;
    Weather weather = Weather::Sunny;
    Vector3 spot{1, 2, 3};
    Color tint = Color::white();
    std::vector<int> levels;
    Inner inner;
    std::vector<Inner> history;
    AnimationCurve curve = AnimationCurve::Linear(0, 0, 1, 1);
    // The curve is compared through its keys alone.
    bool operator==(const Save& o) const {
        return coins == o.coins && volume == o.volume && sound == o.sound && lastLogin == o.lastLogin &&
               weather == o.weather && spot == o.spot && tint == o.tint && levels == o.levels &&
               inner == o.inner && history == o.history && curve.keys() == o.curve.keys();
    }
    // The order of these calls is the order of the members in the text, and the expected prefix in
    // the first test relies on it.
    static void Reflect(TypeBuilder<Save>& t) {
        t.Field("coins", &Save::coins)
            .Field("volume", &Save::volume)
            .Field("sound", &Save::sound)
            .Field("lastLogin", &Save::lastLogin)
            .Field("weather", &Save::weather)
            .Field("spot", &Save::spot)
            .Field("tint", &Save::tint)
            .Field("levels", &Save::levels)
            .Field("inner", &Save::inner)
            .Field("history", &Save::history)
            .Field("curve", &Save::curve);
    }
};

TEST(JsonRecord, MembersComeOutInFieldOrderAndReadBackUnchanged) {
    Save s;
    s.coins = 1234;
    s.volume = 0.7f;
    s.lastLogin = "20261223101500";
    s.weather = Weather::Rain;
    s.levels = {3, 1, 2};
    s.history = {{2, "b"}, {5, "c"}};
    std::string json = ToJson(s);
    // Sixty characters end seven digits into lastLogin, enough to pin the first four members and
    // the short form 0.7.
    EXPECT_EQ(json.substr(0, 60), R"({"coins":1234,"volume":0.7,"sound":true,"lastLogin":"2026122)");
    Save back;
    // A value that is neither the default nor the saved one, so equality shows that the text
    // replaced it.
    back.coins = -1;
    ASSERT_TRUE(FromJsonOverwrite(json, back).ok);
    EXPECT_EQ(back, s);
    EXPECT_EQ(ToJson(back), json);
}

TEST(JsonRecord, FloatsReadBackBitForBit) {
    // Values with no exact binary form, the largest float, the smallest denormal and negative zero
    // are where a shortened decimal would lose bits.
    const float values[] = {0.1f, 1.0f / 3.0f, 3.4028235e38f, 1e-45f, -0.0f, 123456.789f, 7.0f};
    for (float v : values) {
        Save s;
        s.volume = v;
        Save back;
        ASSERT_TRUE(FromJsonOverwrite(ToJson(s), back).ok);
        // -0.0f compares equal to 0.0f, so the sign needs a check of its own.
        EXPECT_EQ(std::signbit(back.volume), std::signbit(v));
        EXPECT_EQ(back.volume, v) << ToJson(s);
    }
}

TEST(JsonRecord, OverwriteKeepsMissingMembersAndIgnoresUnknownOnes) {
    Save s;
    s.coins = 50;
    s.lastLogin = "keep";
    // newerField is not registered in Save. The nested object is merged rather than replaced: it
    // gives only level, so label keeps its "a".
    ASSERT_TRUE(FromJsonOverwrite(R"({"coins": 75, "newerField": [1, 2], "inner": {"level": 9}})", s).ok);
    EXPECT_EQ(s.coins, 75);
    EXPECT_EQ(s.lastLogin, "keep");
    EXPECT_EQ(s.inner.level, 9);
    EXPECT_EQ(s.inner.label, "a");
}

struct Malformed {
    std::string json;
    const char* error;
};

// Several texts put a good coins value before the bad member, so a reader that assigned as it went
// would leave 5 behind instead of 3. In the deepest text the object is level 1 and its opening
// takes 10 characters, so the 1000th bracket, at column 1010, is the first one too deep.
TEST(JsonRecord, MalformedTextOrWrongTypesLeaveTheRecordAsItWas) {
    const Malformed cases[] = {
        {R"({"coins": 5, )", "not valid JSON"},
        {R"([1, 2])", "expected a JSON object, got an array"},
        {R"({"coins": 5, "volume": "loud"})", "/volume: expected a number"},
        {R"({"coins": 5.5})", "/coins: expected a whole number"},
        {R"({"coins": 5, "levels": [1, "x"]})", "/levels/1: expected a whole number"},
        {R"({"coins": 99999999999})",
         "/coins: the number 99999999999 is out of range: it must be from -2147483648 to 2147483647"},
        {R"({"volume": 1e39})", "/volume: the number 1e+39 is out of range: it must be from -3.40282e+38 to "
                                "3.40282e+38"},
        {R"({"spot": [0, -1e39, 0]})", "/spot/1: the number -1e+39 is out of range"},
        {R"({"sound": 1})", "/sound: expected true or false"},
        {R"({"spot": [1, 2]})", "/spot: expected [x, y, z]"},
        {"", "not valid JSON"},
        {R"({"coins": )" + std::string(70000, '[') + std::string(70000, ']') + "}",
         "not valid JSON: parse error at line 1, column 1010: the value nests deeper than 1000 levels"},
    };
    for (const auto& c : cases) {
        // Cut short because the last text is over 140000 characters long.
        SCOPED_TRACE(c.json.substr(0, 60));
        Save s;
        s.coins = 3;
        std::string before = ToJson(s);
        JsonReadResult r = FromJsonOverwrite(c.json, s);
        EXPECT_FALSE(r.ok);
        // Each expected error is only a part of the message.
        EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
        EXPECT_EQ(ToJson(s), before);
    }
}

TEST(JsonRecord, AMemberSavedTwiceKeepsTheLastValueWithAWarning) {
    CapturedLog log;
    Save s;
    // Repeated members are no failure, whether at the top or in a nested record: the read still
    // succeeds.
    ASSERT_TRUE(FromJsonOverwrite(R"({"coins": 1, "inner": {"level": 2, "level": 3}, "coins": 4})", s).ok);
    EXPECT_EQ(s.coins, 4);
    EXPECT_EQ(s.inner.level, 3);
    EXPECT_TRUE(
        log.Contains("gives 'level' twice (at /inner/level); the last value is kept", LogLevel::Warning))
        << log.Text();
    EXPECT_TRUE(log.Contains("gives 'coins' twice (at /coins)", LogLevel::Warning)) << log.Text();
}

TEST(JsonRecord, LenientReadTakesWhatReadsAndReportsTheRest) {
    Save s;
    s.coins = 3;
    s.volume = 0.5f;
    s.levels = {7};
    // The list fails at its second element, after 1 has already been read, and sound comes after
    // both failures to show that reading goes on.
    JsonReadResult r =
        FromJsonOverwriteLenient(R"({"coins": 10, "volume": "loud", "levels": [1, "x"], "sound": false})", s);
    EXPECT_TRUE(r.ok);
    // Skipped members are named whole, "levels" and not "/levels/1".
    EXPECT_EQ(r.skipped, (std::vector<std::string>{"volume", "levels"}));
    EXPECT_EQ(s.coins, 10);
    EXPECT_FALSE(s.sound);
    EXPECT_EQ(s.volume, 0.5f);
    EXPECT_EQ(s.levels, (std::vector<int>{7})) << "a member that fails half way keeps its old value";
}

} // namespace
