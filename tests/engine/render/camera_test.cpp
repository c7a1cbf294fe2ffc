/*
 * Checks the conversions between world, viewport, logical screen and window coordinates, and the
 * choice of the main camera. The logical screen is 1080 x 1920 with y growing upwards; a camera's
 * size, viewport and transform together decide where a world point lands on it. The letterbox then
 * links that screen to a window of another shape, where y grows downwards. The default camera
 * shows 10 units across 1080 px, so 108 px per unit is the scale behind the first test's numbers.
 */
#include "render_fixture.h"

#include "engine/render/display.h"

using namespace kt;

TEST_F(RenderTest, DefaultCameraShowsTenUnitsAcrossAndConvertsBothWays)
{
    ke::Camera* cam = MakeCamera("Main Camera", {2, -1});
    ke::Rect view = cam->WorldViewRect();
    EXPECT_NEAR(view.w, 10.0f, 1e-3f);
    EXPECT_NEAR(view.h, 10.0f * 1920 / 1080, 1e-3f);
    EXPECT_NEAR(view.center().x, 2.0f, 1e-4f);
    EXPECT_NEAR(cam->worldUnitsPerPixel(), 10.0f / 1080, 1e-6f);

    // Each pair is tried in both directions. At 108 px per unit, x = 2.5 lies 0.5 to the right of
    // the camera's centre at 2, giving 540 + 54 = 594. Screen z is the distance in front of the
    // camera, which sits at z = -10, so world z = 5 gives 15.
    struct Case
    {
        ke::Vec3 world;
        ke::Vec3 screen;
    } cases[] = {
        {{2, -1, 0}, {540, 960, 10}},                // the camera's centre, 10 in front of it
        {{-3, -1, 0}, {0, 960, 10}},                 // left edge
        {{7, -1 + 8.8888889f, 5}, {1080, 1920, 15}}, // top-right corner, deeper
        {{2.5f, -0.5f, -10}, {594, 1014, 0}},        // on the camera plane
    };
    for (auto& c : cases)
    {
        ke::Vec3 s = cam->WorldToScreenPoint(c.world);
        EXPECT_NEAR(s.x, c.screen.x, 0.02f);
        EXPECT_NEAR(s.y, c.screen.y, 0.02f);
        EXPECT_NEAR(s.z, c.screen.z, 1e-4f);
        ke::Vec3 w = cam->ScreenToWorldPoint(c.screen);
        EXPECT_NEAR(w.x, c.world.x, 1e-4f);
        EXPECT_NEAR(w.y, c.world.y, 1e-3f);
        EXPECT_NEAR(w.z, c.world.z, 1e-4f);
    }
    ke::Vec3 v = cam->WorldToViewportPoint({7, -1, 0});
    EXPECT_NEAR(v.x, 1.0f, 1e-5f);
    EXPECT_NEAR(v.y, 0.5f, 1e-5f);
    ke::Ray ray = cam->ScreenPointToRay({0, 0});
    EXPECT_NEAR(ray.origin.x, -3.0f, 1e-4f);
    EXPECT_NEAR(ray.origin.z, -10.0f, 1e-4f);
    EXPECT_EQ(ray.direction, ke::Vec3(0, 0, 1));
}

TEST_F(RenderTest, CameraSizeViewportAndTurnChangeTheMapping)
{
    ke::Camera* cam = MakeCamera();
    cam->orthographicSize = 4;             // 8 units high
    cam->viewport = {0.5f, 0, 0.5f, 0.5f}; // bottom-right quarter: 540 x 960 px
    EXPECT_NEAR(cam->aspect(), 540.0f / 960, 1e-6f);
    ke::Vec3 s = cam->WorldToScreenPoint({0, 0, 0});
    EXPECT_NEAR(s.x, 810, 1e-3f);
    EXPECT_NEAR(s.y, 480, 1e-3f);
    s = cam->WorldToScreenPoint({0, 4, 0}); // top of the view: 120 px per unit
    EXPECT_NEAR(s.y, 960, 1e-3f);

    // With the full viewport the same size of 4 spreads 8 units over 1920 px, so one unit is 240
    // px instead of 120.
    cam->viewport = {0, 0, 1, 1};
    cam->transform()->SetLocalEulerAngles({0, 0, 90}); // turned a quarter counter-clockwise
    s = cam->WorldToScreenPoint({0, 1, 0});            // world up now points to the screen's right
    EXPECT_NEAR(s.x, 540 + 240, 1e-2f);
    EXPECT_NEAR(s.y, 960, 1e-2f);
    ke::Vec3 w = cam->ScreenToWorldPoint({780, 960, 10});
    EXPECT_NEAR(w.x, 0, 1e-4f);
    EXPECT_NEAR(w.y, 1, 1e-4f);
}

