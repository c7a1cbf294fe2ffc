// The display typeface of titles and buttons (Cherry Bomb One, installed by scripts/setup): found at run
// time, and when it is missing, one clear error and DejaVu Sans Bold in its place.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/game.h"
#include "engine/render/text.h"
#include "support/harness.h"

namespace
{

int Errors(kt::Harness& h, const std::string& text)
{
    int n = 0;
    for (const ke::LogRecord& r : h.log().records()) n += r.text.find(text) != std::string::npos;
    return n;
}

ke::TextStyle Style(ke::FontFace face)
{
    ke::TextStyle s;
    s.face = face;
    s.size = 60;
    return s;
}

TEST(Typeface, TheDisplayFaceIsFoundAndDrawsOtherLettersThanDejaVu)
{
    kt::Harness h;
    ke::TextService& text = h.game().Service<ke::TextService>();
    ASSERT_TRUE(text.available());
    ASSERT_TRUE(text.displayAvailable())
        << "no display font: scripts/setup installs " << ke::kDisplayFontPackage;
    EXPECT_NE(text.displayFontPath().find(ke::kDisplayFontFile), std::string::npos) << text.displayFontPath();
    const float display = text.MeasureWidth(Style(ke::FontFace::Display), "VICTORY! LEVEL 12");
    const float bold = text.MeasureWidth(Style(ke::FontFace::Bold), "VICTORY! LEVEL 12");
    EXPECT_GT(display, 0);
    EXPECT_GT(std::abs(display - bold), 10) << "the display face measures like DejaVu Sans Bold";
    EXPECT_NE(text.Rasterize(Style(ke::FontFace::Display), "GO!"), nullptr);
    EXPECT_EQ(Errors(h, "display font"), 0);
}

TEST(Typeface, AMissingDisplayFontIsReportedOnceAndDejaVuBoldTakesItsPlace)
{
    kt::Harness h;
    ke::TextService& text = h.game().Service<ke::TextService>();
    text.SetDisplayFont("/nonexistent/fonts/Missing.otf");
    const float display = text.MeasureWidth(Style(ke::FontFace::Display), "VICTORY!");
    const float bold = text.MeasureWidth(Style(ke::FontFace::Bold), "VICTORY!");
    EXPECT_FLOAT_EQ(display, bold);
    EXPECT_FALSE(text.displayAvailable());
    EXPECT_NE(text.Rasterize(Style(ke::FontFace::Display), "VICTORY!"), nullptr) << "titles vanish";
    text.MeasureWidth(Style(ke::FontFace::Display), "LOSE");
    EXPECT_EQ(Errors(h, "/nonexistent/fonts/Missing.otf"), 1);
    EXPECT_EQ(Errors(h, ke::kDisplayFontPackage), 1) << "the error does not say what to install";
    EXPECT_EQ(Errors(h, "DejaVu Sans Bold"), 1);
    // A font that turns up again is used once it is named.
    text.SetDisplayFont("");
    EXPECT_TRUE(text.displayAvailable());
}

} // namespace
