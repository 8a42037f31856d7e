/*
 * Checks ParseJson on raw text, before any record is involved. The helpers build deeply nested
 * input, and the tests look at what comes back in ParsedJson: the value, the error with its line
 * and column, the members given twice, and the numbers too large for a double. Numbers past range
 * are an error unless the caller asks for null.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/reflect/Json.h"

using namespace engine;

namespace {

std::string Nested(int depth, char open, char close, const std::string& inner = "") {
    return std::string(static_cast<size_t>(depth), open) + inner +
           std::string(static_cast<size_t>(depth), close);
}

// One level is six characters of text, so 1000 levels fill columns 1 to 6000 and the brace that
// goes too deep stands at column 6001.
std::string NestedObjects(int depth) {
    std::string text;
    for (int i = 0; i < depth; ++i) text += R"({"a": )";
    return text + "1" + std::string(static_cast<size_t>(depth), '}');
}

// The limit itself still parses and one level more fails. Brackets inside strings must not count,
// even after an escaped quote. In the last case nine characters come before the inner arrays and
// the outer array is level 1, so the 1000th inner bracket, at column 1009, is the one refused.
TEST(ParseJson, NestingIsBoundedWhileParsing) {
    struct Case {
        const char* name;
        std::string text;
        const char* error; // "" when the text parses
    } cases[] = {
        {"arrays at the limit", Nested(kMaxJsonDepth, '[', ']'), ""},
        {"one array past it", Nested(kMaxJsonDepth + 1, '[', ']'),
         "parse error at line 1, column 1001: the value nests deeper than 1000 levels"},
        {"objects far past it", NestedObjects(70000), "line 1, column 6001: the value nests deeper"},
        {"on a later line", "\n  \n" + Nested(70000, '[', ']'), "line 3, column 1001:"},
        {"brackets in strings do not nest", "[\"" + Nested(5000, '[', '{') + "\\\"[\"]", ""},
        {"a deep value past a string with brackets", R"(["[\"[", )" + Nested(1000, '[', ']') + "]",
         "line 1, column 1009:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ParsedJson parsed = ParseJson(c.text);
        if (*c.error) {
            EXPECT_FALSE(parsed.ok());
            // A part of the message is enough, so a case may give just the position.
            EXPECT_NE(parsed.error.find(c.error), std::string::npos) << parsed.error;
        } else {
            EXPECT_TRUE(parsed.ok()) << parsed.error;
        }
    }
}

TEST(ParseJson, ReportsMembersGivenTwiceWithTheirPaths) {
    // The key b also appears in two separate objects of the list, which is no repeat. Repeats are
    // listed in the order the text reaches them, so the outer a comes last.
    ParsedJson parsed =
        ParseJson(R"({"a": 1, "list": [0, {"b": 1, "deep": {"c": 1, "c": [2]}}, {"b": 1, "b": 2}], "a": 3})");
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    ASSERT_EQ(parsed.duplicates.size(), 3u);
    EXPECT_EQ(parsed.duplicates[0].path, "/list/1/deep/c");
    EXPECT_EQ(parsed.duplicates[1].path, "/list/2/b");
    EXPECT_EQ(parsed.duplicates[2].path, "/a");
    EXPECT_EQ(parsed.duplicates[2].key, "a");
    EXPECT_EQ(parsed.value.dump(), R"({"a":3,"list":[0,{"b":1,"deep":{"c":[2]}},{"b":2}]})")
        << "the last value is kept, in the first one's place";
}

TEST(ParseJson, AMalformedTextSaysWhereWithoutTheLibrarysPrefix) {
    ParsedJson parsed = ParseJson("{\"a\": 1,\n \"b\": }");
    EXPECT_FALSE(parsed.ok());
    // rfind from position 0 matches only at the start, so a prefix before "parse error" would fail
    // here.
    EXPECT_EQ(parsed.error.rfind("parse error at line 2, column 7: ", 0), 0u) << parsed.error;
    EXPECT_TRUE(parsed.value.is_null());
    EXPECT_FALSE(ParseJson("[1] 2").ok()) << "nothing may follow the value";
}

TEST(ParseJson, NumbersPastRangeReadAsNullOnlyWhenAsked) {
    // 1e400 and -2e308 are beyond the largest double, while 1.5e-400 is merely too small and
    // becomes 0.0. The same digits inside a string and a key must survive.
    const std::string text = R"({"a": 1e400, "b": [-2e308, 1.5e-400, 7], "c": "1e400", "d\"1e400": 12})";
    EXPECT_FALSE(ParseJson(text).ok()) << "content is read strictly";
    ParsedJson parsed = ParseJson(text, JsonNumbers::PastRangeAsNull);
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    EXPECT_EQ(parsed.value.dump(), R"({"a":null,"b":[null,0.0,7],"c":"1e400","d\"1e400":12})")
        << "strings, keys and numbers in range are left as they are";
    // The numbers are kept as they were spelled, in text order, and the one that rounds to zero is
    // not among them.
    EXPECT_EQ(parsed.pastRange, (std::vector<std::string>{"1e400", "-2e308"}));
    // The option forgives large numbers only: an unclosed array still fails.
    EXPECT_FALSE(ParseJson("[1e400", JsonNumbers::PastRangeAsNull).ok());
}

} // namespace
