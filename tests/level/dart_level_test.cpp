// A dart level's result: what a win earns is stored the moment the last enemy dies (its stars, the
// gold, the kill count and the next level), the stars by the darts left, a replay's kills counted
// once, and the last row's win going back to the hall.
#include <gtest/gtest.h>

#include "dart_fixture.h"
#include "data/stored.h"
#include "data/stored_keys.h"
#include "hero/kest_player_fb.h"
#include "tasks/kest_task_mgr_fb.h"

using namespace kest;

namespace klt
{

class DartLevel : public DartTest
{
protected:
    CountRewardsItem* span() { return gm().tables.countRewardCfg.GetCurrentCountRewardsItem_FB(1); }
};

TEST_F(DartLevel, AWinIsStoredWhenTheLastEnemyDies)
{
    Boot();
    const int gold = gm().tables.userCfg.Gold();
    StartDartAndAim(kTwo);
    ASSERT_EQ(tableFB().CurrentTaskIndex_FB(), kTwo - 1);
    ThrowAt(0); // the enemy straight across
    ASSERT_TRUE(RunUntil([this] { return mgrFB()->LivingEnemyCount() == 1; }, 2));
    ASSERT_TRUE(AwaitAim(7));
    EXPECT_EQ(tableFB().CurrentTaskIndex_FB(), kTwo - 1) << "nothing is stored before the win";
    ThrowAt(36); // up at the shelf
    ASSERT_TRUE(RunUntil([this] { return mgrFB()->LivingEnemyCount() == 0; }, 2)) << "the dart missed";
    // Stored at once, before the over screen exists.
    TaskStruct_FB& row = tableFB().taskStructs_FB[kTwo - 1];
    EXPECT_EQ(gm().gameStatus(), GameStatus::Play_FB);
    EXPECT_EQ(row.startCount(), 2) << "one dart left: two stars";
    EXPECT_EQ(tableFB().CurrentTaskIndex_FB(), kTwo);
    EXPECT_EQ(tableFB().BiggestLevel_FB(), kTwo);
    EXPECT_EQ(GetStoredInt(keys::CurrentTaskIndex_FB, -1), kTwo);
    EXPECT_EQ(gm().tables.userCfg.Gold(), gold + gm().tables.userCfg.VictoryCoinNum);
    EXPECT_TRUE(row.isEnemyCounted());
    EXPECT_EQ(span()->killedNumberNow(), 2);
    EXPECT_EQ(gm().tables.countRewardCfg.CurrentCountRewardIndex_FB(), 0);
    // The over screen shows the level in play and its stars.
    ASSERT_TRUE(RunUntil([this] { return Reached(GameStatus::OverLoading_FB); }, 4));
    EXPECT_EQ(tableFB().curStarCount_FB, 2);
    h.RunSeconds(2.5);
    EXPECT_EQ(ui.Text("LevelTex"), "LEVEL 4");
    // NEXT only moves on: the smoke exit, then the next level.
    states.clear();
    ASSERT_TRUE(ui.Click("BtnContinue"));
    ASSERT_TRUE(RunUntil([this] { return Reached(GameStatus::Loading_FB); }, 4));
    EXPECT_EQ(tableFB().PlayedTaskIndex_FB(), kTwo);
    EXPECT_EQ(row.startCount(), 2);
    EXPECT_EQ(span()->killedNumberNow(), 2);
}

TEST_F(DartLevel, AReplayedLevelCountsItsKillsOnceAndKeepsItsBestStars)
{
    Boot();
    StartDartAndAim(kStraight1);
    ThrowAt(0);
    ASSERT_TRUE(RunUntil([this] { return Reached(GameStatus::OverLoading_FB); }, 5));
    ASSERT_EQ(span()->killedNumberNow(), 1);
    states.clear();
    StartDartAndAim(kKeyed); // three darts: a better score of the same kind of level
    ThrowAt(0);
    ASSERT_TRUE(RunUntil([this] { return Reached(GameStatus::OverLoading_FB); }, 5));
    EXPECT_EQ(span()->killedNumberNow(), 2);
    EXPECT_EQ(tableFB().taskStructs_FB[kKeyed - 1].startCount(), 3);
    // The first level again: its kills were counted.
    states.clear();
    StartDartAndAim(kStraight1);
    ThrowAt(0);
    ASSERT_TRUE(RunUntil([this] { return Reached(GameStatus::OverLoading_FB); }, 5));
    EXPECT_EQ(span()->killedNumberNow(), 2);
    EXPECT_EQ(mgrFB()->killNumInThisLevel, 0);
}

TEST_F(DartLevel, WinningTheLastRowGoesBackToTheHall)
{
    Boot();
    const int last = int(tableFB().taskStructs_FB.size());
    StartDartAndAim(last);
    ThrowAt(0);
    ASSERT_TRUE(RunUntil([this] { return Reached(GameStatus::OverLoading_FB); }, 5));
    EXPECT_TRUE(tableFB().realLastLevel_FB);
    EXPECT_EQ(tableFB().CurrentTaskIndex_FB(), last - 1) << "past the table the index keeps its last row";
    h.RunSeconds(2.5);
    states.clear();
    ASSERT_TRUE(ui.Click("BtnContinue"));
    ASSERT_TRUE(RunUntil([this] { return Reached(GameStatus::Hall); }, 5)) << "the jump exit did not end";
    EXPECT_EQ(states, (std::vector<GameStatus>{GameStatus::Over_FB, GameStatus::Hall}));
}

TEST_F(DartLevel, TheLastEnemyOfALevelWithAKeyDropsIt)
{
    Boot();
    const int keys = gm().tables.userCfg.Key();
    StartDartAndAim(kKeyed);
    ThrowAt(0);
    ASSERT_TRUE(RunUntil([this] { return mgrFB()->LivingEnemyCount() == 0; }, 2));
    EXPECT_EQ(gm().tables.userCfg.Key(), keys + 1);
    EXPECT_TRUE(tableFB().taskStructs_FB[kKeyed - 1].isKeyOut());
}

} // namespace klt
