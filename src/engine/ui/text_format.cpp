/*
 * Turns numbers into the short text shown on screen and fills numbered placeholders in a pattern.
 * The two steps are separate: arguments reach the placeholder pass already as strings, so it
 * copies them in without knowing their type.
 */
#include "engine/ui/text_format.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace ke
{

std::string FormatInt(int64_t value)
{
    return std::to_string(value);
}

std::string FormatGeneral(double value, int significant)
{
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    // Also catches negative zero, which printf would show as "-0".
    if (value == 0) return "0";
    significant = significant < 1 ? 1 : significant > 17 ? 17 : significant;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*g", significant, value);
    std::string s = buf;
    size_t e = s.find('e');
    if (e == std::string::npos) return s;
    // printf writes "1.5e+08"; the general form used on screen is "1.5E+08".
    std::string mantissa = s.substr(0, e);
    // Starts after the 'e'; atoi takes the sign and leading zeros, so "+08" becomes 8 and is
    // padded to two digits again below.
    int exponent = std::atoi(s.c_str() + e + 1);
    char ex[16];
    std::snprintf(ex, sizeof ex, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    return mantissa + ex;
}

std::string FormatPlaceholders(std::string_view pattern, const std::vector<std::string>& args)
{
    std::string out;
    out.reserve(pattern.size() + 16);
    for (size_t i = 0; i < pattern.size(); ++i)
    {
        char c = pattern[i];
        // Doubled braces are tested first, so "{{0}}" gives "{0}" and not an argument.
        if ((c == '{' || c == '}') && i + 1 < pattern.size() && pattern[i + 1] == c)
        {
            out += c;
            ++i;
            continue;
        }
        if (c == '{')
        {
            size_t close = pattern.find('}', i);
            if (close != std::string_view::npos && close > i + 1)
            {
                std::string_view digits = pattern.substr(i + 1, close - i - 1);
                // Four digits at most keep the index from overflowing. A non-digit still spoils
                // `index`, so `allDigits` has to be tested before it is used.
                bool allDigits = digits.size() <= 4;
                size_t index = 0;
                for (char d : digits)
                {
                    if (d < '0' || d > '9') allDigits = false;
                    index = index * 10 + size_t(d - '0');
                }
                if (allDigits && index < args.size())
                {
                    out += args[index];
                    // Going on after the '}' leaves inserted text unscanned: an argument holding
                    // "{1}" stays as it is.
                    i = close;
                    continue;
                }
            }
        }
        out += c;
    }
    return out;
}

} // namespace ke
