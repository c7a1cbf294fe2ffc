/*
 * Checks UI elements whose look changes over time or by setting: partly filled images, buttons
 * that are pressed or disabled, and tweened rects and images. Tests change component values or
 * send pointer input, run frames so the change takes effect, then compare rendered pixels or read
 * the values back. Elements sit on black, so a colour channel of 0 means nothing was drawn there.
 */
#include "engine/ui/ui_tweens.h"
#include "ui_fixture.h"

using namespace ke;
using kt::UiTest;

namespace
{

struct FillCase
{
    const char* name;
    FillMethod method;
    // The meaning depends on the method: 0 is left, bottom or bottom for horizontal, vertical and
    // radial, 1 is right or top for the two linear ones, and 2 is the top for radial.
    int origin;
    // From the bottom, a clockwise quarter covers the lower left, while three quarters the other
    // way cover all but that part.
    bool clockwise;
    // Share of the image shown. A quarter from the left of a 400 wide image covers offsets -200 to
    // -100, so -150 is filled and -50 is not.
    float amount;
    std::vector<Vec2> on;  // offsets from the image centre (image is 400 x 400) that show the fill
    std::vector<Vec2> off; // offsets that do not
};

} // namespace

TEST_F(UiTest, ImageFillsShowTheirPart)
{
    const FillCase cases[] = {
        {"horizontal from the left",
         FillMethod::Horizontal,
         0,
         true,
         0.25f,
         {{-150, 0}},
         {{-50, 0}, {150, 0}}},
        {"horizontal from the right", FillMethod::Horizontal, 1, true, 0.5f, {{100, 150}}, {{-100, 0}}},
        {"vertical from the bottom", FillMethod::Vertical, 0, true, 0.5f, {{0, -100}}, {{0, 100}}},
        {"vertical from the top", FillMethod::Vertical, 1, true, 0.25f, {{150, 180}}, {{0, 0}, {0, -150}}},
        // A ring timer: from the bottom, clockwise on the screen (toward the left) a quarter.
        {"radial quarter",
         FillMethod::Radial360,
         0,
         true,
         0.25f,
         {{-100, -100}},
         {{100, -100}, {-100, 100}, {100, 100}}},
        {"radial three quarters ccw",
         FillMethod::Radial360,
         0,
         false,
         0.75f,
         {{100, -100}, {100, 100}, {-100, 100}},
         {{-100, -100}}},
        {"radial from the top", FillMethod::Radial360, 2, true, 0.5f, {{100, 100}, {100, -100}}, {{-100, 0}}},
        {"empty", FillMethod::Horizontal, 0, true, 0, {}, {{0, 0}, {-190, 0}}},
        {"full", FillMethod::Radial360, 0, true, 1, {{-150, 150}, {150, -150}, {0, 0}}, {}},
    };
    GameObject* canvas = kt::MakeCanvas(scene());
    GameObject* go = kt::MakeBox(scene(), "Timer", canvas->transform(), {540, 960}, {400, 400});
    Image* img = kt::AddImage(go, Color::Hex(0xFF0000));
    img->type = Image::Type::Filled;
    // One image serves all rows, so each pass must set all four fill values or the previous row's
    // would leak in.
    for (const FillCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        img->fillMethod = c.method;
        img->fillOrigin = c.origin;
        img->fillClockwise = c.clockwise;
        img->SetFillAmount(c.amount);
        h.RunFrames(1);
        ui.Render();
        for (Vec2 p : c.on) EXPECT_EQ(ui.PixelAt(Vec2{540, 960} + p).r, 255) << p.x << "," << p.y;
        for (Vec2 p : c.off) EXPECT_EQ(ui.PixelAt(Vec2{540, 960} + p).r, 0) << p.x << "," << p.y;
    }
    // The record reports the drawn part: a half-filled bar covers half the rect.
    img->fillMethod = FillMethod::Horizontal;
    img->fillOrigin = 0;
    img->SetFillAmount(0.5f);
    ui.Frame();
    const DrawRecord* r = ui.Record("Canvas/Timer");
    ASSERT_TRUE(r);
    // The left edge is 540 - 200 = 340, and half of 400 is 200.
    EXPECT_NEAR(r->bounds.x, 340, 1);
    EXPECT_NEAR(r->bounds.w, 200, 1);
    // Values above 1 are clamped by the setter, so the getter shows 1 without a frame.
    img->SetFillAmount(2);
    EXPECT_EQ(img->fillAmount(), 1);
}

