// Composite formatting with "{0}"-style placeholders, as the game's log lines write them.
//
//   ZevBasic::Format("level {0} of {1}", 3, 15)   -> "level 3 of 15"
//   ZevBasic::Format("{0:F2}s", 1.5f)             -> "1.50s"
//   "{{" and "}}" are literal braces. A placeholder whose index has no argument, or that is not closed,
//   is kept as written, so a bad format string shows up in the text instead of failing.
#pragma once

#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace ZevBasic
{

/// One argument: its text, and its value when it is a number (for "F<n>").
struct FormatValue
{
    std::string text;
    bool isNumber = false;
    double number = 0;
};

/// Bools read "True"/"False", enums their number, anything else as it streams.
template <class A>
FormatValue MakeFormatValue(const A& a)
{
    FormatValue v;
    if constexpr (std::is_same_v<A, bool>)
        v.text = a ? "True" : "False";
    else if constexpr (std::is_convertible_v<const A&, std::string_view>)
        v.text = std::string(std::string_view(a));
    else if constexpr (std::is_enum_v<A>)
        v.text = std::to_string(static_cast<long long>(a));
    else
    {
        std::ostringstream s;
        s << a;
        v.text = s.str();
        if constexpr (std::is_arithmetic_v<A>)
        {
            v.isNumber = true;
            v.number = static_cast<double>(a);
        }
    }
    return v;
}

/// Fills the placeholders of `format` from `args`.
std::string FormatValues(std::string_view format, const std::vector<FormatValue>& args);

/// Formats `format` with `args` (see the file comment).
template <class... A>
std::string Format(std::string_view format, const A&... args)
{
    return FormatValues(format, std::vector<FormatValue>{MakeFormatValue(args)...});
}

} // namespace ZevBasic
