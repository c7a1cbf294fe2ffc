#include "ui_fixture.h"

using namespace ke;
using kt::UiTest;

namespace
{

struct MatchCase
{
    Vec2 screen;
    float match;
    float scale; // expected canvas scale factor
    Vec2 canvas; // expected canvas size in canvas units
};

} // namespace

TEST_F(UiTest, CanvasScalerMatchesWidthOrHeight)
{
    const MatchCase cases[] = {
        {{1080, 1920}, 0, 1, {1080, 1920}},
        {{1080, 2400}, 0, 1, {1080, 2400}},    // tall phone, match width: more room above and below
        {{1080, 2400}, 1, 1.25f, {864, 1920}}, // match height: narrower canvas
        {{1920, 1080}, 0, 1920.0f / 1080, {1080, 607.5f}}, // landscape, match width: very short canvas
        {{1920, 1080}, 1, 0.5625f, {3413.333f, 1920}},     // landscape, match height
        {{2160, 960}, 0.5f, 1, {2160, 960}},               // log blend: 2x wider and 2x shorter cancel out
    };
    GameObject* go = kt::MakeCanvas(scene());
    auto* canvas = go->GetComponent<Canvas>();
    auto* scaler = go->GetComponent<CanvasScaler>();
    // A marker anchored to the top-right corner of the canvas.
    GameObject* corner = kt::MakeRect(scene(), "corner", go->transform(), {1, 1}, {1, 1}, {0, 0}, {10, 10});
    UiSystem& uis = h.game().Service<UiSystem>();
    for (const MatchCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y << " match " << c.match);
        uis.SetScreenSize(c.screen);
        scaler->matchWidthOrHeight = c.match;
        uis.UpdateLayout();
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4f);
        Rect r = canvas->rectTransform()->rect();
        EXPECT_NEAR(r.w, c.canvas.x, 0.01f);
        EXPECT_NEAR(r.h, c.canvas.y, 0.01f);
        // Whatever the shape, the canvas covers the screen and the corner marker sits at its corner.
        Vec2 p = uis.ElementToScreen(corner->transform()).Apply({0, 0});
        EXPECT_NEAR(p.x, c.screen.x, 0.05f);
        EXPECT_NEAR(p.y, c.screen.y, 0.05f);
    }
}

TEST_F(UiTest, ScreenChangesReachEveryNestedRectangleAndLayoutChangesStay)
{
    // Stretched panels three deep with a marker at the innermost's top-right corner: whatever the
    // screen did before (new sizes, a size seen before, the same size again), the marker sits 30 x 40
    // canvas units in from the screen's corner; a change of the marker's own layout between two layouts
    // of an unchanged screen stays.
    GameObject* go = kt::MakeCanvas(scene());
    go->GetComponent<CanvasScaler>()->matchWidthOrHeight = 0;
    auto stretch = [&](const char* name, Transform* parent, Vec2 inset)
    {
        GameObject* p = kt::MakeRect(scene(), name, parent, {0, 0}, {1, 1}, {}, {});
        AsRect(p->transform())->SetOffsetMin(inset);
        AsRect(p->transform())->SetOffsetMax(-inset);
        return p;
    };
    GameObject* panel = stretch("Panel", go->transform(), {20, 30});
    GameObject* inner =
        stretch("Inner", stretch("Middle", panel->transform(), {0, 0})->transform(), {10, 10});
    GameObject* marker =
        kt::MakeRect(scene(), "Marker", inner->transform(), {1, 1}, {1, 1}, {0, 0}, {10, 10}, {1, 1});
    UiSystem& uis = h.game().Service<UiSystem>();
    auto expectCorner = [&](Vec2 screen, Vec2 inset)
    {
        const float s = screen.x / 1080;
        Vec2 p = uis.ElementToScreen(marker->transform()).Apply({0, 0});
        EXPECT_NEAR(p.x, screen.x - inset.x * s, 0.05f);
        EXPECT_NEAR(p.y, screen.y - inset.y * s, 0.05f);
    };
    for (Vec2 screen : {Vec2{1080, 1920}, Vec2{1080, 2400}, Vec2{1440, 2560}, Vec2{1080, 2400},
                        Vec2{1080, 2400}, Vec2{720, 1280}})
    {
        SCOPED_TRACE(testing::Message() << screen.x << "x" << screen.y);
        uis.SetScreenSize(screen);
        uis.UpdateLayout();
        expectCorner(screen, {30, 40});
        AsRect(marker->transform())->SetAnchoredPosition({-5, 0});
        uis.UpdateLayout();
        expectCorner(screen, {35, 40});
        AsRect(marker->transform())->SetAnchoredPosition({0, 0});
    }
}

