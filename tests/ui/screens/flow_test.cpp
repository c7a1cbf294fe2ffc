// The road around a real level: won and lost levels through the over screen, replay, home, and the
// video skip's kill count.
#include "data/stored.h"
#include "engine/storage/sqlite_store.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_query.h"
#include "framework/event_dispatch.h"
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

TEST_F(RoadTest, AWonLevelIsStoredWhenItIsWonAndContinueOnlyMovesOn)
{
    // Every change of the gold total, with whether the level had been won by then.
    std::vector<std::pair<int, bool>> golds;
    bool won = false;
    EventDispatchSync::EventDispatch::RegisterReceiver<bool>(EventDispatchSync::EventConst::LevelOver, &won,
                                                             [&](const bool&) { won = true; });
    EventDispatchSync::EventDispatch::RegisterReceiver<int>(
        EventDispatchSync::EventConst::UpdateGold, &golds, [&](const int& g) { golds.emplace_back(g, won); });
    const int start = gm().tables.userCfg.Gold();
    PlayLevel1(true);
    // The last kill stored the win: its 30 gold (one change, after the level's own coins), the star,
    // the kills and the next level, before any screen showed it.
    ASSERT_FALSE(golds.empty());
    const int atWin = golds.back().first;
    const int beforeWin = golds.size() > 1 ? golds[golds.size() - 2].first : start;
    EXPECT_EQ(atWin - beforeWin, 30);
    int kills = mgr()->killNumInThisLevel;
    EXPECT_GT(kills, 0);
    EXPECT_EQ(table().CurrentTaskIndex(), 1);
    EXPECT_EQ(table().BiggestLevel(), 1);
    EXPECT_EQ(table().taskStructs[0].startCount(), 1);
    EXPECT_EQ(FirstSpan().killedNumberNow(), kills);
    // The over screen lies over the HUD: its buttons are out of reach.
    EXPECT_NE(Blocked("Images/BtnReset").find("is covered"), std::string::npos) << Blocked("Images/BtnReset");
    Run(0.1);
    EXPECT_EQ(ui.Text("Title"), "VICTORY!");
    EXPECT_EQ(ui.Text("LevelTex"), "LEVEL 1") << "the screen shows the level just won";
    ASSERT_TRUE(RunUntil([this] { return ui.IsActive("Panel/BtnContinue"); }, 2));
    ASSERT_TRUE(ui.Click("BtnContinue"));
    EXPECT_EQ(table().CurrentTaskIndex(), 1);
    EXPECT_EQ(FirstSpan().killedNumberNow(), kills);
    // The hero leaves, the level goes down and the next one loads.
    ASSERT_TRUE(RunUntil(
        [this] { return gm().gameStatus() == GameStatus::Loading && Reached(GameStatus::Over); }, 6));
    ASSERT_NE(logic(), nullptr);
    EXPECT_EQ(logic()->taskCfg, &table().taskStructs[1]);
    EXPECT_EQ(gm().tables.userCfg.Gold(), atWin) << "the win's gold is credited once";
    EXPECT_EQ(table().taskStructs[0].startCount(), 1);
    ASSERT_TRUE(RunUntil([this] { return gm().gameStatus() == GameStatus::Play; }, 6));
    EventDispatchSync::EventDispatch::UnRegisterReceiver<bool>(EventDispatchSync::EventConst::LevelOver,
                                                               &won);
    EventDispatchSync::EventDispatch::UnRegisterReceiver<int>(EventDispatchSync::EventConst::UpdateGold,
                                                              &golds);
}

/// The road on a store in a file, as the device has it.
class StoredRoadTest : public RoadTest
{
protected:
    void SetUp() override
    {
        dir = root / "device";
        std::filesystem::create_directories(dir);
        h.game().SetService(
            std::make_unique<ke::Prefs>(ke::SqlitePrefsStore::Open((dir / "prefs.db").string())));
        RoadTest::SetUp();
    }
    /// What a kill of the game right now would leave: its store's files as they are on disk, read by a
    /// new game instance.
    void Restarted()
    {
        const std::filesystem::path copy = root / "after_kill";
        std::filesystem::remove_all(copy);
        std::filesystem::create_directories(copy);
        for (const char* f : {"prefs.db", "prefs.db-wal"})
            if (std::filesystem::exists(dir / f)) std::filesystem::copy_file(dir / f, copy / f);
        kest::TaskCfg t;
        t.taskStructs = table().taskStructs;
        kt::Harness restarted;
        restarted.game().SetService(
            std::make_unique<ke::Prefs>(ke::SqlitePrefsStore::Open((copy / "prefs.db").string())));
        stars = t.taskStructs[0].startCount();
        gold = kest::UserCfg{}.Gold();
        current = t.CurrentTaskIndex();
        biggest = t.BiggestLevel();
    }
    std::filesystem::path dir;
    int stars = 0, gold = 0, current = 0, biggest = 0;
};

TEST_F(StoredRoadTest, AGameKilledAtAnyFrameBetweenTheLastStrikeAndContinueKeepsTheWin)
{
    StartAndPlay(1);
    const int startGold = gm().tables.userCfg.Gold();
    DragBy(-150, -120);
    ASSERT_TRUE(RunUntil([this] { return mgr()->LivingEnemyCount() == 0; }, 4));
    int frames = 0;
    for (; !ui.IsActive("Panel/BtnContinue") && frames < 60 * 12; ++frames)
    {
        Restarted();
        ASSERT_EQ(current, 1) << "level 2 is not open after a kill at frame " << frames << " of the win";
        ASSERT_EQ(biggest, 1) << frames;
        ASSERT_EQ(stars, 1) << frames;
        ASSERT_GE(gold, startGold + 30) << frames;
        h.RunFrames(1);
    }
    ASSERT_TRUE(ui.IsActive("Panel/BtnContinue")) << "no continue button";
    EXPECT_GT(frames, 60 * 3) << "the landing, the wait and the over screen's show";
    ASSERT_TRUE(ui.Click("BtnContinue"));
    Restarted();
    EXPECT_EQ(current, 1);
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
