// Keys: the keyboard keys the game and scripts name, independent of the platform layer.
#pragma once

#include <cstdint>
#include <string_view>

namespace ke
{

enum class Key : uint8_t
{
    None,
    Escape,
    Back, ///< the phone's back key (Escape on a desktop keyboard is separate)
    Return,
    Space,
    Backspace,
    Tab,
    Left,
    Right,
    Up,
    Down,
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
    Num0,
    Num1,
    Num2,
    Num3,
    Num4,
    Num5,
    Num6,
    Num7,
    Num8,
    Num9,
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
    Count
};

/// The key's name as scripts write it ("Escape", "A", "Num1", "F1"); "None" for Key::None.
const char* KeyName(Key key);
/// The key of a name, ignoring case ("escape", "esc" and "Escape" all work); Key::None when unknown.
Key KeyFromName(std::string_view name);

} // namespace ke
