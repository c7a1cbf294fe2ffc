// Number and placeholder formatting for UI texts: "{0}/{1}", "+{0}", "{0}%", decimal integers and the
// general short form of a float ("10", "9.5").
#pragma once

#include <cstdint>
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

/// Replaces "{0}", "{1}", ... in `pattern` by `args`; "{{" and "}}" are literal braces. A
/// placeholder without an argument stays as written.
std::string FormatPlaceholders(std::string_view pattern, const std::vector<std::string>& args);

/// One argument as text: integers in decimal, floats in the general form, strings as they are.
template <class T>
std::string ToText(const T& v)
{
    if constexpr (std::is_same_v<T, bool>)
        return v ? "True" : "False";
    else if constexpr (std::is_integral_v<T>)
        return FormatInt(int64_t(v));
    else if constexpr (std::is_floating_point_v<T>)
        return FormatGeneral(double(v), std::is_same_v<T, float> ? 7 : 15);
    else
        return std::string(v);
}

/// FormatPlaceholders with any mix of numbers and strings: Format("{0}/{1}", 4, 10) is "4/10".
template <class... A>
std::string Format(std::string_view pattern, const A&... args)
{
    return FormatPlaceholders(pattern, {ToText(args)...});
}

} // namespace ke
