/*
 * Exercises the draw list without a camera: shapes, sprites and text are added, then the resulting
 * vertices, indices, commands and clip indices are inspected. Image fills are judged by geometry,
 * through the summed triangle area and sample points inside and outside, so the way a shape is cut
 * into triangles may change freely. A command is a run of triangles that share one state; a change
 * of clip between shapes starts a new one, and so does a text run.
 */
#include "render_fixture.h"

#include "engine/render/draw_list.h"

using namespace kt;

namespace
{

struct FillCase
{
    const char* name;
    ke::ImageFill fill;
    float area;       ///< fraction of the rectangle covered
    ke::Vec2 inside;  ///< a point (0..1 of the rectangle) that must be covered
    ke::Vec2 outside; ///< one that must not
};

// Tests the point against each triangle by the signs of three cross products. Mixed signs mean it
// lies outside; equal signs mean inside for either winding, so the order of the corners does not
// matter. A zero counts for neither side, which makes a point exactly on an edge covered.
bool Covered(const ke::DrawList& l, ke::Vec2 p)
{
    const auto& v = l.vertices();
    const auto& idx = l.indices();
    for (size_t i = 0; i + 2 < idx.size(); i += 3)
    {
        ke::Vec2 a = v[idx[i]].pos, b = v[idx[i + 1]].pos, c = v[idx[i + 2]].pos;
        // A triangle collapsed to one point gives three zero products for any p and would count as
        // covering it, so flat triangles are skipped.
        if (std::fabs(ke::Cross(b - a, c - a)) < 1e-6f) continue;
        float d1 = ke::Cross(b - a, p - a), d2 = ke::Cross(c - b, p - b), d3 = ke::Cross(a - c, p - c);
        bool neg = d1 < 0 || d2 < 0 || d3<0, pos = d1> 0 || d2 > 0 || d3 > 0;
        if (!(neg && pos)) return true;
    }
    return false;
}

} // namespace

TEST_F(RenderTest, ImageFillsCoverTheirShareOfTheRectangle)
{
    ke::SpriteHandle sq = Square(ke::Color::White(), 2); // any aspect: it is stretched to the rectangle
    const ke::Rect rect{100, 200, 400, 200};
    using M = ke::FillMethod;
    auto F = [](M m, float amount, int origin, bool cw = true)
    {
        ke::ImageFill f;
        f.method = m;
        f.amount = amount;
        f.origin = origin;
        f.clockwise = cw;
        return f;
    };
    // The sample points sit on both sides of the expected edge. For three quarters from origin 2,
    // the sweep starts at the top and runs clockwise through the top-right, bottom-right and
    // bottom-left quadrants, so {0.25, 0.25} is covered and {0.25, 0.75} in the top left is not.
    const FillCase cases[] = {
        {"none", F(M::None, 0.3f, 0), 1, {0.9f, 0.9f}, {-0.1f, 0.5f}},
        {"horizontal from left", F(M::Horizontal, 0.25f, 0), 0.25f, {0.2f, 0.5f}, {0.3f, 0.5f}},
        {"horizontal from right", F(M::Horizontal, 0.25f, 1), 0.25f, {0.8f, 0.5f}, {0.7f, 0.5f}},
        {"vertical from bottom", F(M::Vertical, 0.6f, 0), 0.6f, {0.5f, 0.55f}, {0.5f, 0.65f}},
        {"vertical from top", F(M::Vertical, 0.6f, 1), 0.6f, {0.5f, 0.45f}, {0.5f, 0.35f}},
        // Radial 360 from the bottom, clockwise: a quarter covers the bottom-left quadrant.
        {"radial360 quarter cw", F(M::Radial360, 0.25f, 0), 0.25f, {0.25f, 0.25f}, {0.75f, 0.25f}},
        {"radial360 quarter ccw", F(M::Radial360, 0.25f, 0, false), 0.25f, {0.75f, 0.25f}, {0.25f, 0.25f}},
        {"radial360 three quarters", F(M::Radial360, 0.75f, 2), 0.75f, {0.25f, 0.25f}, {0.25f, 0.75f}},
        {"radial180 half", F(M::Radial180, 0.5f, 0), 0.5f, {0.25f, 0.5f}, {0.75f, 0.5f}},
        {"radial90 half", F(M::Radial90, 0.5f, 0), 0.5f, {0.2f, 0.9f}, {0.9f, 0.2f}},
        {"empty", F(M::Radial360, 0, 0), 0, {2, 2}, {0.5f, 0.5f}},
    };
    for (const FillCase& c : cases)
    {
        ke::DrawList l;
        l.AddSpriteInRect(*sq, rect, ke::Color::White(), c.fill);
        // The rectangle holds 400 x 200 = 80000 square pixels, so a quarter fill must give 20000,
        // within 160.
        EXPECT_NEAR(TriangleArea(l.vertices(), l.indices()), c.area * rect.w * rect.h,
                    rect.w * rect.h * 0.002f)
            << c.name;
        auto at = [&](ke::Vec2 u) { return ke::Vec2{rect.x + u.x * rect.w, rect.y + u.y * rect.h}; };
        // An empty fill has no covered point; its {2, 2} only fills the field.
        if (c.area > 0)
        {
            EXPECT_TRUE(Covered(l, at(c.inside))) << c.name;
        }
        EXPECT_FALSE(Covered(l, at(c.outside))) << c.name;
    }

    // Aspect kept: a square sprite fits a wide rectangle as a centred square.
    ke::DrawList l;
    l.AddSpriteInRect(*sq, rect, ke::Color::White(), {}, true);
    EXPECT_NEAR(TriangleArea(l.vertices(), l.indices()), 200 * 200, 1.0f);
    ke::Rect b = l.BoundsSince(0);
    // The square is 200 wide in a width of 400, so it starts at 100 + (400 - 200) / 2 = 200.
    EXPECT_NEAR(b.x, 200, 0.01f);
    EXPECT_NEAR(b.w, 200, 0.01f);
}

