// The road through the screens over the fixture levels: from the hall's start button through each
// level and its over screen to the next level, every press a click through the hit test.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "bot_fixture.h"
#include "bot_road.h"

namespace kbt
{

using S = kest::GameStatus;

TEST(RoadTest, PlaysFromTheHallThroughTheOverScreenToTheNextLevel)
{
    FixtureAssets();
    kbot::Evaluator ev(2);
    kbot::RunOptions o = FixtureRun();
    // The process id in the folder name keeps test processes that run at the same time out of each
    // other's records.
    o.recordDir = ::testing::TempDir() + "/kest_bot_road_" + std::to_string(::getpid());
    kbot::RoadReport road = kbot::RunRoad({kRaised, kLedge}, ev, o);
    ASSERT_EQ(road.levels.size(), 2u);
    for (const kbot::LevelReport& r : road.levels) EXPECT_EQ(r.verdict, kbot::Verdict::Won) << r.why;
    EXPECT_EQ(road.levels[0].states, (std::vector<S>{S::Hall, S::Loading, S::Play, S::OverLoading, S::Over}));
    // The second level has no Hall: the continue button on the first level's over screen leads
    // straight to Loading.
    EXPECT_EQ(road.levels[1].states, (std::vector<S>{S::Loading, S::Play, S::OverLoading, S::Over}));
    EXPECT_TRUE(road.reachedNext) << road.why;
    // A road counts levels from 1, so after kRaised (1) and kLedge (2) the continue button has to
    // open level 3, kDarts.
    EXPECT_EQ(road.next, kDarts);
    EXPECT_EQ(road.loaded, kDarts);
    EXPECT_EQ(road.nextStates, (std::vector<S>{S::Loading, S::Play}));
    // Five states for the first level, four for the second and two for the level after them make
    // 11, so the road's own list holds each level's states once, with nothing between them.
    EXPECT_EQ(road.states.size(), 11u);
    // The second level's candidates replayed the whole road so far, the first level included.
    EXPECT_GT(road.levels[1].plan.frames, road.levels[0].plan.frames);

    ASSERT_FALSE(road.record.empty());
    std::ifstream in(road.record);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(text.find("start-level"), std::string::npos) << "the levels are reached through the screens";
    EXPECT_NE(text.find("click-path Scene/Canvas/Main/WindowUI/UIHall_Real(Clone)/Scroll/Viewport/Content/"
                        "Page0/Start\n"),
              std::string::npos)
        << text;
    size_t continues = 0;
    // The slash and the line end make this match only a path whose last part is exactly
    // BtnContinue. There is one click per won level: the first opens kLedge, the second opens
    // kDarts.
    for (size_t at = text.find("/BtnContinue\n"); at != std::string::npos;
         at = text.find("/BtnContinue\n", at + 1))
        ++continues;
    EXPECT_EQ(continues, 2u);
    EXPECT_NE(text.find("\nexpect-state Play\n"), std::string::npos);
    std::filesystem::remove_all(o.recordDir);
}

TEST(RoadTest, ALostLevelEndsTheRoadOnItsOverScreen)
{
    // With no time to plan past the first guess, the bank level's straight arc is played and lost.
    kbot::Evaluator ev(1);
    kbot::RunOptions o = FixtureRun();
    // The first three levels are won even with this budget, so the loss at the fourth comes from
    // its own straight arc and not from the levels before it.
    o.plan.maxSeconds = 1e-6;
    kbot::RoadReport road = kbot::RunRoad({kRaised, kLedge, kDarts, kBank, kPerch}, ev, o);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(road.levels[i].verdict, kbot::Verdict::Won) << road.levels[i].why;
    EXPECT_EQ(road.levels[3].verdict, kbot::Verdict::Lost);
    EXPECT_EQ(road.levels[3].why, "no winning shot found");
    // A won level goes on to Over, but the lost one ends with OverLoading as its last state.
    EXPECT_EQ(road.levels[3].states, (std::vector<S>{S::Loading, S::Play, S::OverLoading}));
    // Levels behind the lost one still get a report, so the reports line up by index with the
    // levels asked for.
    EXPECT_EQ(road.levels[4].verdict, kbot::Verdict::Failed);
    EXPECT_EQ(road.levels[4].why, "not reached");
    EXPECT_FALSE(road.reachedNext);
    EXPECT_EQ(road.why, "no winning shot found");
    ASSERT_FALSE(road.states.empty());
    EXPECT_EQ(road.states.back(), S::OverLoading);
}

TEST(RoadTest, ARoadWithAMissingLevelPlaysNothing)
{
    kbot::Evaluator ev(1);
    // Eleven of these twelve levels exist. The whole list is checked before play starts: level 1
    // is playable, yet it is reported as Failed with no candidate tried, because level 12 is
    // missing.
    kbot::RoadReport road = kbot::RunRoad({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, ev, FixtureRun());
    ASSERT_EQ(road.levels.size(), 12u);
    EXPECT_EQ(road.levels[11].verdict, kbot::Verdict::Missing);
    EXPECT_EQ(road.levels[11].why, "the main table has 11 levels");
    EXPECT_EQ(road.levels[0].verdict, kbot::Verdict::Failed);
    EXPECT_EQ(road.levels[0].why, "not played: level 12 is missing");
    EXPECT_EQ(road.levels[0].plan.candidates, 0);
    EXPECT_FALSE(road.reachedNext);
    EXPECT_EQ(road.why, "level 12: the main table has 11 levels");
}

TEST(RoadTest, OnlyARunFromTheFirstLevelOn)
{
    kbot::Evaluator ev(1);
    kbot::RoadReport road = kbot::RunRoad({2, 3}, ev, FixtureRun());
    EXPECT_EQ(road.levels[0].verdict, kbot::Verdict::Failed);
    // Only the part of the message that names the rule is compared. The first report carries the
    // reason, and the next one just says that it was not reached.
    EXPECT_NE(road.levels[0].why.find("--levels must be 1-N"), std::string::npos) << road.levels[0].why;
    EXPECT_EQ(road.levels[1].why, "not reached");
}

} // namespace kbt
