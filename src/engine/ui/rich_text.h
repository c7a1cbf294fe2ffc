// Rich text: `<color=#RRGGBB>…</color>` (or #RRGGBBAA) markup, nested, parsed into coloured runs.
// A tag that is malformed or has no partner stays in the text literally.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace ke
{

/// A stretch of text in one colour.
struct RichTextRun
{
    std::string text;
    Color color;
    bool tagged = false; ///< the colour comes from a tag (else it is the base colour)
    bool operator==(const RichTextRun&) const = default;
};

/// Splits `text` into runs. Untagged text takes `base`; a tag's colour replaces the base colour, with
/// the base alpha multiplied in (so fading a text fades its coloured parts too). Adjacent runs of
/// the same colour are merged; empty runs are dropped.
std::vector<RichTextRun> ParseRichText(std::string_view text, Color base);

/// The text without its (well-formed, matched) tags: what a reader sees.
std::string StripRichText(std::string_view text);

} // namespace ke