TEST_F(UiTest, ButtonTintsWhilePressedAndWhenDisabled)
{
    GameObject* canvas = kt::MakeCanvas(scene());
    GameObject* go = kt::MakeBox(scene(), "Btn", canvas->transform(), {540, 960}, {300, 100});
    int clicks = 0;
    // The button counts into this local, which has to outlive the input sent below.
    Button* b = kt::AddButton(go, Color::White(), &clicks);
    b->pressedScale = 0.9f;
    h.RunFrames(1);
    ui.Render();
    EXPECT_EQ(ui.PixelAt({540, 960}).r, 255);

    ui.Press({540, 960});
    h.RunFrames(1);
    EXPECT_TRUE(b->isPressed());
    EXPECT_FLOAT_EQ(go->transform()->localScale().x, 0.9f);
    ui.Render();
    EXPECT_NEAR(ui.PixelAt({540, 960}).r, 199, 2); // the pressed colour, 0.78 grey
    // The half width shrinks from 150 to 0.9 * 150 = 135, so an offset of 145 now misses the
    // button.
    EXPECT_EQ(ui.PixelAt({540 + 145, 960}).r, 0);  // squashed: the edge moved in
    ui.Release({540, 960});
    h.RunFrames(1);
    // The click counts once the release has been handled by a frame.
    EXPECT_EQ(clicks, 1);
    EXPECT_FLOAT_EQ(go->transform()->localScale().x, 1);

    b->SetInteractable(false);
    h.RunFrames(1);
    ui.Render();
    Rgba8 px = ui.PixelAt({540, 960});
    EXPECT_NEAR(px.r, 100, 3); // 0.78 grey at half alpha over black
    // Pressing and releasing on the same spot would normally click, but a disabled button must
    // leave the count at 1.
    ui.Drag({540, 960}, {540, 960}, 0);
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiTest, TweensDriveAnchoredPositionSizeFillAndColour)
{
    GameObject* canvas = kt::MakeCanvas(scene());
    GameObject* go = kt::MakeBox(scene(), "Bar", canvas->transform(), {540, 960}, {400, 40});
    Image* img = kt::AddImage(go, Color::White());
    img->type = Image::Type::Filled;
    img->fillMethod = FillMethod::Horizontal;
    auto* rt = AsRect(go->transform());
    namespace tw = ke::tween;
    // Linear easing makes the halfway values predictable. X and y are tweened separately on one
    // position, so neither may overwrite the other's part.
    tw::AnchorPosX(rt, 100, 0.5f).SetEase(tw::Ease::Linear);
    tw::AnchorPosY(rt, 500, 0.5f);
    tw::SizeDelta(rt, {600, 80}, 0.5f);
    tw::FillAmount(img, 0.25f, 0.5f).SetEase(tw::Ease::Linear);
    tw::Fade(img, 0, 1.0f);
    h.RunSeconds(0.25);
    // After 0.25 of 0.5 seconds x should be 320 and the fill 1 - 0.75 / 2 = 0.625. X moves 880
    // units a second, so a tolerance of 8 allows about 9 ms of drift.
    EXPECT_NEAR(rt->anchoredPosition().x, 540 + (100 - 540) * 0.5f, 8); // about half way (frame rounding)
    EXPECT_NEAR(img->fillAmount(), 0.625f, 0.02f);
    // This brings the total to 1.25 seconds, past the longest tween, so the end values can be
    // compared exactly.
    h.RunSeconds(1.0);
    EXPECT_FLOAT_EQ(rt->anchoredPosition().x, 100);
    EXPECT_FLOAT_EQ(rt->anchoredPosition().y, 500);
    EXPECT_FLOAT_EQ(rt->sizeDelta().x, 600);
    EXPECT_FLOAT_EQ(img->fillAmount(), 0.25f);
    EXPECT_FLOAT_EQ(img->color.a, 0);
    EXPECT_FLOAT_EQ(img->color.r, 1);
    // The tweens die with their element.
    tw::AnchorPosX(rt, 0, 1);
    // The tween is still pending here. Running beyond its one second checks that stepping it no
    // longer touches the destroyed element, so rt and img must not be used from here on.
    scene().Destroy(go);
    h.RunSeconds(1.5);
}
