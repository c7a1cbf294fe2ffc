// The statistics facade: events go to the Facebook back end only; the text form goes nowhere.
#include "analytics/statistics_manager.h"
#include "analytics_fixture.h"
#include "data/game_tables.h"

namespace kat
{

class StatisticsTest : public AnalyticsTest
{
};

TEST_F(StatisticsTest, EventsReachOnlyTheFacebookBackEndAndTheTextFormReachesNone)
{
    // Recording back ends on every other flag the enum names or leaves free.
    Start({kFacebookOn, Recording("hume.json", 1), Recording("two.json", 2), Recording("eight.json", 8)});
    Ready();
    calls().clear();
    kest::StatisticsManager stats(&mgr());
    stats.SendEvent("Click_Next", {{"Mode", "Main"}, {"Level", "3"}});
    stats.SendEvent("Click_Next:Mode_Main:Level_3");
    h.RunFrames(1);
    EXPECT_EQ(Events(), std::vector<std::string>{"Click_Next Level=3 Mode=Main"});
    EXPECT_TRUE(calls().empty());
}

TEST_F(StatisticsTest, WithoutItsManagerTheFacadeSendsNothing)
{
    Start({kFacebookOn});
    Ready();
    kest::StatisticsManager stats(nullptr);
    stats.SendEvent("GameStart", {{"Mode", "Main"}, {"Level", "1"}});
    EXPECT_TRUE(Events().empty());
}

TEST(ModeLevelParams, EachModeNamesItselfWithItsOwnCurrentLevel)
{
    kt::Harness h;
    kest::GameTables tables;
    tables.taskCfg.taskStructs.resize(5);
    tables.taskCfg_FB.taskStructs_FB.resize(5);
    tables.taskCfg_YWD.taskStructs_YWD.resize(5);
    tables.taskCfg.SetCurrentTaskIndex(2);
    tables.taskCfg_FB.SetCurrentTaskIndex_FB(0);
    tables.taskCfg_YWD.SetCurrentTaskIndex_YWD(4);
    using kest::GameMode;
    using P = std::map<std::string, std::string>;
    EXPECT_EQ(kest::ModeLevelParams(tables, GameMode::Main), (P{{"Mode", "Main"}, {"Level", "3"}}));
    EXPECT_EQ(kest::ModeLevelParams(tables, GameMode::FBmode), (P{{"Mode", "FBmode"}, {"Level", "1"}}));
    EXPECT_EQ(kest::ModeLevelParams(tables, GameMode::YWDmode), (P{{"Mode", "YWDmode"}, {"Level", "5"}}));
    EXPECT_EQ(kest::ModeLevelParams(tables, GameMode(7)).at("Level"), "-1");
}

} // namespace kat
