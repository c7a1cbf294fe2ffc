/*
 * Tests how a Text component splits its string into lines and coloured pieces, and where the drawn
 * result lands. The fixture puts one label in a 400 x 300 box; each test changes the label's
 * fields and then asks for its lines again or renders a frame. Wrapping is compared with widths
 * measured by the same TextService that lays out the text, so no pixel widths of glyphs are
 * written down here.
 */
#include "engine/render/text.h"
#include "ui_fixture.h"

using namespace ke;
using kt::UiTest;

namespace
{

std::vector<std::string> LineTexts(Text* t, TextService& ts)
{
    std::vector<std::string> out;
    for (const Text::Line& l : t->Lines(ts))
    {
        std::string s;
        for (const Text::Piece& p : l.pieces) s += p.text;
        out.push_back(s);
    }
    return out;
}

} // namespace

struct TextTest : UiTest
{
    Text* text = nullptr;
    TextService& ts() { return h.game().Service<TextService>(); }
    void SetUp() override
    {
        GameObject* canvas = kt::MakeCanvas(scene());
        GameObject* go = kt::MakeBox(scene(), "Label", canvas->transform(), {540, 960}, {400, 300});
        text = go->AddComponent<Text>();
        text->fontSize = 40;
    }
    // Measures at size 40 to match the label's fontSize from SetUp; a test that changes the size
    // cannot compare against this.
    float Width(const std::string& s) { return ts().MeasureWidth(TextStyle{FontFace::Regular, 40}, s); }
};

TEST_F(TextTest, WrapsAtWordsAndBreaksLongWords)
{
    // Stops the test here, since the measurements below mean nothing without fonts.
    ASSERT_TRUE(ts().available()) << "the DejaVu fonts are part of the setup";
    text->text = "one two three four five six";
    auto lines = LineTexts(text, ts());
    ASSERT_GE(lines.size(), 2u);
    for (auto& l : lines)
    {
        EXPECT_LE(Width(l), 400) << l;
        EXPECT_NE(l.front(), ' ');
        EXPECT_NE(l.back(), ' ');
    }
    // The space at a wrap belongs to neither line, so putting one back between lines must restore
    // the original text exactly.
    std::string joined;
    for (auto& l : lines) joined += (joined.empty() ? "" : " ") + l;
    EXPECT_EQ(joined, text->text);

    text->text = "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\nb";
    lines = LineTexts(text, ts());
    // At least two lines for the long word, which has no space to break at, and one for the "b"
    // after the newline.
    ASSERT_GE(lines.size(), 3u);
    EXPECT_LE(Width(lines[0]), 400);
    EXPECT_EQ(lines.back(), "b");

    text->wrap = false;
    text->text = "one two three four five six seven";
    EXPECT_EQ(LineTexts(text, ts()).size(), 1u);
    // Wider than the 400 box, which proves that the single line comes from wrap being off and not
    // from a text that fits.
    EXPECT_GT(text->PreferredWidth(ts()), 400);
}

TEST_F(TextTest, RichRunsKeepTheirColoursAcrossLines)
{
    text->text = "plain <color=#FF0000>red words here</color> tail";
    text->color = Color{0, 1, 0, 1};
    const auto& lines = text->Lines(ts());
    int tagged = 0;
    std::string all;
    for (const Text::Line& l : lines)
        for (const Text::Piece& p : l.pieces)
        {
            if (p.tagged) tagged += int(p.text.size());
            all += p.text;
        }
    // "red words here" is 14 characters; a line break inside it drops the space it breaks at.
    EXPECT_GE(tagged, 13);
    // The upper bound catches neighbouring words being counted as tagged; the lower one allows for
    // a single dropped space, 14 - 1 = 13.
    EXPECT_LE(tagged, 14);
    EXPECT_FALSE(lines.front().pieces.front().tagged);
    EXPECT_EQ(StripRichText(text->text), "plain red words here tail");
    EXPECT_EQ(all.find('<'), std::string::npos);
    // Bad tags show literally.
    text->text = "<color=#12>x</color>";
    // With wrapping off the literal tag stays on one line and can be compared as one string.
    text->wrap = false;
    EXPECT_EQ(LineTexts(text, ts()), (std::vector<std::string>{"<color=#12>x</color>"}));
}

TEST_F(TextTest, AlignmentPlacesTheLinesInTheRect)
{
    text->text = "Hi";
    text->fontSize = 80;
    text->color = Color::White();
    const TextAnchor anchors[] = {TextAnchor::UpperLeft, TextAnchor::MiddleCenter, TextAnchor::LowerRight};
    for (TextAnchor a : anchors)
    {
        SCOPED_TRACE(int(a));
        text->alignment = a;
        ui.Frame();
        // Looked up again on each pass, after the frame that applies the new alignment.
        const DrawRecord* r = ui.Record("Canvas/Label");
        ASSERT_TRUE(r);
        // The rect spans x 340..740, y 810..1110.
        if (a == TextAnchor::UpperLeft)
        {
            EXPECT_NEAR(r->bounds.xMin(), 340, 1);
            EXPECT_NEAR(r->bounds.yMax(), 1110, 1);
        }
        else if (a == TextAnchor::MiddleCenter)
        {
            EXPECT_NEAR(r->bounds.center().x, 540, 1);
            EXPECT_NEAR(r->bounds.center().y, 960, 1);
        }
        else
        {
            EXPECT_NEAR(r->bounds.xMax(), 740, 1);
            EXPECT_NEAR(r->bounds.yMin(), 810, 1);
        }
        ui.Render();
        // Some glyph pixels lie inside the record's box.
        int lit = 0;
        // Samples every second pixel in both directions and counts the bright ones. The bounds
        // alone could be right with nothing drawn; the white text must also show up in the image.
        for (float x = r->bounds.xMin(); x < r->bounds.xMax(); x += 2)
            for (float y = r->bounds.yMin(); y < r->bounds.yMax(); y += 2) lit += ui.PixelAt({x, y}).r > 128;
        EXPECT_GT(lit, 20);
    }
}
