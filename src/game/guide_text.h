// The guide pop-up's text markup: a word in "[...]" shows red.
#pragma once

#include <string>
#include <string_view>

namespace kest
{

/// "a[b]c" -> "a<color=#FF0000>b</color>c". A text of one character is returned as it is. After each
/// "[", the part up to its "]" is wrapped in the red tag and the part up to the next "]" follows
/// plainly; a "[" never closed wraps the rest of its piece.
std::string FormatGuideText(std::string_view text);

} // namespace kest
