/*
 * Checks the conversion between enum values and their names, in both directions, and the list that
 * the type registry keeps for content. Both tests rest on one table for Shape, which has two names
 * for one value and leaves some values unnamed.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/EnumName.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {
namespace {

// A second spelling of Square, after its own name, and a gap in the values.
enum class Shape { Round = 0, Square = 1, Star = 5 };
// The argument only selects the overload for Shape. The table is static because the returned span
// merely points at it.
std::span<const EnumName> NamesOf(Shape) {
    static constexpr EnumName names[] = {{"Round", 0}, {"Square", 1}, {"Box", 1}, {"Star", 5}};
    return names;
}

TEST(EnumName, ValuesReadAndPrintByTheirNames) {
    const struct {
        const char* text;
        bool known;
        Shape value;
        const char* written;
    } cases[] = {
        {"Round", true, Shape::Round, "Round"}, {"Star", true, Shape::Star, "Star"},
        {"Box", true, Shape::Square, "Square"}, {"box", false, Shape::Star, "Star"},
        {"", false, Shape::Star, "Star"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Starts as Star so that a failed parse is visible as an unchanged value. "Box" turns it
        // into Square, which prints as "Square", the earlier entry for 1.
        Shape read = Shape::Star;
        EXPECT_EQ(ParseEnum(c.text, read), c.known);
        EXPECT_EQ(read, c.value) << "an unknown text leaves the value alone";
        EXPECT_STREQ(NameOf(read), c.written) << "the first name is the one written";
    }
    // The value 2 lies in the gap, so the fallback text comes back.
    EXPECT_STREQ(NameOf(static_cast<Shape>(2)), "?");
    EXPECT_STREQ(NameOf(static_cast<Shape>(2), "unknown shape"), "unknown shape");
}

TEST(EnumName, TheRegistryGetsTheSameListForContent) {
    TypeRegistry::RegisterEnum<Shape>();
    const auto* registered = TypeRegistry::FindEnum(typeid(Shape));
    ASSERT_NE(registered, nullptr);
    const std::vector<std::pair<std::string, int>> expected = {
        {"Round", 0}, {"Square", 1}, {"Box", 1}, {"Star", 5}};
    EXPECT_EQ(*registered, expected);
}

} // namespace
} // namespace engine
