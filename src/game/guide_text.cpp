/*
 * Turns bracketed words red by splitting the text at each "[" and every later piece at "]".
 */
#include "game/guide_text.h"

#include <vector>

namespace kest
{

namespace
{

std::vector<std::string_view> Split(std::string_view s, char sep)
{
    std::vector<std::string_view> out;
    size_t start = 0;
    // Running one step past the end emits the last piece, so even empty input gives one piece and
    // pieces[0] exists.
    for (size_t i = 0; i <= s.size(); ++i)
        if (i == s.size() || s[i] == sep)
        {
            out.push_back(s.substr(start, i - start));
            start = i + 1;
        }
    return out;
}

/// Code points of UTF-8 text (continuation bytes are not counted).
size_t CodePoints(std::string_view s)
{
    size_t n = 0;
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
}

} // namespace

std::string FormatGuideText(std::string_view text)
{
    // Keeps a lone "[" visible; splitting it would leave just an empty red tag.
    if (CodePoints(text) == 1) return std::string(text);
    std::vector<std::string_view> pieces = Split(text, '[');
    std::string out(pieces[0]);
    for (size_t i = 1; i < pieces.size(); ++i)
    {
        // "b]c]d" gives b in red, then c; d is not output.
        std::vector<std::string_view> parts = Split(pieces[i], ']');
        out += "<color=#FF0000>";
        out += parts[0];
        out += "</color>";
        if (parts.size() > 1) out += parts[1];
    }
    return out;
}

} // namespace kest
