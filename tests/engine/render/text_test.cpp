/*
 * Checks the text service in three steps: measuring strings, caching the rasterised runs and
 * drawing them into an offscreen picture. Sizes are mostly compared with each other rather than
 * with fixed numbers. A run is cached under its string together with its style and scale, and it
 * leaves the cache after too many frames without use or when the cache exceeds its byte budget.
 */
#include "render_fixture.h"

#include "engine/render/sdl_offscreen.h"
#include "engine/render/text.h"

using namespace kt;

TEST_F(RenderTest, TextMeasuresByFaceSizeAndOutline)
{
    ke::TextService& text = game().Service<ke::TextService>();
    // Stops the test here when the fonts are missing, since no measurement after this would mean
    // anything.
    ASSERT_TRUE(text.available()) << "DejaVu fonts missing (fonts-dejavu-core)";
    ke::TextStyle regular;
    regular.size = 40;
    ke::TextStyle bold = regular;
    bold.face = ke::FontFace::Bold;
    ke::TextStyle outlined = bold;
    outlined.outline = 4;
    ke::TextStyle big = regular;
    big.size = 80;

    ke::TextMetrics r = text.Measure(regular, "LEVEL 3");
    ke::TextMetrics b = text.Measure(bold, "LEVEL 3");
    ke::TextMetrics o = text.Measure(outlined, "LEVEL 3");
    ke::TextMetrics g = text.Measure(big, "LEVEL 3");
    EXPECT_GT(r.width, 100);
    EXPECT_GT(b.width, r.width);
    // An outline of 4 adds 4 on each side, so width and height both grow by 8.
    EXPECT_FLOAT_EQ(o.width, b.width + 8);
    EXPECT_FLOAT_EQ(o.height, b.height + 8);
    EXPECT_NEAR(g.width, 2 * r.width, r.width * 0.1f);
    EXPECT_GT(r.height, 40);
    EXPECT_LT(r.ascent, r.height);
    EXPECT_GT(text.Measure(regular, "LEVEL 30").width, r.width);
    EXPECT_EQ(text.Measure(regular, "").width, 0);
    EXPECT_EQ(text.LineMetrics(regular).height, r.height);
    // Runs side by side measure as the whole (what rich text relies on), give or take kerning.
    float split = text.MeasureWidth(regular, "LEVEL ") + text.MeasureWidth(regular, "3");
    EXPECT_NEAR(split, r.width, 3.0f);
}

TEST_F(RenderTest, TextRunsAreCachedByStyleAndStringAndEvicted)
{
    ke::TextService& text = game().Service<ke::TextService>();
    ke::TextStyle st;
    st.size = 48;
    st.outline = 4;
    ke::TexturePtr a = text.Rasterize(st, "GOLD");
    ASSERT_TRUE(a);
    // The same pointer, not just an equal picture: the second call must be answered from the
    // cache.
    EXPECT_EQ(text.Rasterize(st, "GOLD"), a);
    ke::TextStyle gold = st;
    gold.color = ke::Color::Hex(0xFFD166);
    EXPECT_NE(text.Rasterize(gold, "GOLD"), a);
    EXPECT_NE(text.Rasterize(st, "GOLD", 0.5f), a);
    EXPECT_NEAR(text.Rasterize(st, "GOLD", 0.5f)->width(), a->width() * 0.5f, 4);
    // The three are the white run, the gold one and the one at half scale. The repeated requests
    // have added none.
    EXPECT_EQ(text.cachedRuns(), 3u);
    // The outline shows in the outline colour around white letters.
    bool white = false, dark = false;
    for (int i = 0; i < a->width() * a->height(); ++i)
    {
        const uint8_t* p = a->pixels() + i * 4;
        white |= p[0] > 250 && p[1] > 250 && p[2] > 250 && p[3] > 250;
        // The bytes of the default outline colour in R, G, B order. The alpha test skips the soft
        // edge pixels, which are only partly covered.
        dark |= p[0] == 0x1E && p[1] == 0x1B && p[2] == 0x2E && p[3] > 250;
    }
    EXPECT_TRUE(white && dark);

    // A budget of 64 MiB that these runs don't come near, so only the limit of 3 frames without
    // use can evict here.
    text.SetCacheBudget(64u << 20, 3);
    for (int i = 0; i < 3; ++i)
    {
        text.Rasterize(st, "GOLD"); // kept in use
        text.EndFrame();
    }
    // A fourth frame, without a request. "GOLD" in white was used one frame earlier and stays,
    // while the other two have been idle for all four and are gone.
    text.EndFrame();
    EXPECT_EQ(text.cachedRuns(), 1u);
    // A budget of one byte takes effect at once, without waiting for EndFrame.
    text.SetCacheBudget(1, 100); // over budget: everything goes
    EXPECT_EQ(text.cachedRuns(), 0u);
    EXPECT_EQ(text.Rasterize(st, ""), nullptr);
}

TEST_F(RenderTest, TextDrawsIntoTheOffscreenPictureInsideItsClip)
{
    // Black behind white letters, so any bright pixel in the counts below must come from text.
    MakeCamera()->backgroundColor = ke::Color::Black();
    ke::CanvasPassDef pass;
    pass.draw = [](ke::CanvasDrawContext& ctx)
    {
        ke::TextStyle st{ke::FontFace::Bold, 120, ke::Color::White(), 0};
        // The point is the top left corner of the run: y is up and the text hangs down from it,
        // which is why the checks below start at 1000 - size.y.
        ctx.list.AddText(ctx.text, st, "LOSE", {100, 1000});
        ctx.list.PushClipRect({600, 0, 480, 1920});
        ctx.list.AddText(ctx.text, st, "LOSE", {500, 600}); // half clipped away
        ctx.list.PopClipRect();
    };
    rs().AddCanvasPass(pass);
    ke::SdlOffscreenTarget target(540, 960, 3);
    target.Draw(rs().BuildFrame(), game().Service<ke::TextService>());
    EXPECT_EQ(target.stats().texts, 2); // each run lies in one band and is drawn there only
    // Counts bright pixels in a logical rectangle. The step of 2 matches the half-size target, so
    // each of its pixels is read once.
    auto whiteIn = [&](ke::Rect r)
    {
        int n = 0;
        for (int y = int(r.y); y < int(r.yMax()); y += 2)
            for (int x = int(r.x); x < int(r.xMax()); x += 2)
                n += target.PixelAtLogical({float(x), float(y)}).r > 200;
        return n;
    };
    ke::TextMetrics m = game().Service<ke::TextService>().Measure({ke::FontFace::Bold, 120}, "LOSE");
    ke::Vec2 size{m.width, m.height};
    EXPECT_GT(whiteIn({100, 1000 - size.y, size.x, size.y}), 50);
    EXPECT_EQ(whiteIn({100 + size.x + 10, 860, 300, 140}), 0);
    // Ends at 598, just short of the clip edge at 600, so that rounding at the edge can't bring in
    // a lit pixel.
    EXPECT_EQ(whiteIn({500, 600 - size.y, 98, size.y}), 0); // left of the clip
    EXPECT_GT(whiteIn({602, 600 - size.y, 200, size.y}), 20);
}
