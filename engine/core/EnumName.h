#pragma once

#include <array>
#include <concepts>
#include <cstddef>
#include <span>
#include <string_view>
#include <type_traits>

namespace engine {

// The text of one value of an enumeration. A value may have several (a second spelling content
// may use); the first is the one written.
struct EnumName {
    const char* name;
    int value;
};

// The names of a list whose values run from 0 in order:
//   static constexpr auto names = NumberedNames({"Restart", "Yoyo", "Incremental"});
template <size_t N> constexpr std::array<EnumName, N> NumberedNames(const char* const (&names)[N]) {
    std::array<EnumName, N> out{};
    for (size_t i = 0; i < N; ++i) out[i] = {names[i], static_cast<int>(i)};
    return out;
}

// An enumeration names its values by declaring `std::span<const EnumName> NamesOf(E)` beside
// itself. That one list is what TypeRegistry::RegisterEnum<E>() gives content and what log lines
// and saved files print and read, before the registry is filled as well as after.
template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E e) {
    { NamesOf(e) } -> std::convertible_to<std::span<const EnumName>>;
};

template <NamedEnum E> const char* NameOf(E value, const char* unknown = "?") {
    for (const EnumName& n : NamesOf(value))
        if (n.value == static_cast<int>(value)) return n.name;
    return unknown;
}

// False, leaving out alone, for a text that names no value.
template <NamedEnum E> bool ParseEnum(std::string_view text, E& out) {
    for (const EnumName& n : NamesOf(E{}))
        if (text == n.name) {
            out = static_cast<E>(n.value);
            return true;
        }
    return false;
}

} // namespace engine
