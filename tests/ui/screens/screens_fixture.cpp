/*
 * The fixture's constructor registers the component types and listens to the two level-end events,
 * writing each payload to endEvents in the order it arrives. The accessors look a screen up by its
 * path on every call, so they follow screens as they open and close. FinishScoredLevel moves the
 * game manager through its states into OverLoading, with a ScoredLevel in place of a real level
 * logic.
 */
#include "screens_fixture.h"

#include <mutex>

#include "engine/assets/registry.h"
#include "engine/core/scene.h"
#include "framework/event_dispatch.h"
#include "interfaces/flow_screens.h"
#include "interfaces/simple_msg.h"
#include "main/register_types.h"

namespace kst
{

using EventDispatchSync::EventConst;
using EventDispatchSync::EventDispatch;

static void RegisterStandIns()
{
    // The registry is global while gtest builds a new fixture for each test, so only the first one
    // registers.
    static std::once_flag once;
    std::call_once(once,
                   []
                   {
                       kest::RegisterAllTypes();
                       ke::ComponentRegistry::Global().Register<StandInDartLogic>(kest::kGameLogicName_FB);
                   });
}

ScreensTest::ScreensTest() : LevelTest(KEST_SCREENS_TEST_ASSETS)
{
    RegisterStandIns();
    skipGuides = false; // the guide is one of the screens under test
    // The payload says whether the level was lost, so true is recorded as "lose".
    EventDispatch::RegisterReceiver<bool>(EventConst::EndLevel, &endEvents,
                                          [this](const bool& lose)
                                          { endEvents.push_back(lose ? "lose" : "win"); });
    EventDispatch::RegisterReceiver<int>(EventConst::EndLevel_ChangeMode, &endEvents,
                                         [this](const int& m)
                                         { endEvents.push_back("mode " + std::to_string(m)); });
}

kest::UIHall_Real* ScreensTest::hall()
{
    return Screen<kest::UIHall_Real>(kest::ui_paths::UIHall_Real);
}

kest::UIOver* ScreensTest::over()
{
    return Screen<kest::UIOver>(kest::ui_paths::UIOver);
}

kest::UITask* ScreensTest::task()
{
    return Screen<kest::UITask>(kest::ui_paths::UITask);
}

kest::UISimpleMsg* ScreensTest::toasts()
{
    return Screen<kest::UISimpleMsg>(kest::kUISimpleMsgPath);
}

void ScreensTest::FinishScoredLevel(bool won, int index, int biggest, bool overFirst)
{
    // Another over-loading is left first, as the road would (through the hall here).
    if (gm().gameStatus() == kest::GameStatus::OverLoading)
    {
        gm().UIMgr->CloseAll(false);
        gm().SwitchToGameStatus(kest::GameStatus::Hall);
    }
    kest::TaskCfg& t = table();
    t.SetBiggestLevel(biggest);
    t.SetCurrentTaskIndex(index);
    t.MarkPlayed(); // as its loading would
    ke::GameObject* go = h.scene().CreateObject("ScoredLevel");
    auto* logic = go->AddComponent<ScoredLevel>();
    logic->result.enemiesLeft = !won;
    logic->result.PlayTimice = 0; // one launch: a win scores 1 star, a loss none
    // Logic and mode are set before the switch to OverLoading, so that the state change finds this
    // result.
    gm().GameLogic = logic;
    gm().gameMode = kest::GameMode::Main;
    gm().UIMgr->CloseByPath(kest::ui_paths::UIHall_Real);
    gm().SwitchToGameStatus(kest::GameStatus::OverLoading);
    if (!overFirst) return;
    // Without an over screen, each log record becomes a failure, so the report shows what led up
    // to it. The ASSERT after it leaves only this function; the calling test runs on.
    if (!over())
        for (const ke::LogRecord& r : h.log().records()) ADD_FAILURE() << r.text;
    ASSERT_NE(over(), nullptr) << "the over screen did not open";
}

} // namespace kst
