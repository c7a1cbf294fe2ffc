// Text: a string drawn with TrueType glyphs inside the element's rect — size, colour, alignment,
// wrapping, rich-text colour tags — and Outline, the effect that draws it with an outline.
#pragma once

#include <string>
#include <vector>

#include "engine/render/text.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout_types.h"
#include "engine/ui/rich_text.h"

namespace ke
{

class Text : public Graphic
{
public:
    std::string text;
    int fontSize = 40;
    FontFace fontStyle = FontFace::Regular;
    TextAnchor alignment = TextAnchor::UpperLeft;
    /// Break lines at the rect's width (else lines run past it).
    bool wrap = true;
    /// Hide lines that do not fit the rect's height (else they run past it).
    bool truncate = false;
    /// Multiplies the font's line distance.
    float lineSpacing = 1;
    bool supportRichText = true;

    /// One laid-out piece of a line: a run of one colour at an x offset.
    struct Piece
    {
        std::string text;
        Color color;         ///< a tag's colour (alpha relative to the text's), when `tagged`
        bool tagged = false; ///< else the piece takes the text's colour
        float x = 0;
        float width = 0;
    };
    struct Line
    {
        std::vector<Piece> pieces;
        float width = 0;
    };
    /// The lines as drawn now (laid out for the current rect, size and string; cached).
    const std::vector<Line>& Lines(TextService& service);
    /// Width of the unwrapped text in local units (what a layout would need).
    float PreferredWidth(TextService& service);
    /// Height of the laid-out lines in local units.
    float PreferredHeight(TextService& service);

    void Draw(UiDrawContext& ctx) override;
    const char* kind() const override { return "text"; }
    std::string describe() const override;

private:
    TextStyle Style(Color c) const;
    void Layout(TextService& service);

    std::vector<Line> lines_;
    float lineHeight_ = 0;
    std::string laidText_; // what the cache was built for
    float laidWidth_ = -1, laidSpacing_ = 0, laidOutline_ = 0;
    int laidSize_ = 0;
    FontFace laidFace_ = FontFace::Regular;
    bool laidWrap_ = false, laidRich_ = false;
};

/// Draws the text of its object's Text with an outline.
class Outline : public Component
{
public:
    Color effectColor{0, 0, 0, 0.5f};
    /// The outline's reach in local units (the larger component is the thickness).
    Vec2 effectDistance{1, -1};

    float thickness() const { return std::max(std::fabs(effectDistance.x), std::fabs(effectDistance.y)); }
};

} // namespace ke