TEST_F(RenderTest, ClipRectsNestAndSplitCommands)
{
    ke::DrawList l;
    l.AddRectFilled({0, 0, 10, 10}, ke::Color::White());
    l.AddRectFilled({10, 0, 10, 10}, ke::Color::White());
    ASSERT_EQ(l.commands().size(), 1u); // same state: one run
    l.PushClipRect({0, 0, 100, 100});
    // A nested clip is cut by the one around it: 50..150 meets 0..100 in 50..100, hence a width of
    // 50.
    l.PushClipRect({50, 50, 100, 100});
    EXPECT_EQ(l.currentClip(), (ke::Rect{50, 50, 50, 50}));
    l.AddRectFilled({0, 0, 10, 10}, ke::Color::White());
    l.PopClipRect();
    EXPECT_EQ(l.currentClip(), (ke::Rect{0, 0, 100, 100}));
    // With true the rectangle replaces the current clip instead of being cut by it; the
    // intersection with {0, 0, 100, 100} would be empty.
    l.PushClipRect({500, 500, 10, 10}, true);
    EXPECT_EQ(l.currentClip(), (ke::Rect{500, 500, 10, 10}));
    l.PopClipRect();
    l.PopClipRect();
    l.PopClipRect(); // one too many is harmless
    l.AddRectFilled({0, 0, 10, 10}, ke::Color::White());
    ASSERT_EQ(l.commands().size(), 3u);
    EXPECT_EQ(l.commands()[1].clip, 1);
    EXPECT_EQ(l.commands()[2].clip, -1);
    EXPECT_EQ(l.commands()[1].indexCount, 6u);

    // Text runs are commands of their own, in order with the triangles, under the current clip.
    ke::TextService& text = game().Service<ke::TextService>();
    l.PushClipRect({0, 0, 300, 300});
    ke::TextStyle st;
    ke::Vec2 size = l.AddText(text, st, "LEVEL 3", {20, 100});
    EXPECT_GT(size.x, 50);
    EXPECT_GT(size.y, 30);
    ASSERT_EQ(l.texts().size(), 1u);
    EXPECT_EQ(l.commands().back().text, 0);
    // This is the fourth rectangle pushed, so its index is 3: popping goes back to the earlier
    // index but does not free the number for reuse, and older commands keep pointing at their own
    // clip.
    EXPECT_EQ(l.commands().back().clip, 3);
    EXPECT_EQ(l.texts()[0].text, "LEVEL 3");
}

TEST_F(RenderTest, SpritesTransformTintAndFeatherOnlyWhenAsked)
{
    ke::SpriteHandle disc = Disc(ke::Color::Hex(0x00FF00), 0.5f, 6, ke::Color::Hex(0x1E1B2E));
    ke::DrawList plain, soft;
    ke::Affine2 m = ke::Affine2::Translate({500, 500}) * ke::Affine2::Scale({100, 100});
    plain.AddSprite(*disc, m, ke::Color(1, 1, 1, 0.5f));
    soft.SetFeatherPixels(1);
    soft.AddSprite(*disc, m, ke::Color::White());
    EXPECT_GT(soft.triangleCount(), plain.triangleCount());
    for (auto& v : plain.vertices()) EXPECT_LE(v.color.a, 128);
    // The feather is about one pixel wide whatever the scale.
    ke::Rect pb = plain.BoundsSince(0), sb = soft.BoundsSince(0);
    EXPECT_NEAR(pb.w, 100, 1.0f); // the outline's outer edge is the disc's half unit
    float fringe = 0;
    // The fringe is measured from the vertices themselves. The check below expects it one pixel
    // beyond half the width from BoundsSince, so those bounds must leave the feather out.
    for (auto& v : soft.vertices()) fringe = std::max(fringe, (v.pos - ke::Vec2{500, 500}).Length());
    EXPECT_NEAR(fringe - sb.w * 0.5f, 1.0f, 0.2f);
}
