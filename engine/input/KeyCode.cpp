/*
 * Converts key codes to and from their names and hands the same names to the type registry. All
 * three functions use one table in which a name's position is the key's numeric value, so a name
 * that KeyCodeName gives for a real key parses back to that key.
 */
#include "engine/input/KeyCode.h"

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "engine/reflect/TypeRegistry.h"

namespace engine {

namespace {
// Must follow the order of the KeyCode enum exactly: "Escape" is entry 4 because KeyCode::Escape
// is 4. A key added to the enum needs its name at the same place here. With a name too few the
// array still compiles, but its last entry is null and the comparison in ParseKeyCode would read
// through it.
constexpr std::array<const char*, kKeyCodeCount> kNames = {"None",       "Backspace",   "Tab",
                                                           "Return",     "Escape",      "Space",
                                                           "Delete",     "UpArrow",     "DownArrow",
                                                           "RightArrow", "LeftArrow",   "Alpha0",
                                                           "Alpha1",     "Alpha2",      "Alpha3",
                                                           "Alpha4",     "Alpha5",      "Alpha6",
                                                           "Alpha7",     "Alpha8",      "Alpha9",
                                                           "A",          "B",           "C",
                                                           "D",          "E",           "F",
                                                           "G",          "H",           "I",
                                                           "J",          "K",           "L",
                                                           "M",          "N",           "O",
                                                           "P",          "Q",           "R",
                                                           "S",          "T",           "U",
                                                           "V",          "W",           "X",
                                                           "Y",          "Z",           "LeftShift",
                                                           "RightShift", "LeftControl", "RightControl",
                                                           "LeftAlt",    "RightAlt",    "F1",
                                                           "F2",         "F3",          "F4",
                                                           "F5",         "F6",          "F7",
                                                           "F8",         "F9",          "F10",
                                                           "F11",        "F12",         "Mouse0",
                                                           "Mouse1",     "Mouse2"};
} // namespace

// Values outside the table, Count included, give "None" instead of reading past its end.
const char* KeyCodeName(KeyCode key) {
    auto i = static_cast<size_t>(key);
    return i < kNames.size() ? kNames[i] : "None";
}

// Matches the whole name and its case, so "space" gives None. An unknown name and the name "None"
// give the same result, and callers can't tell them apart.
KeyCode ParseKeyCode(std::string_view name) {
    for (size_t i = 0; i < kNames.size(); ++i)
        if (name == kNames[i]) return static_cast<KeyCode>(i);
    return KeyCode::None;
}

void RegisterKeyCodeNames() {
    std::vector<std::pair<std::string, int>> names;
    names.reserve(kNames.size());
    for (size_t i = 0; i < kNames.size(); ++i) names.emplace_back(kNames[i], static_cast<int>(i));
    TypeRegistry::RegisterEnum<KeyCode>(std::move(names));
}

} // namespace engine
