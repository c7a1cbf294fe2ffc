// Placeholder formatting for texts and log lines, and the number forms they use.
//
//   Format("{0}/{1}", 4, 10)      -> "4/10"
//   Format("{0:F2}s", 1.5f)       -> "1.50s"  ("F<n>": n decimals of a number; "F" alone is 2)
//   Format("{0}", 9.5f)           -> "9.5"    (floats in the short general form)
//
// "{{" and "}}" are literal braces. A placeholder whose index has no argument, or that is not closed, is
// kept as written, so a bad format string shows up in the text instead of failing.
#pragma once

#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace ke
{

/// Decimal digits of an integer, with a leading '-' when negative.
std::string FormatInt(int64_t value);

/// The shortest general form with at most `significant` significant digits: no trailing zeros, no
/// decimal point for whole numbers, an exponent ("1.5E+08", "1E-05") only below 1e-4 or from
/// 10^significant on.
std::string FormatGeneral(double value, int significant = 7);

/// One argument: its text, and its value when it is a number (for "F<n>").
struct FormatArg
{
    std::string text;
    bool isNumber = false;
    double number = 0;
};

/// Bools read "True"/"False", a char itself, other integers and enums in decimal, floats in the
/// general form, strings as they are, anything else as it streams.
template <class T>
FormatArg MakeFormatArg(const T& v)
{
    FormatArg a;
    if constexpr (std::is_same_v<T, bool>)
        a.text = v ? "True" : "False";
    else if constexpr (std::is_same_v<T, char>)
        a.text = std::string(1, v);
    else if constexpr (std::is_enum_v<T>)
        a.text = FormatInt(int64_t(v));
    else if constexpr (std::is_arithmetic_v<T>)
    {
        if constexpr (std::is_unsigned_v<T>)
            a.text = std::to_string(uint64_t(v));
        else if constexpr (std::is_integral_v<T>)
            a.text = FormatInt(int64_t(v));
        else
            a.text = FormatGeneral(double(v), std::is_same_v<T, float> ? 7 : 15);
        a.isNumber = true;
        a.number = double(v);
    }
    else if constexpr (std::is_convertible_v<const T&, std::string_view>)
        a.text = std::string(std::string_view(v));
    else
    {
        std::ostringstream s;
        s << v;
        a.text = s.str();
    }
    return a;
}

/// Replaces the placeholders of `pattern` ("{0}", "{1:F2}", ...) by `args` (see the file comment).
std::string FormatPlaceholders(std::string_view pattern, const std::vector<FormatArg>& args);

/// FormatPlaceholders with any mix of numbers and strings.
template <class... A>
std::string Format(std::string_view pattern, const A&... args)
{
    return FormatPlaceholders(pattern, {MakeFormatArg(args)...});
}

} // namespace ke
