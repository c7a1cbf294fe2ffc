// The three shipped test levels played through the real drag screen: a right drag wins (one star),
// a wrong one loses (none).
#include "framework/event_dispatch.h"
#include "hero/kest_player.h"
#include "interfaces/flow_screens.h"
#include "items/gold_item.h"
#include "level_fixture.h"
#include "tasks/kest_task_mgr.h"

namespace klt
{

using EventDispatchSync::EventConst;
using EventDispatchSync::EventDispatch;
using kest::GameStatus;

struct Shot
{
    int level;
    float winX, winY;   ///< a drag that strikes every enemy
    float loseX, loseY; ///< a drag that loses
};

class LevelPlayTest : public LevelTest, public ::testing::WithParamInterface<Shot>
{
protected:
    /// Records LevelOver.
    void Watch()
    {
        EventDispatch::RegisterReceiver<bool>(EventConst::LevelOver, &levelOvers,
                                              [this](const bool& kill) { levelOvers.push_back(kill); });
    }
    bool Reached(GameStatus s) { return std::find(states.begin(), states.end(), s) != states.end(); }

    std::vector<bool> levelOvers;
};

TEST_P(LevelPlayTest, ARightDragStrikesEveryEnemyAndWinsOneStar)
{
    const Shot& shot = GetParam();
    Boot();
    Watch();
    StartAndPlay(shot.level);
    states.clear();
    DragBy(shot.winX, shot.winY);
    // The release launched her and started the level timer.
    EXPECT_EQ(hero()->State(), kest::PlayerStatus::Throwing);
    EXPECT_EQ(logic()->PlayTimice, 0);
    EXPECT_NE(logic()->timer, nullptr);
    ASSERT_TRUE(RunUntil([this] { return mgr()->LivingEnemyCount() == 0; }, 4)) << "an enemy survived";
    EXPECT_EQ(levelOvers, std::vector<bool>{true});
    ASSERT_TRUE(RunUntil([this] { return Reached(GameStatus::OverLoading); }, 8));
    // OverLoading scored the level; the over screen now waits for the player.
    EXPECT_EQ(table().curStarCount, 1);
    EXPECT_NE(gm().UIMgr->GetUIByPath(kest::ui_paths::UIOver), nullptr);
}

TEST_P(LevelPlayTest, AWrongDragLosesWithNoStar)
{
    const Shot& shot = GetParam();
    Boot();
    Watch();
    StartAndPlay(shot.level);
    states.clear();
    DragBy(shot.loseX, shot.loseY);
    ASSERT_TRUE(RunUntil([this] { return Reached(GameStatus::OverLoading); }, 12)) << "the level did not end";
    EXPECT_TRUE(levelOvers.empty());
    EXPECT_EQ(table().curStarCount, 0);
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, LevelPlayTest,
                         ::testing::Values(Shot{1, -150, -120, 150, -120}, Shot{2, -120, -120, 150, -120},
                                           Shot{3, -125, -215, 150, -120}),
                         [](const auto& p) { return "Task_0" + std::to_string(p.param.level); });

TEST_F(LevelPlayTest, TheFinishingBlowRunsSlowForOneSecondOfRealTime)
{
    Boot();
    StartAndPlay(1);
    DragBy(-150, -120);
    ASSERT_TRUE(RunUntil([this] { return h.time().timeScale < 1; }, 4)) << "no finishing blow";
    const double slow = h.time().unscaledTime;
    ASSERT_TRUE(RunUntil([this] { return h.time().timeScale == 1; }, 3));
    EXPECT_NEAR(h.time().unscaledTime - slow, 1.0, 1.0 / 60 + 1e-6);
}

class CoinTest : public LevelTest
{
};

TEST_F(CoinTest, PlacedCoinsOnTheArcCreditTheirGoldAndTheDroppedCoinFliesToHerForNothing)
{
    Boot();
    StartAndPlay(1);
    int placed = int(mgr()->GetComponentsInChildren<kest::GoldItem>().size());
    ASSERT_EQ(placed, 3);
    int gold = gm().tables.userCfg.Gold();
    DragBy(-150, -120);
    ASSERT_TRUE(RunUntil([this] { return mgr()->LivingEnemyCount() == 0; }, 4));
    // The dying enemy drops a coin 0.2 s later; it rises, then homes in on her.
    ke::Ref<kest::GoldItem> dropped;
    ASSERT_TRUE(RunUntil(
        [&]
        {
            for (kest::GoldItem* g : mgr()->GetComponentsInChildren<kest::GoldItem>(true))
                if (g->isDropCoin) dropped = g;
            return bool(dropped);
        },
        1));
    int picked = placed - int(mgr()->GetComponentsInChildren<kest::GoldItem>().size()) + 1;
    EXPECT_GE(picked, 1) << "the arc passes through the placed coins";
    EXPECT_TRUE(RunUntil([&] { return !dropped; }, 3)) << "the dropped coin never reached her";
    // The placed coins' gold, and the win's own, stored with the last kill.
    EXPECT_EQ(gm().tables.userCfg.Gold(), gold + 10 * picked + gm().tables.userCfg.VictoryCoinNum);
}

} // namespace klt
