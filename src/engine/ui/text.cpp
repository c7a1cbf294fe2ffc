/*
 * Breaks a text into lines of coloured pieces and draws them aligned in the element's rectangle.
 * Layout flattens the markup into visible bytes with a run index for each, wraps them into byte
 * ranges, then cuts the ranges where the run changes. The result is kept until one of the compared
 * inputs changes, so Lines, PreferredHeight and Draw can each call Layout first. Final colours are
 * settled in Draw.
 */
#include "engine/ui/text.h"

#include "engine/core/game_object.h"

namespace ke
{

namespace
{

/// Bytes of the UTF-8 code point starting at s[i] (1 for a stray byte).
size_t CodePointLength(std::string_view s, size_t i)
{
    unsigned char c = static_cast<unsigned char>(s[i]);
    // The lead byte's high bits give the length: 0xC3 >> 5 is 6, so two bytes. A sequence cut off
    // by the end counts as 1, which keeps callers inside the string.
    size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
    return i + n <= s.size() ? n : 1;
}

struct Styled
{
    std::string text;       // visible characters
    std::vector<int> runOf; // per byte: index into runs
    std::vector<RichTextRun> runs;
};

Styled Flatten(const std::string& text, bool rich)
{
    Styled s;
    // With white as the base, tags keep their own alpha; Draw multiplies the text's alpha in
    // later.
    if (rich)
        s.runs = ParseRichText(text, Color::White());
    else
        s.runs = {{text, Color::White(), false}};
    for (size_t r = 0; r < s.runs.size(); ++r)
    {
        s.text += s.runs[r].text;
        s.runOf.insert(s.runOf.end(), s.runs[r].text.size(), int(r));
    }
    return s;
}

} // namespace

TextStyle Text::Style(Color c) const
{
    TextStyle st;
    st.face = fontStyle;
    st.size = float(fontSize);
    st.color = c;
    if (const Outline* o = gameObject()->GetComponent<Outline>(); o && o->enabled())
    {
        st.outline = o->thickness();
        st.outlineColor = o->effectColor;
    }
    return st;
}

void Text::Layout(TextService& service)
{
    RectTransform* rt = rectTransform();
    float width = rt ? rt->rect().w : 0;
    TextStyle st = Style(Color::White());
    // Colour is not compared, so fading or tinting a text does not lay it out again. Outline
    // thickness is, because it is part of the measured style.
    if (text == laidText_ && width == laidWidth_ && fontSize == laidSize_ && fontStyle == laidFace_ &&
        wrap == laidWrap_ && supportRichText == laidRich_ && lineSpacing == laidSpacing_ &&
        st.outline == laidOutline_)
        return;
    laidText_ = text;
    laidWidth_ = width;
    laidSize_ = fontSize;
    laidFace_ = fontStyle;
    laidWrap_ = wrap;
    laidRich_ = supportRichText;
    laidSpacing_ = lineSpacing;
    laidOutline_ = st.outline;
    lines_.clear();
    lineHeight_ = service.LineMetrics(st).lineSkip * lineSpacing;

    Styled s = Flatten(text, supportRichText);
    const std::string& all = s.text;
    auto measure = [&](size_t a, size_t b)
    { return service.MeasureWidth(st, std::string_view(all).substr(a, b - a)); };

    // Line breaks as [start, end) byte ranges of `all`.
    std::vector<std::pair<size_t, size_t>> ranges;
    size_t para = 0;
    // The <= lets empty text and a final newline produce an empty line: "a\n" gives [0,1) and
    // [2,2).
    while (para <= all.size())
    {
        size_t paraEnd = all.find('\n', para);
        if (paraEnd == std::string::npos) paraEnd = all.size();
        size_t start = para;
        bool broke = false;
        while (wrap && width > 0 && start < paraEnd && measure(start, paraEnd) > width)
        {
            // The longest run of whole words that fits; a word wider than the line breaks by characters.
            size_t fit = start, i = start;
            while (i < paraEnd)
            {
                size_t space = all.find(' ', i);
                // The search runs over the whole text, so a space found in a later paragraph is
                // cut back to this one's end.
                size_t wordEnd = space == std::string::npos || space > paraEnd ? paraEnd : space;
                if (measure(start, wordEnd) > width) break;
                // With room for five equal characters, "aa bb cc" accepts ends 2 and 5 and refuses
                // 8, giving the range [0,5).
                fit = wordEnd;
                i = wordEnd + 1;
            }
            if (fit == start)
            {
                // The first code point is taken unmeasured, so a line narrower than one character
                // still advances and the loop ends.
                size_t k = start + CodePointLength(all, start);
                fit = k;
                while (k < paraEnd)
                {
                    size_t next = k + CodePointLength(all, k);
                    if (measure(start, next) > width) break;
                    fit = k = next;
                }
            }
            ranges.push_back({start, fit});
            broke = true;
            // Spaces at the break belong to neither line, so the next one starts with a word.
            start = fit;
            while (start < paraEnd && all[start] == ' ') ++start;
        }
        // If only spaces followed the last break, no extra line is added, while an empty paragraph
        // still gets its own.
        if (start < paraEnd || !broke) ranges.push_back({start, paraEnd});
        para = paraEnd + 1;
    }

    for (auto [a, b] : ranges)
    {
        Line line;
        size_t i = a;
        while (i < b)
        {
            // A piece ends where the run index changes, so it has a single colour. An empty range
            // gives a line without pieces that still takes up height.
            size_t j = i;
            while (j < b && s.runOf[j] == s.runOf[i]) ++j;
            const RichTextRun& run = s.runs[size_t(s.runOf[i])];
            Piece p;
            p.text = all.substr(i, j - i);
            p.color = run.color;
            p.tagged = run.tagged;
            p.x = line.width;
            p.width = service.MeasureWidth(st, p.text);
            line.width += p.width;
            line.pieces.push_back(std::move(p));
            i = j;
        }
        lines_.push_back(std::move(line));
    }
}

const std::vector<Text::Line>& Text::Lines(TextService& service)
{
    Layout(service);
    return lines_;
}

float Text::PreferredWidth(TextService& service)
{
    // Measures paragraphs unwrapped and leaves the stored lines alone, so the answer does not
    // depend on the rectangle's present width.
    Styled s = Flatten(text, supportRichText);
    TextStyle st = Style(Color::White());
    float w = 0;
    size_t start = 0;
    while (start <= s.text.size())
    {
        size_t end = s.text.find('\n', start);
        if (end == std::string::npos) end = s.text.size();
        w = std::max(w, service.MeasureWidth(st, std::string_view(s.text).substr(start, end - start)));
        start = end + 1;
    }
    return w;
}

float Text::PreferredHeight(TextService& service)
{
    Layout(service);
    if (lines_.empty()) return 0;
    float box = service.LineMetrics(Style(Color::White())).height;
    // One line takes the full box and the others add a line step each: box 24, step 20 and three
    // lines make 64.
    return box + lineHeight_ * float(lines_.size() - 1);
}

void Text::Draw(UiDrawContext& ctx)
{
    RectTransform* rt = rectTransform();
    if (!rt || text.empty()) return;
    Color base = DrawColor(ctx.alpha);
    if (base.a <= 0) return;
    Layout(ctx.text);
    Rect r = rt->rect();
    TextStyle st = Style(base);
    // The outline's colour comes from its own component, so the inherited alpha is applied to it
    // separately.
    st.outlineColor.a *= ctx.alpha;
    float box = ctx.text.LineMetrics(st).height;
    float total = lines_.empty() ? 0 : box + lineHeight_ * float(lines_.size() - 1);
    // The free height is shared by the alignment: 100 high with 64 of text, centred, starts 18
    // below the top. Text that is too tall makes this negative and spills over both ends.
    float top = r.yMax() - (r.h - total) * AnchorDown(alignment);
    const Color tn = Graphic::tint();
    for (size_t i = 0; i < lines_.size(); ++i)
    {
        float lineTop = top - lineHeight_ * float(i);
        // Stops at the first line whose bottom falls more than half a unit below the rectangle;
        // the later ones lie lower for a positive line height.
        if (truncate && lineTop - box < r.yMin() - 0.5f) break;
        const Line& line = lines_[i];
        float x0 = r.xMin() + (r.w - line.width) * AnchorX(alignment);
        for (const Piece& p : line.pieces)
        {
            // A tag replaces the text's colour but not the tint or the fade, so both are
            // multiplied in here.
            st.color = p.tagged
                           ? Color{p.color.r * tn.r, p.color.g * tn.g, p.color.b * tn.b, p.color.a * base.a}
                           : base;
            ctx.list.AddText(ctx.text, st, p.text, {x0 + p.x, lineTop}, ctx.toScreen);
        }
    }
}

std::string Text::describe() const
{
    return supportRichText ? StripRichText(text) : text;
}

} // namespace ke
