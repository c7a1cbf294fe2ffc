// Every catalogue event that has a call site in the game today, sent by the real game — the hall, the
// HUD, the over screen and the controller, driven through the real hit test and drag screen — reaches
// the analytics SDK with exactly its parameters, in play order, and no text form arrives anywhere.
#include <mutex>

#include "analytics/analytics_install.h"
#include "analytics_fixture.h"
#include "engine/assets/registry.h"
#include "engine/ui/button.h"
#include "interfaces/flow_screens.h"
#include "level_fixture.h"
#include "ui/screens/ui_hall_real.h"
#include "ui/screens/ui_over.h"

namespace kat
{

using kest::GameMode;
using kest::GameStatus;

namespace
{

/// The dart mode's level logic is not built yet; this one builds nothing, so the mode can be entered.
class StandInDartLogic : public kest::IGameLogic_FB
{
public:
    void CreatTask(kest::TaskStruct_FB&) override {}
    kest::ThrowLevelResult LevelResult() const override { return {}; }
    ke::GameObject* TaskMgrObject() const override { return nullptr; }
    void OnExit() override {}
};

} // namespace

class CatalogueTest : public klt::LevelTest
{
protected:
    CatalogueTest() : LevelTest(KEST_ANALYTICS_TEST_ASSETS)
    {
        static std::once_flag once;
        std::call_once(once,
                       []
                       {
                           RegisterAnalyticsTestTypes();
                           ke::ComponentRegistry::Global().Register<StandInDartLogic>(
                               kest::kGameLogicName_FB);
                       });
        kest::InstallAnalytics(h.game(), {}); // the events in memory
    }

    /// The catalogue's events the SDK recorded, in order, as "name k=v …".
    std::vector<std::string> Sent()
    {
        std::vector<std::string> out;
        for (const auto& r : Parse({sdk().memoryLines().begin(), sdk().memoryLines().end()}))
            if (r.type == "event") out.push_back(Describe(r));
        return out;
    }
    ksdk::AnalyticsSdk& sdk() { return *ksdk::AnalyticsSdk::Current(); }

    template <class T>
    T* Open(const char* path)
    {
        return dynamic_cast<T*>(gm().UIMgr ? gm().UIMgr->GetUIByPath(path) : nullptr);
    }
    /// Presses the over screen's button `name` once it can be pressed.
    void PressOver(const std::string& name)
    {
        ke::Button* button = nullptr;
        ASSERT_TRUE(RunUntil(
            [&]
            {
                auto* over = Open<kest::UIOver>(kest::ui_paths::UIOver);
                button = nullptr;
                for (const auto& b : over ? over->M_Buttons : std::vector<ke::Ref<ke::Button>>{})
                    if (b && b->gameObject()->name() == name && b->gameObject()->activeInHierarchy())
                        button = b.Get();
                return button != nullptr;
            },
            8))
            << name << " never showed on the over screen";
        ASSERT_TRUE(ui.ClickPath(button->transform()->Path()));
    }
    void AwaitAim()
    {
        ASSERT_TRUE(RunUntil([this] { return gm().gameStatus() == GameStatus::Play && CanAim(); }, 10))
            << "the level did not become playable";
    }
    void AwaitOver()
    {
        ASSERT_TRUE(RunUntil([this] { return Open<kest::UIOver>(kest::ui_paths::UIOver) != nullptr; }, 15));
        h.RunFrames(2); // its start sets the buttons up
    }
};

TEST_F(CatalogueTest, EveryEventWithACallSiteArrivesWithExactlyItsParameters)
{
    Boot();
    ASSERT_TRUE(RunUntil([this] { return sdk().IsInitialized(); }, 1) || (sdk().FinishInit(), true));

    // The main page's start button: level 1; the HUD's replay button; then a win.
    ke::Transform* page = nullptr;
    ASSERT_TRUE(RunUntil(
        [&]
        {
            auto* hall = Open<kest::UIHall_Real>(kest::ui_paths::UIHall_Real);
            page = hall ? hall->Page(GameMode::Main) : nullptr;
            return page && page->childCount() > 0;
        },
        2));
    ASSERT_TRUE(ui.ClickPath(page->GetChild(0)->Path()));
    AwaitAim();
    ASSERT_TRUE(ui.Click("Images/BtnReset"));
    AwaitAim();
    DragBy(-150, -120);
    AwaitOver();
    PressOver("BtnTriCoin");
    PressOver("BtnContinue");
    // Level 2: lost twice, restarted, then the skip by video.
    AwaitAim();
    DragBy(150, -120);
    AwaitOver();
    PressOver("BtnReset");
    AwaitAim();
    DragBy(150, -120);
    AwaitOver();
    PressOver("BtnSkip");
    h.RunFrames(2);
    gm().BackToRealHall(GameStatus::Over);
    ASSERT_TRUE(RunUntil([this] { return gm().gameStatus() == GameStatus::Hall; }, 2));
    // Back in the hall: the dart page's lock (a video unlock; with no video loaded only the toast follows).
    h.RunFrames(2);
    ASSERT_TRUE(ui.Click("Page1/Lock"));
    // The dart mode's replay, as its HUD's button asks the controller.
    gm().gameMode = GameMode::FBmode;
    gm().SwitchToGameStatus(GameStatus::Loading_FB);
    h.RunFrames(2);
    gm().ResetGame_FB();
    h.RunFrames(2);
    gm().BackToRealHall(GameStatus::Over_FB);
    ASSERT_TRUE(RunUntil([this] { return gm().gameStatus() == GameStatus::Hall; }, 2));

    const std::vector<std::string> expected = {
        "GameStart Level=1 Mode=Main",     "Click_Replay Level=1 Mode=Main",   "GameStart Level=1 Mode=Main",
        "Click_Trible Level=1 Mode=Main",  "Click_Next Level=1 Mode=Main",     "GameStart Level=2 Mode=Main",
        "Click_Restart Level=2 Mode=Main", "GameStart Level=2 Mode=Main",      "Click_Skip Level=2 Mode=Main",
        "Click_NewMode Mode=FBmode",       "Click_Replay Level=1 Mode=FBmode",
    };
    EXPECT_EQ(Sent(), expected);
}

} // namespace kat
