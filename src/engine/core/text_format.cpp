#include "engine/core/text_format.h"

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
    if (value == 0) return "0";
    significant = significant < 1 ? 1 : significant > 17 ? 17 : significant;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*g", significant, value);
    std::string s = buf;
    size_t e = s.find('e');
    if (e == std::string::npos) return s;
    // printf writes "1.5e+08"; the general form used on screen is "1.5E+08".
    std::string mantissa = s.substr(0, e);
    int exponent = std::atoi(s.c_str() + e + 1);
    char ex[16];
    std::snprintf(ex, sizeof ex, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    return mantissa + ex;
}

namespace
{

// "F<n>" with n in 0..15 ("F" alone is 2); -1 for any other style.
int FixedDecimals(std::string_view style)
{
    if (style.empty() || (style[0] != 'F' && style[0] != 'f')) return -1;
    if (style.size() == 1) return 2;
    int n = 0;
    for (char c : style.substr(1))
    {
        if (c < '0' || c > '9') return -1;
        n = n * 10 + (c - '0');
        if (n > 15) return -1;
    }
    return n;
}

std::string Fixed(double v, int decimals)
{
    char buf[400]; // room for the largest double in fixed notation
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}

// The argument index of a placeholder body ("0", "12:F2"), or -1 when it is not one.
int PlaceholderIndex(std::string_view digits)
{
    if (digits.empty() || digits.size() > 4) return -1;
    int index = 0;
    for (char d : digits)
    {
        if (d < '0' || d > '9') return -1;
        index = index * 10 + (d - '0');
    }
    return index;
}

} // namespace

std::string FormatPlaceholders(std::string_view pattern, const std::vector<FormatArg>& args)
{
    std::string out;
    out.reserve(pattern.size() + 16 * args.size());
    for (size_t i = 0; i < pattern.size(); ++i)
    {
        char c = pattern[i];
        if ((c == '{' || c == '}') && i + 1 < pattern.size() && pattern[i + 1] == c)
        {
            out += c;
            ++i;
            continue;
        }
        size_t close = c == '{' ? pattern.find('}', i) : std::string_view::npos;
        if (close != std::string_view::npos)
        {
            std::string_view body = pattern.substr(i + 1, close - i - 1), style;
            if (size_t colon = body.find(':'); colon != std::string_view::npos)
            {
                style = body.substr(colon + 1);
                body = body.substr(0, colon);
            }
            int index = PlaceholderIndex(body);
            if (index >= 0 && size_t(index) < args.size())
            {
                const FormatArg& a = args[size_t(index)];
                int decimals = FixedDecimals(style);
                out += a.isNumber && decimals >= 0 ? Fixed(a.number, decimals) : a.text;
                i = close;
                continue;
            }
        }
        // Not a placeholder with an argument: the brace is text, and the scan goes on after it.
        out += c;
    }
    return out;
}

} // namespace ke
