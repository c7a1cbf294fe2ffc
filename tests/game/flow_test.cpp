// The state machine: events, follow-ups, loading, teardown, replay and the return to the hall.
#include "engine/render/virtual_camera.h"
#include "framework/timer_manager.h"
#include "game_fixture.h"

namespace kgt
{

using kest::GameMode;
using kest::GameStatus;

TEST_F(GameTest, RequestingTheCurrentStateSendsNothing)
{
    Boot();
    states.clear();
    // Boot has already entered the hall, so both requests, with and without the extra flag, must
    // send nothing and open no second screen.
    gm().SwitchToGameStatus(GameStatus::Hall);
    gm().SwitchToGameStatus(GameStatus::Hall, true);
    EXPECT_TRUE(states.empty());
    EXPECT_EQ(gm().UIMgr->openScreens().size(), 1u);
}

TEST_F(GameTest, LoadingBuildsTheCurrentLevel)
{
    Boot();
    gm().sceneReflection->GetObject("OverCam")->SetActive(true);
    // The index counts from 0, so 4 selects the fifth row, GameTest_05.
    gm().tables.taskCfg.SetCurrentTaskIndex(4);
    flow().clear();
    gm().SwitchToGameStatus(GameStatus::Loading);
    // Hall is left over from Boot, since states was not cleared; Loading is the one new event.
    EXPECT_EQ(states, (std::vector<GameStatus>{GameStatus::Hall, GameStatus::Loading}));
    EXPECT_EQ(flow(), (std::vector<std::string>{"open hud", "main OnEnter", "main CreatTask GameTest_05"}));
    ASSERT_NE(logic(), nullptr);
    EXPECT_EQ(logic()->gameObject()->name(), "GameLogic");
    EXPECT_EQ(logic()->transform()->parent(), h.scene().Find("GameScene")->transform());
    EXPECT_FALSE(gm().sceneReflection->GetObject("OverCam")->activeSelf());
}

TEST_F(GameTest, OverBackToTheHallSendsOverThenHall)
{
    Boot();
    EnterMainLevel(0);
    // A handle rather than a pointer, so the test can tell when the logic object is destroyed: it
    // still holds after the over state and goes empty on the next load.
    ke::Ref<FixtureLogic> first = logic();
    // Passing true asks for the hall as the follow-up to Over; without it Over goes on to Loading,
    // as the last step below shows.
    gm().SwitchToGameStatus(GameStatus::Over, true);
    EXPECT_EQ(states, (std::vector<GameStatus>{GameStatus::Over, GameStatus::Hall}));
    EXPECT_EQ(flow(), (std::vector<std::string>{"close hud", "main OnExit collider=off body=kinematic",
                                                "open hall"}));
    EXPECT_FALSE(first->level); // the level is gone; the empty logic stays until the next load
    EXPECT_TRUE(first);

    // The flag does not outlive its first follow-up: the next over state goes on to the next load.
    gm().SwitchToGameStatus(GameStatus::Loading);
    EXPECT_FALSE(first);
    states.clear();
    gm().SwitchToGameStatus(GameStatus::Over);
    EXPECT_EQ(states, (std::vector<GameStatus>{GameStatus::Over, GameStatus::Loading}));
}

TEST_F(GameTest, ReplayReloadsTheLevelAtNormalSpeedWithNoTimerLeft)
{
    Boot();
    // Index 2 is the third row, so the reload must give GameTest_03 and the statistics report
    // level 3.
    EnterMainLevel(2);
    h.time().timeScale = 0.2f;
    auto timer = std::make_shared<TimerCountDown::Timer>(10.0f, nullptr, nullptr, true, 0, 1.0f);
    // The timer has ten seconds to go, so an empty list afterwards is the work of the reset and
    // not of the timer finishing.
    TimerCountDown::TimerManager::Creat()->AddTimer(timer);
    gm().ResetGame();
    EXPECT_EQ(states, (std::vector<GameStatus>{GameStatus::Over, GameStatus::Loading}));
    EXPECT_FLOAT_EQ(h.time().timeScale, 1);
    EXPECT_TRUE(TimerCountDown::TimerManager::Instance()->TimerList.empty());
    EXPECT_EQ(logic()->rowKey, "GameTest_03");
    // A replay is reported twice, once with separate fields and once as a single joined name, both
    // ahead of the teardown entries.
    EXPECT_EQ(flow().front(), "stat Click_Replay Level=3 Mode=Main");
    EXPECT_EQ(flow()[1], "stat Click_Replay:Mode_Main:Level_3");
}

TEST_F(GameTest, DartReplayKeepsTimeScaleAndTimers)
{
    Boot();
    gm().gameMode = GameMode::FBmode;
    gm().tables.taskCfg_FB.SetCurrentTaskIndex_FB(1);
    gm().SwitchToGameStatus(GameStatus::Loading_FB);
    states.clear();
    flow().clear();
    // Unlike the main mode, the dart replay does not reset the time scale, so 0.5 must survive the
    // reload.
    h.time().timeScale = 0.5f;
    gm().ResetGame_FB();
    EXPECT_EQ(states, (std::vector<GameStatus>{GameStatus::Over_FB, GameStatus::Loading_FB}));
    EXPECT_FLOAT_EQ(h.time().timeScale, 0.5f);
    EXPECT_EQ(flow()[0], "stat Click_Replay Level=2 Mode=FBmode");
    EXPECT_EQ(flow()[1], "stat Click_Replay:Mode_FBmode:Level_2");
    EXPECT_TRUE(Logged("hud_FB Init 4"));
}

TEST_F(GameTest, HomeButtonTearsDownAndReturnsToTheHall)
{
    Boot();
    EnterMainLevel(0);
    h.time().timeScale = 0.2f;
    TimerCountDown::TimerManager::Creat()->AddTimer(
        std::make_shared<TimerCountDown::Timer>(10.0f, nullptr, nullptr, true, 0, 1.0f));
    gm().BackToRealHall(GameStatus::Over);
    EXPECT_EQ(states, (std::vector<GameStatus>{GameStatus::Over, GameStatus::Hall}));
    EXPECT_FLOAT_EQ(h.time().timeScale, 1);
    EXPECT_TRUE(TimerCountDown::TimerManager::Instance()->TimerList.empty());
}

TEST_F(GameTest, DartModeLoadsWithItsHudAndLogic)
{
    Boot();
    gm().gameMode = GameMode::FBmode;
    flow().clear();
    gm().SwitchToGameStatus(GameStatus::Loading_FB);
    EXPECT_EQ(states.back(), GameStatus::Loading_FB);
    // The level is created before its HUD opens and the HUD is initialised last; the main mode
    // opens its HUD first.
    EXPECT_EQ(flow(),
              (std::vector<std::string>{"dart CreatTask GameTestFB_01", "open hud_FB", "hud_FB Init 4"}));
    EXPECT_NE(gm().GameLogic_FB.Get(), nullptr);

    flow().clear();
    gm().SwitchToGameStatus(GameStatus::OverLoading_FB);
    EXPECT_EQ(flow().front(), "close hud_FB");
    EXPECT_EQ(gm().tables.taskCfg_FB.curStarCount_FB, 3); // won with two darts left
}

TEST_F(GameTest, ModeThatCannotLoadReturnsToTheHall)
{
    Boot();
    EnterMainLevel(0);
    // Kept to show that a refused load leaves the main level's logic standing.
    ke::Ref<FixtureLogic> mainLogic = logic();
    struct Case
    {
        GameMode mode;
        GameStatus loading;
        const char* why;
    };
    // No knife-mode logic is built; the dart table is emptied.
    gm().tables.taskCfg_FB.taskStructs_FB.clear();
    const Case cases[] = {{GameMode::YWDmode, GameStatus::Loading_YWD, "no level logic is built"},
                          {GameMode::FBmode, GameStatus::Loading_FB, "its level table has no rows"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(kest::GameStatusName(c.loading));
        // Start from the hall so that the fallback finds its screen already open; what this step
        // records is cleared before the request under test.
        gm().SwitchToGameStatus(GameStatus::Hall);
        states.clear();
        flow().clear();
        gm().gameMode = c.mode;
        gm().SwitchToGameStatus(c.loading);
        EXPECT_EQ(states, (std::vector<GameStatus>{c.loading, GameStatus::Hall}));
        EXPECT_TRUE(h.log().Contains(c.why));
        EXPECT_EQ(flow(), (std::vector<std::string>{})); // the hall is still open; nothing else happened
        EXPECT_TRUE(mainLogic);
    }
    gm().tables.taskCfg.taskStructs.clear();
    gm().gameMode = GameMode::Main;
    states.clear();
    gm().SwitchToGameStatus(GameStatus::Loading);
    EXPECT_EQ(states, (std::vector<GameStatus>{GameStatus::Loading, GameStatus::Hall}));
    EXPECT_TRUE(mainLogic); // nothing was torn down
}

TEST_F(GameTest, LeavingForAnotherModeFromTheMainMode)
{
    Boot();
    EnterMainLevel(0);
    // With the current mode as target nothing happens: status, screens and level stay as they
    // were.
    gm().MainOverToOtherMode(GameMode::Main);
    EXPECT_TRUE(states.empty());
    EXPECT_TRUE(flow().empty());
    EXPECT_EQ(gm().gameStatus(), GameStatus::Loading);
    EXPECT_TRUE(logic()->level);

    gm().MainOverToOtherMode(GameMode::FBmode);
    EXPECT_EQ(gm().gameMode, GameMode::FBmode);
    EXPECT_EQ(states, (std::vector<GameStatus>{GameStatus::Loading_FB}));
    // The main level is closed and left before the dart level is created, so the two do not
    // overlap, and no Over event is sent on the way.
    EXPECT_EQ(flow(),
              (std::vector<std::string>{"close hud", "main OnExit collider=off body=kinematic",
                                        "dart CreatTask GameTestFB_01", "open hud_FB", "hud_FB Init 4"}));
}

TEST_F(GameTest, MissingOverScreenGoesOnAsIfTheLevelWasContinued)
{
    RemoveAsset(kest::ui_paths::UIOver);
    Boot();
    EnterMainLevel(0);
    gm().SwitchToGameStatus(GameStatus::Play);
    states.clear();
    gm().SwitchToGameStatus(GameStatus::OverLoading);
    // With no screen to wait for a choice, Over follows at once and leads on to the next load.
    EXPECT_EQ(states,
              (std::vector<GameStatus>{GameStatus::OverLoading, GameStatus::Over, GameStatus::Loading}));
    EXPECT_TRUE(h.log().Contains("no over screen"));
}

TEST_F(GameTest, KnifeOverLoadingOpensItsOverScreen)
{
    Boot();
    gm().gameMode = GameMode::YWDmode;
    flow().clear();
    // The switch comes straight from the hall, so there is no knife logic to score; the screen
    // must open all the same, with a result of 0 stars.
    gm().SwitchToGameStatus(GameStatus::OverLoading_YWD);
    EXPECT_EQ(flow(), (std::vector<std::string>{"open over_YWD"}));
    EXPECT_EQ(gm().tables.taskCfg_YWD.curStarCount_YWD, 0); // no knife logic: scored as lost
    EXPECT_TRUE(h.log().Contains("no knife-mode level logic"));
}

} // namespace kgt
