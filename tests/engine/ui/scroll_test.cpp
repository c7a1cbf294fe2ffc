#include "engine/ui/scroll_rect.h"
#include "ui_fixture.h"

using namespace ke;
using kt::UiTest;

/// A 630 x 400 viewport at the screen centre with three 630-wide pages side by side.
struct ScrollTest : UiTest
{
    ScrollRect* sr = nullptr;
    RectTransform* content = nullptr;
    std::vector<Vec2> changes;
    void SetUp() override
    {
        GameObject* canvas = kt::MakeCanvas(scene());
        GameObject* view = kt::MakeBox(scene(), "Scroll", canvas->transform(), {540, 960}, {630, 400});
        kt::AddImage(view, Color::Hex(0x333333));
        view->AddComponent<RectMask2D>();
        sr = view->AddComponent<ScrollRect>();
        sr->vertical = false;
        GameObject* c =
            kt::MakeRect(scene(), "Content", view->transform(), {0, 0}, {0, 1}, {0, 0}, {1890, 0}, {0, 0.5f});
        content = AsRect(c->transform());
        sr->content = content;
        sr->onValueChanged.AddListener([this](Vec2 p) { changes.push_back(p); });
        for (int i = 0; i < 3; ++i)
            kt::AddImage(kt::MakeBox(scene(), ("Page" + std::to_string(i)).c_str(), c->transform(),
                                     {315 + 630 * float(i), 200}, {600, 380}),
                         i == 1 ? Color::Hex(0xEF476F) : Color::Hex(0x118AB2));
        h.RunFrames(1);
    }
    float X() const { return content->anchoredPosition().x; }
};

TEST_F(ScrollTest, DragsMoveTheContentAndClampAtTheEdges)
{
    // 120 px left in 10 px steps: the drag begins at the first step (the threshold), so the content
    // follows the remaining 110.
    ui.Drag({540, 960}, {420, 960}, 0.2);
    EXPECT_NEAR(X(), -110, 1e-3f);
    EXPECT_NEAR(sr->horizontalNormalizedPosition(), 110.0f / 1260, 1e-4f);
    ASSERT_FALSE(changes.empty());
    EXPECT_NEAR(changes.back().x, 110.0f / 1260, 1e-4f);

    ui.Drag({540, 960}, {1000, 960}, 0.2); // far right: the left edge stops at the viewport's
    EXPECT_NEAR(X(), 0, 1e-3f);
    ui.Drag({800, 960}, {-900, 960}, 0.3); // far left: the right edge stops at the viewport's
    EXPECT_NEAR(X(), -1260, 1e-3f);
    EXPECT_NEAR(sr->horizontalNormalizedPosition(), 1, 1e-4f);

    // Vertical is off: an upward drag leaves the content where it is.
    ui.Drag({540, 900}, {540, 1100}, 0.2);
    EXPECT_NEAR(X(), -1260, 1e-3f);
    EXPECT_NEAR(content->anchoredPosition().y, 0, 1e-3f);
}

TEST_F(ScrollTest, HorizontalFlagOffStopsSwipesButNotCode)
{
    sr->horizontal = false;
    ui.Drag({540, 960}, {200, 960}, 0.2);
    EXPECT_NEAR(X(), 0, 1e-3f);
    content->SetAnchoredPosition({-630, 0}); // a tween to a page still moves it
    h.RunFrames(1);
    EXPECT_NEAR(X(), -630, 1e-3f);
    sr->SetHorizontalNormalizedPosition(1);
    EXPECT_NEAR(X(), -1260, 1e-3f);
    // Only enabled axes are clamped: code may park the content anywhere while swipes are off, and the
    // clamp pulls it back once they are on again.
    content->SetAnchoredPosition({-5000, 0});
    h.RunFrames(1);
    EXPECT_NEAR(X(), -5000, 1e-3f);
    sr->horizontal = true;
    h.RunFrames(1);
    EXPECT_NEAR(X(), -1260, 1e-3f);
}

TEST_F(ScrollTest, NoInertiaStopsAtReleaseInertiaCoasts)
{
    ui.Drag({540, 960}, {340, 960}, 0.1);
    float atRelease = X();
    h.RunFrames(30);
    EXPECT_FLOAT_EQ(X(), atRelease);

    sr->inertia = true;
    content->SetAnchoredPosition({0, 0});
    ui.Drag({540, 960}, {340, 960}, 0.1);
    atRelease = X();
    h.RunFrames(10);
    EXPECT_LT(X(), atRelease - 50); // still moving left after the release
    h.RunFrames(600);
    float rest = X();
    EXPECT_EQ(sr->velocity().x, 0); // slowed down to a stop
    EXPECT_GE(rest, -1260);
    h.RunFrames(60);
    EXPECT_FLOAT_EQ(X(), rest);

    // A fling toward an edge stops there.
    ui.Drag({300, 960}, {0, 960}, 0.05);
    h.RunFrames(600);
    EXPECT_NEAR(X(), -1260, 1e-3f);
}

TEST_F(ScrollTest, MaskClipsTheContentDrawing)
{
    ui.Render();
    // Page 1 lies right of the viewport: clipped away; the viewport's own colour shows at its edge.
    EXPECT_EQ(ui.PixelAt({540, 960}).r, 0x11);
    EXPECT_EQ(ui.PixelAt({900, 960}).r, 0);
    content->SetAnchoredPosition({-630, 0});
    h.RunFrames(1);
    ui.Render();
    EXPECT_EQ(ui.PixelAt({540, 960}).r, 0xEF);
    ui.Screenshot(::testing::TempDir() + "ui_scroll_test.png");
}
