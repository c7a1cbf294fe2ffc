// The hall's unlock announcement of the dart mode.
#include "data/stored.h"
#include "data/stored_keys.h"
#include "framework/event_dispatch.h"
#include "game_fixture.h"

namespace kgt
{

using kest::GameMode;
using kest::GameStatus;

class UnlockTest : public GameTest
{
protected:
    UnlockTest()
    {
        EventDispatchSync::EventDispatch::RegisterReceiver<bool>(
            EventDispatchSync::EventConst::UIHallRealScroll, &scrolls,
            [this](const bool& on) { scrolls.push_back(on); });
    }
    /// A level, then the home button: the hall opens again.
    void BackToHall()
    {
        EnterMainLevel(0);
        gm().BackToRealHall(GameStatus::Over);
        ASSERT_EQ(gm().gameStatus(), GameStatus::Hall);
    }
    /// The dart mode became unlocked during this run (as the over screen sets it).
    void UnlockDartMode() { kest::SetStoredInt(kest::keys::ModeIsUnLock(GameMode::FBmode), 1); }
    int Announcements() { return int(std::count(flow().begin(), flow().end(), "unlock FBmode")); }
    ke::ScrollRect* Strip()
    {
        return dynamic_cast<FixtureHall*>(gm().UIMgr->GetUIByPath(kest::ui_paths::UIHall_Real))->scroll.Get();
    }

    std::vector<bool> scrolls;
};

TEST_F(UnlockTest, AnnouncedOnceFromLevelTwentyOn)
{
    struct Case
    {
        int biggest;
        int announced;
    };
    for (Case c : {Case{19, 0}, Case{20, 1}})
    {
        SCOPED_TRACE(c.biggest);
        kt::Harness local;
        std::vector<GameStatus> s;
        std::filesystem::path dir = MakeAssetRoot(std::string("unlock_") + std::to_string(c.biggest));
        PrepareGame(local, dir, s);
        ASSERT_TRUE(BootGame(local));
        kest::GameMain& g = *kest::GameMain::Ins();
        g.tables.taskCfg.SetBiggestLevel(c.biggest);
        kest::SetStoredInt(kest::keys::ModeIsUnLock(GameMode::FBmode), 1);
        auto& lines = local.game().Service<FlowLog>().lines;
        auto count = [&] { return int(std::count(lines.begin(), lines.end(), "unlock FBmode")); };
        for (int visit = 0; visit < 2; ++visit)
        {
            g.SwitchToGameStatus(GameStatus::Loading);
            g.BackToRealHall(GameStatus::Over);
            local.RunSeconds(0.4);
            EXPECT_EQ(count(), visit == 0 ? 0 : c.announced); // it comes half a second after the hall opens
            local.RunSeconds(2.5);
            EXPECT_EQ(count(), c.announced);
        }
        EXPECT_EQ(g.isFBmodeUnlockChange, c.announced);
        std::filesystem::remove_all(dir);
    }
}

TEST_F(UnlockTest, StripIsLockedWhileTheAnnouncementRuns)
{
    Boot();
    gm().tables.taskCfg.SetBiggestLevel(20);
    UnlockDartMode();
    BackToHall();
    EXPECT_FALSE(Strip()->horizontal);
    // The start's hall closed before its check ended, which then stopped without unlocking the strip.
    EXPECT_EQ(scrolls, (std::vector<bool>{false, false}));
    h.RunSeconds(1.9);
    EXPECT_FALSE(Strip()->horizontal);
    h.RunSeconds(0.2); // 1.5 s for the announcement, then 0.5 s
    EXPECT_TRUE(Strip()->horizontal);
    EXPECT_EQ(scrolls.back(), true);
    EXPECT_EQ(Announcements(), 1);
}

TEST_F(UnlockTest, FlagStoredBeforeThisRunIsNotAnnounced)
{
    // Unlocked and level 21 reached in an earlier run: the first hall of this run has nothing to announce.
    UnlockDartMode();
    kest::SetStoredInt(kest::keys::BiggestLevel, 20);
    Boot();
    EXPECT_EQ(gm().isFBmodeUnlockChange, 1);
    h.RunSeconds(3);
    EXPECT_EQ(Announcements(), 0);
    BackToHall();
    h.RunSeconds(3);
    EXPECT_EQ(Announcements(), 0);
}

TEST_F(UnlockTest, NoAnnouncementWhileInTheDartMode)
{
    Boot();
    gm().tables.taskCfg.SetBiggestLevel(20);
    UnlockDartMode();
    gm().gameMode = GameMode::FBmode;
    gm().SwitchToGameStatus(GameStatus::Loading_FB);
    gm().BackToRealHall(GameStatus::Over_FB);
    h.RunSeconds(3);
    EXPECT_EQ(Announcements(), 0);
    EXPECT_EQ(gm().isFBmodeUnlockChange, 0);
}

TEST_F(UnlockTest, StopsQuietlyWhenTheHallCloses)
{
    Boot();
    gm().tables.taskCfg.SetBiggestLevel(20);
    UnlockDartMode();
    BackToHall();
    scrolls.clear();
    gm().UIMgr->CloseByPath(kest::ui_paths::UIHall_Real);
    h.RunSeconds(3);
    EXPECT_EQ(Announcements(), 0);
    EXPECT_TRUE(scrolls.empty());
    EXPECT_EQ(gm().gameStatus(), GameStatus::Hall);
}

} // namespace kgt
