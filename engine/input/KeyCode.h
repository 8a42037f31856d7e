#pragma once

#include <cstdint>

#include "engine/core/EnumName.h"

namespace engine {

// Keys the game can ask about. Escape is also what a phone's back button sends.
// Mouse0..Mouse2 read the mouse buttons, so a key binding can name them.
enum class KeyCode : uint16_t {
    None,
    Backspace,
    Tab,
    Return,
    Escape,
    Space,
    Delete,
    UpArrow,
    DownArrow,
    RightArrow,
    LeftArrow,
    Alpha0,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    LeftShift,
    RightShift,
    LeftControl,
    RightControl,
    LeftAlt,
    RightAlt,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Mouse0,
    Mouse1,
    Mouse2,
    Count
};

constexpr int kKeyCodeCount = static_cast<int>(KeyCode::Count);

// "Space", "A", "Alpha1", "UpArrow", ...: content writes key codes by name.
std::span<const EnumName> NamesOf(KeyCode);

} // namespace engine