TEST_F(RenderTest, MainCameraIsTheMarkedOneElseTheLowestDepth)
{
    EXPECT_EQ(ke::Camera::main(), nullptr);
    ke::Camera* ui = MakeCamera("UICam", {}, false);
    ui->depth = 5;
    EXPECT_EQ(ke::Camera::main(), ui);
    ke::Camera* other = MakeCamera("Other", {}, false);
    other->depth = -1;
    EXPECT_EQ(ke::Camera::main(), other);
    ke::Camera* main = MakeCamera("Main Camera", {}, true);
    // The marked camera wins although its depth of 3 is above the other's -1; depth decides only
    // while no active camera is marked.
    main->depth = 3;
    EXPECT_EQ(ke::Camera::main(), main);
    main->gameObject()->SetActive(false);
    EXPECT_EQ(ke::Camera::main(), other);
    scene().DestroyImmediate(other->gameObject());
    EXPECT_EQ(ke::Camera::main(), ui);
    // Deactivating a camera and destroying one both take it off the list, which leaves the UI
    // camera.
    ASSERT_EQ(rs().cameras().size(), 1u);
}

TEST_F(RenderTest, LetterboxMapsWindowPointsToTheLogicalScreen)
{
    struct Case
    {
        float w, h;
        ke::Vec2 window, logical;
    } cases[] = {
        {540, 960, {0, 0}, {0, 1920}},         // exact portrait at half size: top-left corner
        {540, 960, {270, 480}, {540, 960}},    // centre
        {1000, 960, {230, 960}, {0, 0}},       // too wide: bars left and right, 230 points each
        {540, 1200, {540, 120}, {1080, 1920}}, // too tall: bars above and below, 120 points each
        {1080, 1920, {10, 20}, {10, 1900}},
    };
    for (auto& c : cases)
    {
        // For 1000 x 960 the scale is the smaller of 1000 / 1080 and 960 / 1920, so 0.5; the
        // picture is 540 wide and (1000 - 540) / 2 = 230 remains on each side.
        ke::Letterbox b = ke::Letterbox::Fit(c.w, c.h);
        ke::Vec2 l = b.WindowToLogical(c.window);
        EXPECT_NEAR(l.x, c.logical.x, 1e-3f) << c.w << "x" << c.h;
        EXPECT_NEAR(l.y, c.logical.y, 1e-3f) << c.w << "x" << c.h;
        ke::Vec2 back = b.LogicalToWindow(l);
        EXPECT_NEAR(back.x, c.window.x, 1e-3f);
        EXPECT_NEAR(back.y, c.window.y, 1e-3f);
    }
    ke::Letterbox wide = ke::Letterbox::Fit(1000, 960);
    // x = 100 falls in the left bar: (100 - 230) / 0.5 = -260, outside 0..1080.
    EXPECT_FALSE(ke::Letterbox::OnScreen(wide.WindowToLogical({100, 500})));
    EXPECT_TRUE(ke::Letterbox::OnScreen(wide.WindowToLogical({500, 500})));
    // Without a window the display is the identity.
    ke::Display& d = game().Service<ke::Display>();
    EXPECT_FALSE(d.hasWindow());
    EXPECT_NEAR(d.letterbox().WindowToLogical({10, 20}).y, 1900, 1e-4f);
}
