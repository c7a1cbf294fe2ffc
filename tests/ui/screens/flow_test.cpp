// The road around a real level: won and lost levels through the over screen, replay, home, and the
// video skip's kill count.
#include "data/stored.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_query.h"
#include "hero/kest_player.h"
#include "screens_fixture.h"
#include "tasks/kest_task_mgr.h"

namespace kst
{
namespace
{

using kest::GameStatus;

class RoadTest : public ScreensTest
{
protected:
    void SetUp() override
    {
        // The guides would cover the drag area.
        skipGuides = true;
        Boot();
    }
    bool Reached(GameStatus s) { return std::find(states.begin(), states.end(), s) != states.end(); }
    /// Plays level 1 with the drag that wins it (or a wrong one) and runs to the over screen.
    void PlayLevel1(bool win)
    {
        StartAndPlay(1);
        states.clear();
        DragBy(win ? -150.0f : 150.0f, -120);
        ASSERT_TRUE(RunUntil([this] { return over() != nullptr; }, 14)) << "no over screen";
    }
    kest::CountRewardsItem& FirstSpan() { return gm().tables.countRewardCfg.CountRewards[0]; }
    /// Why a click on `path` cannot land ("" when it can).
    std::string Blocked(std::string_view path)
    {
        ke::ClickPoint p;
        std::string why;
        return ke::FindClickPoint(h.game(), path, true, p, why) ? "" : why;
    }
};

TEST_F(RoadTest, AWonLevelCreditsItsGoldOnceAndContinueLeadsToTheNextLevel)
{
    PlayLevel1(true);
    // The over screen lies over the HUD: its buttons are out of reach.
    EXPECT_NE(Blocked("Images/BtnReset").find("is covered"), std::string::npos) << Blocked("Images/BtnReset");
    int before = gm().tables.userCfg.Gold(); // the level's own coins
    Run(0.1);
    EXPECT_EQ(gm().tables.userCfg.Gold(), before + 30);
    EXPECT_EQ(ui.Text("Title"), "VICTORY!");
    ASSERT_TRUE(RunUntil([this] { return ui.IsActive("Panel/BtnContinue"); }, 2));
    int kills = mgr()->killNumInThisLevel;
    EXPECT_GT(kills, 0);
    ASSERT_TRUE(ui.Click("BtnContinue"));
    EXPECT_EQ(table().CurrentTaskIndex(), 1);
    EXPECT_EQ(FirstSpan().killedNumberNow(), kills);
    // The hero leaves, the level goes down and the next one loads.
    ASSERT_TRUE(RunUntil(
        [this] { return gm().gameStatus() == GameStatus::Loading && Reached(GameStatus::Over); }, 6));
    ASSERT_NE(logic(), nullptr);
    EXPECT_EQ(logic()->taskCfg, &table().taskStructs[1]);
    EXPECT_EQ(gm().tables.userCfg.Gold(), before + 30);
    EXPECT_EQ(table().taskStructs[0].startCount(), 1);
    ASSERT_TRUE(RunUntil([this] { return gm().gameStatus() == GameStatus::Play; }, 6));
}

TEST_F(RoadTest, ReplayFromALostLevelKeepsTheLevel)
{
    PlayLevel1(false);
    Run(0.2);
    EXPECT_EQ(ui.Text("Title"), "LOSE");
    kest::GameLogic* lost = logic();
    ASSERT_TRUE(ui.Click("BtnReset"));
    ASSERT_TRUE(
        RunUntil([this, lost] { return gm().gameStatus() == GameStatus::Loading && logic() != lost; }, 6));
    EXPECT_EQ(table().CurrentTaskIndex(), 0);
    EXPECT_EQ(logic()->taskCfg, &table().taskStructs[0]);
    EXPECT_EQ(gm().tables.userCfg.Gold(), 0);
}

TEST_F(RoadTest, TheHudsReplayReloadsTheSameLevelAndHomeGoesToTheHall)
{
    StartAndPlay(2);
    // The drag screen (opened after the HUD) covers the play field only: the HUD's buttons take touches.
    EXPECT_EQ(Blocked("Images/BtnReset"), "");
    EXPECT_EQ(Blocked("Images/BtnBack"), "");
    EXPECT_EQ(Blocked("Images/BtnTask"), "");
    kest::GameLogic* first = logic();
    states.clear();
    ASSERT_TRUE(ui.Click("BtnReset"));
    EXPECT_EQ(states, (std::vector<GameStatus>{GameStatus::Over, GameStatus::Loading}));
    EXPECT_NE(logic(), first);
    EXPECT_EQ(table().CurrentTaskIndex(), 1);
    ASSERT_TRUE(RunUntil([this] { return gm().gameStatus() == GameStatus::Play && CanAim(); }, 6));
    states.clear();
    ASSERT_TRUE(ui.Click("BtnBack"));
    EXPECT_EQ(states, (std::vector<GameStatus>{GameStatus::Over, GameStatus::Hall}));
    Run(0.1);
    ASSERT_NE(hall(), nullptr);
    EXPECT_EQ(mgr(), nullptr) << "the level is gone";
    EXPECT_EQ(table().CurrentTaskIndex(), 1);
    EXPECT_EQ(ui.Text("ModeText"), "CLASSIC");
}

TEST_F(RoadTest, ASkipByVideoCountsTheLevelsEnemiesOnlyOnce)
{
    gm().noAD = true;
    PlayLevel1(false);
    Run(1.0);
    int enemies = mgr()->enemyListCount_notBoss;
    ASSERT_GT(enemies, 0);
    ASSERT_TRUE(ui.Click("BtnSkip"));
    EXPECT_EQ(FirstSpan().killedNumberNow(), enemies);
    EXPECT_EQ(table().taskStructs[0].startCount(), 3);
    ASSERT_TRUE(RunUntil([this] { return gm().gameStatus() == GameStatus::Loading; }, 3));
    EXPECT_EQ(table().CurrentTaskIndex(), 1);
    // The same level lost and skipped again adds nothing: its kills were counted.
    gm().BackToRealHall(GameStatus::Over);
    PlayLevel1(false);
    Run(1.0);
    ASSERT_TRUE(ui.Click("BtnSkip"));
    EXPECT_EQ(FirstSpan().killedNumberNow(), enemies);
}

} // namespace
} // namespace kst
