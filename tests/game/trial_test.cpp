// Over-loading: the stars and the decision between the weapon-effect trial and the over screen.
#include "framework/timer_manager.h"
#include "game_fixture.h"

namespace kgt
{

using kest::GameMode;
using kest::GameStatus;

class TrialTest : public GameTest
{
protected:
    /// Plays the main level at `index` to its end, won (two stars) or lost (none), and returns what the
    /// over-loading state opened last.
    std::string FinishMain(int index, bool won)
    {
        if (gm().gameStatus() == GameStatus::Hall)
            EnterMainLevel(index);
        else
        {
            // As after the over screen: the index moves, the over state chains to the next load.
            gm().tables.taskCfg.SetCurrentTaskIndex(index);
            gm().SwitchToGameStatus(GameStatus::Over);
        }
        logic()->result.enemiesLeft = !won;
        logic()->result.PlayTimice = won ? 1 : 0;
        gm().SwitchToGameStatus(GameStatus::Play);
        flow().clear();
        gm().SwitchToGameStatus(GameStatus::OverLoading);
        return flow().empty() ? "" : flow().back();
    }
    kest::TaskStruct& MainRow(int index) { return gm().tables.taskCfg.taskStructs[size_t(index)]; }
};

TEST_F(TrialTest, TrialRunsZeroOneZero)
{
    Boot();
    // Level 3 ends the first count span: the trial is offered once.
    EXPECT_EQ(FinishMain(2, true), "effect Init try");
    EXPECT_EQ(gm().tables.taskCfg.curStarCount, 2);
    EXPECT_EQ(gm().weaponEffectTry(), 1);
    EXPECT_TRUE(MainRow(2).isWeaponEffectTryed());
    // The next finished level, whatever its result, offers to keep the effect.
    EXPECT_EQ(FinishMain(3, false), "effect Init keep");
    EXPECT_EQ(gm().weaponEffectTry(), 0);
    // Level 3 again: tried already, so the over screen.
    EXPECT_EQ(FinishMain(2, true), "open over");
    EXPECT_EQ(gm().weaponEffectTry(), 0);
    EXPECT_EQ(gm().weaponEffectTry_FB(), 0);
}

TEST_F(TrialTest, ReplayAfterTheOfferShowsTheKeepScreen)
{
    Boot();
    EXPECT_EQ(FinishMain(2, true), "effect Init try");
    gm().ResetGame();
    gm().SwitchToGameStatus(GameStatus::Play);
    flow().clear();
    gm().SwitchToGameStatus(GameStatus::OverLoading);
    EXPECT_EQ(flow().back(), "effect Init keep");
    EXPECT_EQ(gm().weaponEffectTry(), 0);
}

TEST_F(TrialTest, NoOfferWithoutAStarOrOffTheSpanEnd)
{
    Boot();
    EXPECT_EQ(FinishMain(2, false), "open over"); // lost
    EXPECT_FALSE(MainRow(2).isWeaponEffectTryed());
    EXPECT_EQ(FinishMain(1, true), "open over"); // not the span's last level
    EXPECT_EQ(gm().weaponEffectTry(), 0);
}

TEST_F(TrialTest, EmptySpanListOpensTheOverScreen)
{
    Boot();
    gm().tables.countRewardCfg.CountRewards.clear();
    EXPECT_EQ(FinishMain(2, true), "open over");
    EXPECT_EQ(gm().weaponEffectTry(), 0);
}

TEST_F(TrialTest, MissingTrialScreenOpensTheOverScreenAndKeepsCount)
{
    RemoveAsset(kest::ui_paths::UIWeaponEffectGet);
    Boot();
    EXPECT_EQ(FinishMain(2, true), "open over");
    EXPECT_EQ(gm().weaponEffectTry(), 1);
    EXPECT_EQ(FinishMain(3, true), "open over");
    EXPECT_EQ(gm().weaponEffectTry(), 0);
    EXPECT_TRUE(h.log().Contains("no weapon-effect screen"));
}

TEST_F(TrialTest, OverLoadingClearsTheTimersOnlyInTheMainMode)
{
    Boot();
    auto add = []
    {
        TimerCountDown::TimerManager::Creat()->AddTimer(
            std::make_shared<TimerCountDown::Timer>(10.0f, nullptr, nullptr, true, 0, 1.0f));
    };
    EnterMainLevel(0);
    add();
    gm().SwitchToGameStatus(GameStatus::OverLoading);
    EXPECT_TRUE(TimerCountDown::TimerManager::Instance()->TimerList.empty());

    gm().gameMode = GameMode::FBmode;
    gm().SwitchToGameStatus(GameStatus::Loading_FB);
    add();
    gm().SwitchToGameStatus(GameStatus::OverLoading_FB);
    EXPECT_EQ(TimerCountDown::TimerManager::Instance()->TimerList.size(), 1u);
}

TEST_F(TrialTest, DartModeKeepsItsOwnPhase)
{
    Boot();
    gm().gameMode = GameMode::FBmode;
    gm().tables.taskCfg_FB.SetCurrentTaskIndex_FB(1); // level 2 ends the first dart span
    gm().SwitchToGameStatus(GameStatus::Loading_FB);
    flow().clear();
    gm().SwitchToGameStatus(GameStatus::OverLoading_FB);
    EXPECT_EQ(flow().back(), "effect Init try");
    EXPECT_EQ(gm().weaponEffectTry_FB(), 1);
    EXPECT_EQ(gm().weaponEffectTry(), 0);
    EXPECT_TRUE(gm().tables.taskCfg_FB.taskStructs_FB[1].isWeaponEffectTryed());
}

} // namespace kgt
