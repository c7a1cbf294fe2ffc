// Opening screens by path on their layers, one per path, identifiers, closing and the pool.
#include "engine/core/game.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "ui_mgr_fixture.h"

namespace kut
{

using ZevBasic::UI::UIBase;
using ZevBasic::UI::UIType;

// The three screens are opened in one manager and stay open together, so the identifiers run on as
// 1, 2, 3 across the cases.
TEST_F(UiMgrTest, ScreenOpensOnItsLayerFillingIt)
{
    Build();
    struct Case
    {
        const char* path;
        UIType layer;
    };
    const Case cases[] = {
        {kWindow, UIType::WindowUI}, {kWarning, UIType::WarningUI}, {kPlain, UIType::WindowUI}};
    int64_t guid = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path);
        ke::GameObject* go = mgr->CreateUIByPath(c.path, true);
        ASSERT_NE(go, nullptr);
        UIBase* screen = go->GetComponent<UIBase>();
        ASSERT_NE(screen, nullptr); // a template without one gets a plain UIBase
        EXPECT_EQ(go->transform()->parent(), mgr->GetUIParent(c.layer));
        EXPECT_EQ(screen->GUID, ++guid);
        EXPECT_EQ(screen->UIPath, c.path);
        EXPECT_EQ(screen->mgr, mgr.get());
        EXPECT_EQ(mgr->GetUIByPath(c.path), screen);
        auto* rt = ke::AsRect(go->transform());
        // Zero offsets leave no margin to the anchors, and a scale of 1 keeps the template's size
        // from being altered by the layer it is put under.
        EXPECT_EQ(rt->offsetMin(), (ke::Vec2{0, 0}));
        EXPECT_EQ(rt->offsetMax(), (ke::Vec2{0, 0}));
        EXPECT_EQ(rt->anchoredPosition3D(), (ke::Vec3{0, 0, 0}));
        EXPECT_EQ(rt->localScale(), (ke::Vec3{1, 1, 1}));
    }
    EXPECT_EQ(mgr->openScreens().size(), 3u);
    EXPECT_EQ(mgr->GetUIByPath("Assets/Tests/UI/Other.prefab"), nullptr);
}

// Both the plain and the typed form must answer null and leave no entry behind.
TEST_F(UiMgrTest, MissingTemplateOpensNothing)
{
    Build();
    EXPECT_EQ(mgr->CreateUIByPath("Assets/Tests/UI/Missing.prefab", true), nullptr);
    EXPECT_EQ(mgr->CreateUIByPath<UIBase>("Assets/Tests/UI/Missing.prefab", true), nullptr);
    EXPECT_TRUE(mgr->openScreens().empty());
    EXPECT_TRUE(h.log().Contains("Missing.prefab"));
    // The first identifier is still 1 after two failed opens, so a failure leaves no gap in the
    // numbering.
    EXPECT_EQ(mgr->GetNextGUID(), 1); // no identifier was spent
}

// The screen is hidden without being closed, so it is still listed. Asking again with true shows
// that same object and keeps its identifier, while false makes a second one with the next
// identifier.
TEST_F(UiMgrTest, OnlyOneReactivatesTheOpenScreen)
{
    Build();
    ke::GameObject* first = mgr->CreateUIByPath(kWindow, true);
    first->SetActive(false);
    ke::GameObject* again = mgr->CreateUIByPath(kWindow, true);
    EXPECT_EQ(again, first);
    EXPECT_TRUE(first->activeSelf());
    EXPECT_EQ(first->GetComponent<UIBase>()->GUID, 1);
    EXPECT_EQ(mgr->openScreens().size(), 1u);
    EXPECT_EQ(log(), (std::vector<std::string>{"awake window"})); // its start-up does not run again

    ke::GameObject* second = mgr->CreateUIByPath(kWindow, false);
    ASSERT_NE(second, first);
    EXPECT_EQ(second->GetComponent<UIBase>()->GUID, 2);
    EXPECT_EQ(mgr->openScreens().size(), 2u);
    // Two screens now share the path; the lookup has to give one of them, and which one is left
    // open here.
    EXPECT_NE(mgr->GetUIByPath(kWindow), nullptr);
}

TEST_F(UiMgrTest, TypedOpenIsNullForAnotherType)
{
    Build();
    // The type is checked after the screen has opened: the answer is null, yet the screen stays in
    // the list. The next call finds it, so the count is 1 and not 2.
    EXPECT_EQ(mgr->CreateUIByPath<TestWarningScreen>(kWindow, true), nullptr);
    EXPECT_NE(mgr->CreateUIByPath<TestScreen>(kWindow, true), nullptr); // the same, open screen
    EXPECT_EQ(mgr->openScreens().size(), 1u);
}

