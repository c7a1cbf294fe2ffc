/*
 * Converts between Key values and script names through one table indexed by the enum value. Lookup
 * by name ignores case and also accepts a few short forms.
 */
#include "engine/input/keys.h"

#include <cctype>
#include <string>

namespace ke
{

namespace
{

// The order must follow the Key enum exactly, since the value is the index; the assert below
// compares only the count.
const char* const kNames[] = {
    "None", "Escape", "Back", "Return", "Space", "Backspace", "Tab",  "Left", "Right", "Up",   "Down", "A",
    "B",    "C",      "D",    "E",      "F",     "G",         "H",    "I",    "J",     "K",    "L",    "M",
    "N",    "O",      "P",    "Q",      "R",     "S",         "T",    "U",    "V",     "W",    "X",    "Y",
    "Z",    "Num0",   "Num1", "Num2",   "Num3",  "Num4",      "Num5", "Num6", "Num7",  "Num8", "Num9", "F1",
    "F2",   "F3",     "F4",   "F5",     "F6",    "F7",        "F8",   "F9",   "F10",   "F11",  "F12",
};
static_assert(sizeof(kNames) / sizeof(kNames[0]) == size_t(Key::Count), "one name per key");

bool EqualNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    // The cast is needed because std::tolower is undefined for negative char values.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

} // namespace

const char* KeyName(Key key)
{
    return key < Key::Count ? kNames[size_t(key)] : "None";
}

Key KeyFromName(std::string_view name)
{
    if (EqualNoCase(name, "esc")) return Key::Escape;
    if (EqualNoCase(name, "enter")) return Key::Return;
    // A bare digit is a short form: "7" gives Num0 + 7, which is Num7. This relies on Num0 to Num9
    // being consecutive.
    if (name.size() == 1 && std::isdigit(static_cast<unsigned char>(name[0])))
        return Key(size_t(Key::Num0) + size_t(name[0] - '0'));
    // Starts past "None", which ends in the same Key::None as an unknown name.
    for (size_t i = 1; i < size_t(Key::Count); ++i)
        if (EqualNoCase(name, kNames[i])) return Key(i);
    return Key::None;
}

} // namespace ke
