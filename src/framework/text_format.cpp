/*
 * Expands numbered placeholders in one left-to-right scan that copies literal text, collapses
 * doubled braces and swaps each placeholder for its argument. Arguments arrive already turned into
 * text, with a double beside it for numbers, so a fixed-point specifier reformats the double and
 * any other specifier falls back to the text.
 */
#include "framework/text_format.h"

#include <cstdio>

namespace ZevBasic
{

// "F<n>" with n in 0..15 ("F" alone is 2); none for other specifiers.
static int FixedDecimals(std::string_view spec)
{
    if (spec.empty() || (spec[0] != 'F' && spec[0] != 'f')) return -1;
    if (spec.size() == 1) return 2;
    int n = 0;
    for (char c : spec.substr(1))
    {
        if (c < '0' || c > '9') return -1;
        n = n * 10 + (c - '0');
        // Tested after each digit, so a long run of digits is rejected before n can overflow.
        if (n > 15) return -1;
    }
    return n;
}

static std::string Fixed(double v, int decimals)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}

std::string FormatValues(std::string_view format, const std::vector<FormatValue>& args)
{
    std::string out;
    out.reserve(format.size() + 16 * args.size());
    size_t i = 0;
    while (i < format.size())
    {
        char c = format[i];
        // A single '}' fails this test and is copied as plain text below.
        if (c == '}' && i + 1 < format.size() && format[i + 1] == '}')
        {
            out += '}';
            i += 2;
            continue;
        }
        if (c != '{')
        {
            out += c;
            ++i;
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '{')
        {
            out += '{';
            i += 2;
            continue;
        }
        size_t close = format.find('}', i);
        if (close == std::string_view::npos)
        {
            out.append(format.substr(i));
            break;
        }
        // For "{0:F2}" body starts as "0:F2", then splits into index text "0" and spec "F2".
        std::string_view body = format.substr(i + 1, close - i - 1);
        std::string_view spec;
        if (size_t colon = body.find(':'); colon != std::string_view::npos)
        {
            spec = body.substr(colon + 1);
            body = body.substr(0, colon);
        }
        size_t index = 0;
        // Four digits cap a usable index at 9999; a longer body may wrap index, but ok is already
        // false, so it goes unused.
        bool ok = !body.empty() && body.size() <= 4;
        for (char d : body)
            if (d < '0' || d > '9')
                ok = false;
            else
                index = index * 10 + size_t(d - '0');
        if (!ok || index >= args.size())
        {
            out.append(format.substr(i, close - i + 1));
        }
        else
        {
            const FormatValue& v = args[index];
            int decimals = FixedDecimals(spec);
            out += v.isNumber && decimals >= 0 ? Fixed(v.number, decimals) : v.text;
        }
        // Resumes after the brace, so braces inside inserted text are not expanded again.
        i = close + 1;
    }
    return out;
}

} // namespace ZevBasic