TEST_F(UiMgrTest, CloseRunsOnCloseAndDestroys)
{
    Build();
    auto* screen = mgr->CreateUIByPath<TestScreen>(kWindow, true);
    bool called = false;
    screen->OnCloseCall = [&] { called = true; };
    // Watches the object, so its end can be checked without touching the screen.
    ke::Ref<ke::GameObject> go = screen->gameObject();
    screen->Close();
    EXPECT_TRUE(called);
    EXPECT_FALSE(go); // reads as gone at once
    EXPECT_TRUE(mgr->openScreens().empty());
    EXPECT_EQ(mgr->GetUIByPath(kWindow), nullptr);
    EXPECT_EQ(log(), (std::vector<std::string>{"awake window", "close window"}));
    mgr->Close(screen->GUID, false); // unknown now: nothing
    mgr->Close(12345, true);
    // No new log line: an identifier that is not open runs no OnClose.
    EXPECT_EQ(log().size(), 2u);
}

TEST_F(UiMgrTest, PooledScreenComesBackWithANewIdentifier)
{
    Build();
    auto* screen = mgr->CreateUIByPath<TestPooledScreen>(kPooled, true);
    ke::Ref<ke::GameObject> go = screen->gameObject();
    // Not forced, so this kind of screen is switched off and kept in the pool instead of being
    // destroyed. It leaves the open list all the same.
    mgr->Close(screen->GUID, false);
    ASSERT_TRUE(go);
    EXPECT_FALSE(go->activeSelf());
    EXPECT_EQ(mgr->PooledCount(kPooled), 1u);
    EXPECT_TRUE(mgr->openScreens().empty());

    ke::GameObject* back = mgr->CreateUIByPath(kPooled, true);
    // The pool hands back the very same object, but under identifier 2, so an old identifier 1 no
    // longer reaches it.
    EXPECT_EQ(back, go.Get());
    EXPECT_TRUE(back->activeSelf());
    EXPECT_EQ(back->GetComponent<UIBase>()->GUID, 2);
    EXPECT_EQ(mgr->PooledCount(kPooled), 0u);

    mgr->Close(2, true); // forced: destroyed whatever its kind
    EXPECT_FALSE(go);
    EXPECT_EQ(mgr->PooledCount(kPooled), 0u);
}

// The screen is destroyed behind the manager's back, so its entry outlives it. Lookups and new
// opens must pass over that entry, and closing its identifier removes it.
TEST_F(UiMgrTest, DestroyedScreenIsSkippedThenForgotten)
{
    Build();
    auto* screen = mgr->CreateUIByPath<TestScreen>(kWindow, true);
    // Copied out first, because the screen cannot be read once it has been destroyed.
    int64_t guid = screen->GUID;
    h.scene().Destroy(screen->gameObject());
    EXPECT_EQ(mgr->GetUIByPath(kWindow), nullptr);
    ke::GameObject* fresh = mgr->CreateUIByPath(kWindow, true);
    EXPECT_NE(fresh, nullptr);
    EXPECT_EQ(mgr->openScreens().size(), 2u); // the dead entry stays until closed
    mgr->Close(guid, false);
    EXPECT_EQ(mgr->openScreens().size(), 1u);
    // Two starts and no "close window": closing a dead entry runs no OnClose.
    EXPECT_EQ(log(), (std::vector<std::string>{"awake window", "awake window"}));
}

// The opener is 1 and the warning 2. Closing the opener opens a window, which becomes 3 while the
// closing is still under way. CloseAll goes on to the warning but leaves the newcomer open, so a
// screen opened by a closing one survives.
TEST_F(UiMgrTest, CloseAllLeavesScreensOpenedWhileClosing)
{
    Build();
    mgr->CreateUIByPath(kOpener, true);
    mgr->CreateUIByPath(kWarning, true);
    mgr->CloseAll(false);
    ASSERT_EQ(mgr->openScreens().size(), 1u);
    UIBase* left = mgr->GetUIByPath(kWindow);
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(left->GUID, 3);
    EXPECT_EQ(log(), (std::vector<std::string>{"awake opener", "awake warning", "close opener",
                                               "awake window", "close warning"}));
}

// The deep screen gets a canvas of its own that overrides the sorting with 150. The plain one must
// get no canvas at all, so it goes on sorting with its layer.
TEST_F(UiMgrTest, OwnDepthOnlyWhenItDiffersFromTheLayer)
{
    Build();
    auto* deep = mgr->CreateUIByPath<UIBase>(kDeep, true);
    auto* plain = mgr->CreateUIByPath<UIBase>(kWindow, true);
    deep->SetChangeDepth();
    plain->SetChangeDepth();
    ke::Canvas* c = deep->GetComponent<ke::Canvas>();
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->overrideSorting);
    EXPECT_EQ(c->sortingOrder, 150);
    EXPECT_EQ(plain->GetComponent<ke::Canvas>(), nullptr);
}

} // namespace kut