TEST_F(UiTest, NestedCanvasesDrawAsLayersBySortingOrder)
{
    GameObject* root = kt::MakeCanvas(scene());
    GameObject* top = kt::MakeRect(scene(), "Top", root->transform(), {0, 0}, {1, 1}, {}, {});
    auto* topCanvas = top->AddComponent<Canvas>();
    topCanvas->overrideSorting = true;
    topCanvas->sortingOrder = 600;
    GameObject* window = kt::MakeRect(scene(), "Window", root->transform(), {0, 0}, {1, 1}, {}, {});
    auto* windowCanvas = window->AddComponent<Canvas>();
    windowCanvas->overrideSorting = true;
    windowCanvas->sortingOrder = 100;
    kt::AddImage(kt::MakeBox(scene(), "Toast", top->transform(), {540, 960}, {200, 200}), Color::Black());
    kt::AddImage(kt::MakeBox(scene(), "Dialog", window->transform(), {540, 960}, {400, 400}), Color::White());
    kt::AddImage(kt::MakeBox(scene(), "Back", root->transform(), {540, 960}, {800, 800}),
                 Color::Hex(0x808080));
    h.RunFrames(1);

    std::vector<std::string> order;
    for (const UiItem& it : h.game().Service<UiSystem>().DrawOrder())
        if (it.graphic) order.push_back(it.graphic->gameObject()->name());
    EXPECT_EQ(order, (std::vector<std::string>{"Back", "Dialog", "Toast"}));
    // The top-most hit is the toast; it is drawn last.
    EXPECT_EQ(h.game().Service<UiSystem>().Raycast({540, 960})->name(), "Toast");
    EXPECT_EQ(h.game().Service<UiSystem>().Raycast({540, 1100})->name(), "Dialog");
    ui.Render();
    EXPECT_EQ(ui.PixelAt({540, 960}).r, 0);
    EXPECT_EQ(ui.PixelAt({540, 1100}).r, 255);

    // Without its override the window draws with the root in hierarchy order: after Top's subtree.
    windowCanvas->overrideSorting = false;
    h.RunFrames(1);
    EXPECT_EQ(h.game().Service<UiSystem>().Raycast({540, 960})->name(), "Toast");
    topCanvas->sortingOrder = -5;
    h.RunFrames(1);
    EXPECT_EQ(h.game().Service<UiSystem>().Raycast({540, 960})->name(), "Back");
    ui.Render();
    EXPECT_EQ(ui.PixelAt({540, 960}).r, 128);
}

TEST_F(UiTest, CameraCanvasFillsItsCameraView)
{
    GameObject* camObj = scene().CreateObject("UICam");
    camObj->transform()->SetPosition({100, 50, -10});
    auto* cam = camObj->AddComponent<Camera>();
    cam->clearFlags = CameraClear::Nothing;
    GameObject* go = kt::MakeCanvas(scene());
    auto* canvas = go->GetComponent<Canvas>();
    canvas->renderMode = RenderMode::ScreenSpaceCamera;
    canvas->worldCamera = cam;
    GameObject* box = kt::MakeRect(scene(), "box", go->transform(), {1, 0}, {1, 0}, {-100, 100}, {200, 200});
    kt::AddImage(box, Color::Hex(0xFF0000));
    h.RunFrames(1);

    UiSystem& uis = h.game().Service<UiSystem>();
    Vec2 centre = uis.ElementToScreen(box->transform()).Apply({0, 0});
    EXPECT_NEAR(centre.x, 980, 0.05f);
    EXPECT_NEAR(centre.y, 100, 0.05f);
    // The canvas stands in the camera's view at planeDistance, in world units.
    EXPECT_NEAR(go->transform()->position().x, 100, 1e-3f);
    EXPECT_NEAR(go->transform()->position().z, 90, 1e-3f);
    EXPECT_EQ(uis.Raycast({980, 100}), box);
    // Screen points convert into the canvas's own units (a widget that follows a world object does this).
    Vec2 local;
    ASSERT_TRUE(uis.ScreenToLocal(go->transform(), {1080, 0}, local));
    EXPECT_NEAR(local.x, 540, 0.05f);
    EXPECT_NEAR(local.y, -960, 0.05f);
    EXPECT_TRUE(uis.RectangleContainsScreenPoint(AsRect(box->transform()), {1079, 1}));
    EXPECT_FALSE(uis.RectangleContainsScreenPoint(AsRect(box->transform()), {870, 100}));
    ui.Render();
    EXPECT_EQ(ui.PixelAt({980, 100}).r, 255);
}
