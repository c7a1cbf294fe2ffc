// The manager's construction: the UI root, the nine layer containers and the canvas scaler rule.
#include "engine/assets/template.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "ui_mgr_fixture.h"

namespace kut
{

using ZevBasic::UI::UIType;

// Checks what the UI manager's constructor leaves in the scene: one container per layer under
// Canvas/Main, a scaler match chosen from the screen's shape, and a manager that refuses to open
// anything when the root is absent. Most tests go through the fixture's Build and then read the
// shared mgr. The scaler test makes a fresh harness and manager for each screen size, since that
// choice is tested right after construction.
TEST_F(UiMgrTest, LayerContainersUnderMainInValueOrder)
{
    Build();
    ASSERT_TRUE(mgr->usable());
    ke::Transform* main = h.scene().Find("Canvas/Main")->transform();
    ASSERT_EQ(main->childCount(), 9);
    struct Expect
    {
        UIType type;
        const char* name;
        float z;
        bool canvas;
        int order;
    };
    // From SceneUI on, the sorting order is the negated z: WindowUI has -100 and 100, TopUI has
    // -600 and 600. HUDUI and SceneBack have no canvas, so their order of 0 is not compared.
    const Expect expected[] = {
        {UIType::HUDUI, "HUDUI", 200, false, 0},           {UIType::SceneBack, "SceneBack", 100, false, 0},
        {UIType::SceneUI, "SceneUI", 0, true, 0},          {UIType::WindowUI, "WindowUI", -100, true, 100},
        {UIType::WarningUI, "WarningUI", -200, true, 200}, {UIType::BannerUI, "BannerUI", -300, true, 300},
        {UIType::LoadingUI, "LoadingUI", -400, true, 400}, {UIType::DisplayUI, "DisplayUI", -500, true, 500},
        {UIType::TopUI, "TopUI", -600, true, 600}};
    for (int k = 0; k < 9; ++k)
    {
        const Expect& e = expected[k];
        SCOPED_TRACE(e.name);
        ke::Transform* t = main->GetChild(k);
        // Ties the sibling order to the lookup by type: child k must be the very object handed out
        // for the k-th type.
        EXPECT_EQ(t, mgr->GetUIParent(e.type));
        EXPECT_EQ(t->gameObject()->name(), e.name);
        EXPECT_EQ(t->gameObject()->layer(), 5);
        auto* rt = ke::AsRect(t);
        ASSERT_NE(rt, nullptr);
        // Anchors at opposite corners with a zero sizeDelta make the container exactly as large as
        // its parent.
        EXPECT_EQ(rt->anchorMin(), (ke::Vec2{0, 0}));
        EXPECT_EQ(rt->anchorMax(), (ke::Vec2{1, 1}));
        EXPECT_EQ(rt->sizeDelta(), (ke::Vec2{0, 0}));
        EXPECT_FLOAT_EQ(rt->anchoredPosition3D().z, e.z);
        auto* c = t->gameObject()->GetComponent<ke::Canvas>();
        EXPECT_EQ(c != nullptr, e.canvas);
        if (c)
        {
            EXPECT_TRUE(c->overrideSorting);
            EXPECT_EQ(c->sortingOrder, e.order);
        }
    }
    EXPECT_EQ(mgr->GetUIParent(static_cast<UIType>(150)), nullptr);
}

TEST_F(UiMgrTest, CanvasMatchesHeightOnlyOnScreensWiderThanSixteenByNine)
{
    struct Case
    {
        ke::Vec2 screen;
        float match;
    };
    // 2400x1080 is about 2.22, wider than 16:9 (1.78), so it matches height fully. 1920x1080 is
    // exactly 16:9, which does not count as wider and keeps 0.3.
    const Case cases[] = {
        {{2400, 1080}, 1}, {{1920, 1080}, 0.3f}, {{1080, 1920}, 0.3f}, {{1000, 1000}, 0.3f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y);
        kt::Harness local;
        kt::UiDriver driver(local);
        local.game().SetService(std::make_unique<ke::AssetLoader>(KEST_UI_MGR_TEST_ASSETS));
        // The size must be set before the manager is constructed, because no frame runs between
        // construction and the check.
        local.game().Service<ke::UiSystem>().SetScreenSize(c.screen);
        ke::InstantiateOptions keep;
        keep.keepName = true;
        ke::GameObject* root = ke::InstantiatePath(kRoot, nullptr, keep);
        ASSERT_NE(root, nullptr);
        // The manager receives only the asset loader, so the root has to be in the scene already
        // for it to be found.
        ZevBasic::UI::UIMgr m(local.game().Service<ke::AssetLoader>());
        EXPECT_FLOAT_EQ(root->GetComponent<ke::CanvasScaler>()->matchWidthOrHeight, c.match);
    }
}

TEST_F(UiMgrTest, WithoutUiRootNothingOpens)
{
    Build(false);
    EXPECT_TRUE(h.log().Contains("UIRoot not found"));
    EXPECT_FALSE(mgr->usable());
    EXPECT_EQ(mgr->CreateUIByPath(kWindow, true), nullptr);
    EXPECT_TRUE(mgr->openScreens().empty());
    EXPECT_EQ(h.scene().Find("Window(Clone)"), nullptr);
}

TEST_F(UiMgrTest, IdentifiersStartAtOneAndWrapToZero)
{
    Build();
    EXPECT_EQ(mgr->GetNextGUID(), 1);
    EXPECT_EQ(mgr->GetNextGUID(), 2);
    // One below the last value, so the next two calls hand out the last value and then 0.
    mgr->m_nextGUID = ZevBasic::UI::UIMgr::kLastGUID - 1;
    EXPECT_EQ(mgr->GetNextGUID(), ZevBasic::UI::UIMgr::kLastGUID);
    EXPECT_EQ(mgr->GetNextGUID(), 0);
    EXPECT_EQ(mgr->GetNextGUID(), 1);
}

} // namespace kut
