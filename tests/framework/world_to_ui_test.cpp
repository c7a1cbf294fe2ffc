// MonoBehavierEx::WorldPosToUIPos: a world point through the world camera, then back through the UI
// camera and the canvas scale into a UI rectangle's local units.
#include <gtest/gtest.h>

#include "engine/core/game.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "framework/mono_behavier_ex.h"
#include "support/harness.h"

using ZevBasic::MonoBehavierEx;

namespace
{

struct Point
{
    ke::Vec3 world;
    ke::Vec2 local; ///< in the canvas's units
};

class WorldToUi : public ::testing::TestWithParam<bool>
{
protected:
    /// A world camera at (3, 1) showing 10 units across the 1080 x 1920 screen (108 px a unit), a UI
    /// camera far away (camera-mode canvas when the parameter is set, overlay otherwise) and a root canvas
    /// made for an 864 x 1536 screen: canvas scale 1.25, so a canvas unit is 1.25 screen pixels.
    void SetUp() override
    {
        ke::GameObject* w = h.scene().CreateObject("World");
        w->transform()->SetPosition({3, 1, -10});
        world = w->AddComponent<ke::Camera>();
        world->isMain = true;
        ke::GameObject* u = h.scene().CreateObject("UICam");
        u->transform()->SetPosition({500, 500, -10});
        uiCam = u->AddComponent<ke::Camera>();
        uiCam->depth = 1;
        uiCam->clearFlags = ke::CameraClear::Nothing;
        ke::GameObject* c = h.scene().CreateObject("Canvas");
        canvasRect = c->AddComponent<ke::RectTransform>();
        auto* canvas = c->AddComponent<ke::Canvas>();
        if (GetParam())
        {
            canvas->renderMode = ke::RenderMode::ScreenSpaceCamera;
            canvas->worldCamera = uiCam;
        }
        auto* scaler = c->AddComponent<ke::CanvasScaler>();
        scaler->referenceResolution = {864, 1536};
        ke::GameObject* p = h.scene().CreateObject("Panel", c->transform());
        panel = p->AddComponent<ke::RectTransform>();
        panel->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        panel->SetSizeDelta({400, 400});
        panel->SetAnchoredPosition({100, -50});
        panel->SetLocalScale({2, 2, 1});
        ui().UpdateLayout();
    }
    ke::UiSystem& ui() { return h.game().Service<ke::UiSystem>(); }

    kt::Harness h;
    ke::Camera* world = nullptr;
    ke::Camera* uiCam = nullptr;
    ke::RectTransform* canvasRect = nullptr;
    ke::RectTransform* panel = nullptr;
};

TEST_P(WorldToUi, WorldPointsLandInTheCanvasAtItsScale)
{
    ASSERT_NEAR(canvasRect->GetComponent<ke::Canvas>()->scaleFactor(), 1.25f, 1e-4f);
    // 108 px a unit, so 86.4 canvas units a unit.
    const Point points[] = {
        {{3, 1, 0}, {0, 0}},            // the camera's centre is the canvas's centre
        {{5.5f, 1, 0}, {216, 0}},       // 2.5 units right: 270 px, 216 canvas units
        {{3, -3, 0}, {0, -345.6f}},     // 4 units down: 432 px
        {{-2, 9.5f, 7}, {-432, 734.4f}} // far up and left; z plays no part
    };
    for (const Point& p : points)
    {
        SCOPED_TRACE(testing::Message() << p.world.x << ", " << p.world.y);
        ke::Vec2 local{-1, -1};
        ASSERT_TRUE(MonoBehavierEx::WorldPosToUIPos(canvasRect, p.world, local));
        EXPECT_NEAR(local.x, p.local.x, 0.02f);
        EXPECT_NEAR(local.y, p.local.y, 0.02f);
        // Inside a panel moved by (100, -50) and scaled twice: its own units.
        ASSERT_TRUE(MonoBehavierEx::WorldPosToUIPos(panel, p.world, local));
        EXPECT_NEAR(local.x, (p.local.x - 100) / 2, 0.02f);
        EXPECT_NEAR(local.y, (p.local.y + 50) / 2, 0.02f);
    }
}

TEST_P(WorldToUi, ACameraOtherThanTheMainOneCanBeGiven)
{
    ke::GameObject* o = h.scene().CreateObject("Other");
    o->transform()->SetPosition({0, 0, -10});
    auto* other = o->AddComponent<ke::Camera>();
    other->depth = 5;
    ke::Vec2 local;
    ASSERT_TRUE(MonoBehavierEx::WorldPosToUIPos(canvasRect, {0, 0, 0}, local, other));
    EXPECT_NEAR(local.x, 0, 0.02f);
    EXPECT_NEAR(local.y, 0, 0.02f);
    ASSERT_TRUE(MonoBehavierEx::WorldPosToUIPos(canvasRect, {0, 0, 0}, local));
    EXPECT_NEAR(local.x, -259.2f, 0.02f) << "the main camera sees it 3 units left";
}

TEST_P(WorldToUi, NothingToConvertThroughGivesFalse)
{
    ke::Vec2 local{7, 7};
    EXPECT_FALSE(MonoBehavierEx::WorldPosToUIPos(nullptr, {0, 0, 0}, local));
    panel->SetLocalScale({0, 0, 1});
    EXPECT_FALSE(MonoBehavierEx::WorldPosToUIPos(panel, {0, 0, 0}, local));
    world->SetEnabled(false);
    uiCam->SetEnabled(false);
    EXPECT_FALSE(MonoBehavierEx::WorldPosToUIPos(canvasRect, {0, 0, 0}, local)) << "no camera";
    EXPECT_EQ(local, (ke::Vec2{7, 7}));
}

INSTANTIATE_TEST_SUITE_P(Canvas, WorldToUi, ::testing::Values(true, false),
                         [](const auto& p) { return p.param ? "CameraMode" : "Overlay"; });

} // namespace
