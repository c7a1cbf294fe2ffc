// The asynchronous open: the template is read on a worker and the screen made at the start of the next
// frame; requests during one load share its screen; an open screen is handed over at once.
#include "engine/core/game.h"
#include "ui_mgr_fixture.h"

namespace kut
{

using ZevBasic::UI::UIBase;

// Collects the answers of the asynchronous opens: each test hands Record's callbacks to the
// manager, steps frames and then reads `got`, which shows how many callbacks ran, in what order
// and with which object.
class AsyncOpenTest : public UiMgrTest
{
protected:
    /// A callback that records the object it receives under `tag`.
    std::function<void(ke::GameObject*)> Record(std::string tag)
    {
        // A null object is recorded too, so a failed load still counts as an answer. The tag is
        // copied because the callback runs after Record has returned.
        return [this, tag](ke::GameObject* go) { got.push_back({tag, go}); };
    }
    std::vector<std::pair<std::string, ke::GameObject*>> got;
};

// Three requests go out before any frame runs, so they all fall within one load.
TEST_F(AsyncOpenTest, TwoRequestsDuringOneLoadShareOneScreenAndAreAnsweredInOrder)
{
    Build();
    mgr->CreateUIByPathAsync(kWindow, Record("first"), true);
    mgr->CreateUIByPathAsync(kWindow, Record("second"), true);
    mgr->CreateUIByPathAsync(kWindow, nullptr, true); // no callback: still served by the same load
    EXPECT_TRUE(got.empty());
    EXPECT_TRUE(mgr->IsLoading(kWindow));
    EXPECT_EQ(mgr->GetUIByPath(kWindow), nullptr);
    h.game().StepFrame();
    // Two answers for three requests: the one without a callback adds no entry, and no second
    // screen either.
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].first, "first");
    EXPECT_EQ(got[1].first, "second");
    ASSERT_NE(got[0].second, nullptr);
    EXPECT_EQ(got[0].second, got[1].second);
    EXPECT_EQ(mgr->openScreens().size(), 1u);
    UIBase* screen = mgr->GetUIByPath(kWindow);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->gameObject(), got[0].second);
    EXPECT_EQ(screen->GUID, 1);
    EXPECT_EQ(screen->UIPath, kWindow);
    EXPECT_FALSE(mgr->IsLoading(kWindow));
    EXPECT_TRUE(mgr->loadActionDic.empty());
}

// With true the callback runs inside the call, before any frame. With false the open screen is
// passed over and the answer waits for the next frame.
TEST_F(AsyncOpenTest, AnOpenScreenIsHandedOverAtOnceAndOnlyOneFalseLoadsAnother)
{
    Build();
    ke::GameObject* open = mgr->CreateUIByPath(kWindow, true);
    mgr->CreateUIByPathAsync(kWindow, Record("again"), true);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].second, open);
    EXPECT_FALSE(mgr->IsLoading(kWindow));

    mgr->CreateUIByPathAsync(kWindow, Record("second"), false);
    EXPECT_EQ(got.size(), 1u);
    h.game().StepFrame();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_NE(got[1].second, open);
    EXPECT_EQ(mgr->openScreens().size(), 2u);
}

TEST_F(AsyncOpenTest, TheTypedFormGivesTheScreenOrNullAndAMissingTemplateAnswersNull)
{
    Build();
    TestScreen* typed = nullptr;
    // Starts as a non-null marker that is never dereferenced, so finding null later proves that
    // the callback ran and was given null.
    TestWarningScreen* wrongType = reinterpret_cast<TestWarningScreen*>(1);
    int calls = 0;
    mgr->CreateUIByPathAsync<TestScreen>(
        kWindow,
        [&](TestScreen* s)
        {
            typed = s;
            ++calls;
        },
        true);
    mgr->CreateUIByPathAsync<TestWarningScreen>(
        kWindow, [&](TestWarningScreen* s) { wrongType = s; }, true);
    mgr->CreateUIByPathAsync("Assets/Tests/UI/Missing.prefab", Record("missing"), true);
    h.game().StepFrame();
    ASSERT_NE(typed, nullptr);
    EXPECT_EQ(typed->gameObject(), mgr->GetUIByPath(kWindow)->gameObject());
    EXPECT_EQ(wrongType, nullptr);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].second, nullptr);
    EXPECT_TRUE(h.log().Contains("Missing.prefab"));
    EXPECT_FALSE(mgr->IsLoading("Assets/Tests/UI/Missing.prefab"));
    // Further frames must not answer the same request again: `calls` stays at 1.
    h.game().RunFrames(3);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(mgr->openScreens().size(), 1u);
}

// The first answer comes while frame one starts, and the request made inside it is not served in
// that same frame. It is still loading after the first step and answered in the second.
TEST_F(AsyncOpenTest, ACallbackMayAskForAnotherScreen)
{
    Build();
    mgr->CreateUIByPathAsync(
        kWindow, [this](ke::GameObject*) { mgr->CreateUIByPathAsync(kWarning, Record("warning"), true); },
        true);
    h.game().StepFrame();
    EXPECT_TRUE(got.empty());
    EXPECT_TRUE(mgr->IsLoading(kWarning));
    h.game().StepFrame();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].second, mgr->GetUIByPath(kWarning)->gameObject());
}

} // namespace kut
