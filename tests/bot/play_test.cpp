// The bot playing the fixture levels through the real game: its drag launches what it planned, a
// candidate sees exactly what the real run sees, flights end the way the game ends them, the planner
// finds the bank shot, and levels that are missing or never playable are reported as such.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "bot_cli.h"
#include "bot_fixture.h"
#include "engine/assets/asset_loader.h"
#include "engine/physics/rigidbody2d.h"
#include "game/game_main.h"
#include "hero/kest_player.h"

namespace kbt
{

using kbot::BotGame;
using kbot::Shot;

// The tests drive the bot stage by stage against the fixture levels. ReachFixture brings a live
// BotGame to the point of aiming and returns a LevelStart, which Fire, Simulate, PlanLevel and
// PlayShot take as their starting point; RunLevel gets only a level number and options and goes
// the whole way itself. Fire acts on the live game and reports through a FlightWatch built before
// it, while Simulate needs just the start, so the live game can still fire the same shot
// afterwards.
class PlayTest : public ::testing::Test
{
protected:
    // The result is dropped here and asked for again inside the tests, so FixtureAssets has to
    // tolerate repeated calls.
    PlayTest() { FixtureAssets(); }
};

TEST_F(PlayTest, TheDragScreenLaunchesHerAtTheVelocityThePlanAskedFor)
{
    // The angles lie on both sides of 90, which covers both signs of x. The third shot also has a
    // delay, which must not change the launch velocity.
    for (Shot shot : {Shot{40, 2.5f, 0}, Shot{150, 1.0f, 0}, Shot{80, 3.9f, 10}})
    {
        BotGame game(1, nullptr, FixtureAssets());
        kbot::LevelStart start = ReachFixture(game, kRaised);
        kbot::FlightWatch watch(game, kbot::Limits{});
        std::string error;
        ASSERT_TRUE(kbot::Fire(game, start, shot, watch, error)) << error;
        kest::KestPlayer* hero = game.hero();
        ASSERT_NE(hero, nullptr);
        EXPECT_EQ(hero->State(), kest::PlayerStatus::Throwing);
        // The release set the velocity; no physics step has run since.
        ke::Vec2 v = hero->m_Rigidbody2D->velocity();
        // The expected velocity comes from the game's own launch formula and this level's
        // throwSpeed, so the test checks the drag and not the formula. The tolerance leaves room
        // for a pull measured back from screen positions.
        ke::Vec2 want =
            kest::LaunchVelocity(kbot::Direction(shot.angle), shot.power, start.tuning.throwSpeed);
        EXPECT_NEAR(v.x, want.x, 0.02f) << shot.angle;
        EXPECT_NEAR(v.y, want.y, 0.02f) << shot.angle;
    }
}

TEST_F(PlayTest, ACandidateSeesExactlyWhatTheRealRunSees)
{
    BotGame game(3, nullptr, FixtureAssets());
    kbot::LevelStart start = ReachFixture(game, kLedge, 3);
    Shot shot{62, 2.6f, 7};
    // The first run with the pool starts with it empty and the second finds it filled. Comparing
    // both with a run that has no pool shows that sharing assets changes nothing in the flight.
    auto pool = std::make_shared<ke::AssetPool>();
    kbot::Outcome fresh = kbot::Simulate(start, shot, kbot::Limits{});
    kbot::Outcome pooled = kbot::Simulate(start, shot, kbot::Limits{}, pool);
    kbot::Outcome again = kbot::Simulate(start, shot, kbot::Limits{}, pool);
    ASSERT_TRUE(fresh.error.empty()) << fresh.error;
    // Without this check the comparison could pass with a pool that nobody used.
    EXPECT_GT(pool->size(), 0u);
    for (const kbot::Outcome* o : {&pooled, &again})
    {
        EXPECT_EQ(o->won, fresh.won);
        EXPECT_EQ(o->kills, fresh.kills);
        // Compared without a tolerance: a candidate is only worth something if it repeats down to
        // the frame.
        EXPECT_EQ(o->decidedFrame, fresh.decidedFrame);
        EXPECT_EQ(o->miss, fresh.miss);
        EXPECT_EQ(o->touchedWall, fresh.touchedWall);
    }
    // The instance that reached the aim fires the same shot and sees the same flight.
    kbot::FlightWatch watch(game, kbot::Limits{});
    std::string error;
    // Firing after the three simulations also shows that they left the live game at its aim. The
    // loop then steps single frames, so it stops on the frame that decides the flight.
    ASSERT_TRUE(kbot::Fire(game, start, shot, watch, error)) << error;
    while (!watch.Decided()) game.Wait(1);
    EXPECT_EQ(watch.outcome().kills, fresh.kills);
    EXPECT_EQ(watch.outcome().won, fresh.won);
    EXPECT_EQ(watch.outcome().decidedFrame, fresh.decidedFrame);
}

struct EndCase
{
    // Becomes the suffix of the test's name, so it must be unique and made of letters, digits or
    // underscores, as GoogleTest requires.
    const char* name;
    int level;
    Shot shot;
    bool won, screenExit, dartHit;
};

// PlayTest already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class FlightEndTest : public PlayTest, public ::testing::WithParamInterface<EndCase>
{
};

TEST_P(FlightEndTest, EndsTheWayTheGameEndsIt)
{
    const EndCase& c = GetParam();
    BotGame game(1, nullptr, FixtureAssets());
    kbot::LevelStart start = ReachFixture(game, c.level);
    kbot::Outcome o = kbot::Simulate(start, c.shot, kbot::Limits{});
    ASSERT_TRUE(o.error.empty()) << o.error;
    EXPECT_EQ(o.won, c.won);
    EXPECT_EQ(o.screenExit, c.screenExit);
    EXPECT_EQ(o.dartHit, c.dartHit);
    // There is no column for died: it has to be true exactly when one of the two causes is. Each
    // of the three rows sets one of them, so she is expected to die in all three.
    EXPECT_EQ(o.died, c.screenExit || c.dartHit);
}

INSTANTIATE_TEST_SUITE_P(
    Ends, FlightEndTest,
    ::testing::Values(EndCase{"OutOfTheTop", kRaised, {90, 4, 0}, false, true, false},
                      EndCase{"OutAtTheLeft", kRaised, {180, 3, 0}, false, true, false},
                      EndCase{"WaitedForTheDarts", kDarts, {60, 2, 300}, false, false, true}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(PlayTest, TheFirstBallisticGuessWinsAnOpenLevelAndTouchesNoWall)
{
    BotGame game(1, nullptr, FixtureAssets());
    kbot::LevelStart start = ReachFixture(game, kRaised);
    kbot::Evaluator ev(2);
    kbot::Plan plan = kbot::PlanLevel(start, ev, kbot::PlanOptions{});
    EXPECT_TRUE(plan.found);
    EXPECT_TRUE(plan.firstGuessWon);
    // A first guess that wins ends the search, so nothing beyond that one candidate is simulated.
    EXPECT_EQ(plan.candidates, 1);
    EXPECT_FALSE(plan.outcome.touchedWall);
}

TEST_F(PlayTest, TheBankShotIsFoundAndTouchesTheWall)
{
    BotGame game(1, nullptr, FixtureAssets());
    kbot::LevelStart start = ReachFixture(game, kBank);
    kbot::Evaluator ev(2);
    kbot::Plan plan = kbot::PlanLevel(start, ev, kbot::PlanOptions{});
    // The checks below read the winning shot's outcome, which means something only once a plan was
    // found.
    ASSERT_TRUE(plan.found) << plan.candidates << " candidates";
    EXPECT_FALSE(plan.firstGuessWon) << "the straight arc runs into her own ledge";
    EXPECT_TRUE(plan.outcome.touchedWall);
    EXPECT_GT(plan.frames, 0);
}

TEST_F(PlayTest, ALandingOnTheFloorIsNoWallTouch)
{
    // Straight up and back down onto her stand: she leaves the ground and meets it again.
    BotGame game(1, nullptr, FixtureAssets());
    kbot::LevelStart start = ReachFixture(game, kRaised);
    kbot::Outcome o = kbot::Simulate(start, Shot{90, 1.5f, 0}, kbot::Limits{});
    ASSERT_TRUE(o.error.empty()) << o.error;
    // Resting without a kill shows that the flight did end on the ground, so the floor contact has
    // happened by the time touchedWall is expected to be false.
    EXPECT_TRUE(o.rested);
    EXPECT_EQ(o.kills, 0);
    EXPECT_FALSE(o.touchedWall);
}

TEST_F(PlayTest, ThePlanDoesNotDependOnTheNumberOfThreads)
{
    BotGame game(1, nullptr, FixtureAssets());
    kbot::LevelStart start = ReachFixture(game, kPerch);
    kbot::Evaluator one(1), three(3);
    kbot::Plan a = kbot::PlanLevel(start, one, kbot::PlanOptions{});
    kbot::Plan b = kbot::PlanLevel(start, three, kbot::PlanOptions{});
    ASSERT_TRUE(a.found);
    EXPECT_FALSE(a.firstGuessWon) << "the patrol walks on while she flies";
    EXPECT_EQ(a.shot.angle, b.shot.angle);
    EXPECT_EQ(a.shot.power, b.shot.power);
    EXPECT_EQ(a.shot.delay, b.shot.delay);
    EXPECT_EQ(a.candidates, b.candidates);
    EXPECT_EQ(a.frames, b.frames);
}

/// The report without its wall-clock fields.
nlohmann::json Untimed(nlohmann::json j)
{
    j.erase("wallSeconds");
    for (nlohmann::json& level : j["levels"]) level.erase("planSeconds");
    return j;
}

TEST_F(PlayTest, TheReportDoesNotDependOnTheNumberOfThreads)
{
    // Levels side by side, each with a batch that holds a win before its last shot (the bank, the
    // perch, the darts): what workers played past the first win must not show.
    const std::vector<int> levels = {kBank, kRaised, kPerch, kDarts, kLedge, 40};
    kbot::BotCommandLine cl;
    kbot::RunOptions o = FixtureRun();
    std::vector<nlohmann::json> reports;
    for (int jobs : {1, 4, 3})
    {
        kbot::Evaluator ev(jobs);
        std::vector<int> order;
        std::vector<kbot::LevelReport> r =
            kbot::RunLevels(levels, ev, o, [&](const kbot::LevelReport& l) { order.push_back(l.level); });
        EXPECT_EQ(order, levels) << jobs << " threads";
        reports.push_back(Untimed(nlohmann::json::parse(kbot::ReportJson(cl, r, 1))));
    }
    ASSERT_EQ(reports[0]["won"], 5) << reports[0].dump(1);
    EXPECT_GT(reports[0]["levels"][0]["candidates"], 1) << "the bank shot needs a search";
    EXPECT_EQ(reports[0], reports[1]) << reports[0].dump(1) << "\n" << reports[1].dump(1);
    EXPECT_EQ(reports[0], reports[2]) << reports[0].dump(1) << "\n" << reports[2].dump(1);
}

struct ObjectCase
{
    const char* name;
    int level;
};

class ObjectLevelTest : public PlayTest, public ::testing::WithParamInterface<ObjectCase>
{
};

// Levels it has never seen, whose enemies only an object reaches: no arc through an enemy wins, the
// plan finds one through the object, and the real run wins on the over screen as the plan said.
TEST_P(ObjectLevelTest, WinsThroughTheObjectAsPlanned)
{
    const ObjectCase& c = GetParam();
    kbot::Evaluator ev(2);
    kbot::RunOptions o = FixtureRun();
    o.screenshotDir = ::testing::TempDir() + "/kest_bot_shots_" + std::to_string(::getpid());
    kbot::LevelReport r = kbot::RunLevel(c.level, ev, o);
    ASSERT_EQ(r.verdict, kbot::Verdict::Won) << r.why;
    // The picture of the decisive moment is there even when the over screen came at once.
    EXPECT_TRUE(std::filesystem::is_regular_file(r.screenshot)) << "'" << r.screenshot << "'";
    std::filesystem::remove_all(o.screenshotDir);
    EXPECT_TRUE(r.plan.found);
    EXPECT_FALSE(r.plan.firstGuessWon);
    EXPECT_GE(r.plan.outcome.setOff, 1) << "the object did the work";
    EXPECT_EQ(r.plan.outcome.kills, r.plan.outcome.enemies);
    EXPECT_EQ(r.flightSeconds, r.plan.outcome.flightSeconds);
}

INSTANTIATE_TEST_SUITE_P(Objects, ObjectLevelTest,
                         ::testing::Values(ObjectCase{"Crate", kCrate}, ObjectCase{"Rope", kRope},
                                           ObjectCase{"Bow", kBow}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(PlayTest, TimesTheLaunchToALiftItMustWaitFor)
{
    kbot::Evaluator ev(2);
    kbot::LevelReport r = kbot::RunLevel(kLift, ev, FixtureRun());
    ASSERT_EQ(r.verdict, kbot::Verdict::Won) << r.why;
    EXPECT_FALSE(r.plan.firstGuessWon);
    EXPECT_GT(r.plan.shot.delay, 60) << "the lift is on its way up when she can first be aimed";
    EXPECT_EQ(r.plan.outcome.setOff, 0) << "a lift is ridden, not set off";
}

TEST_F(PlayTest, ACoinLevelIsWonByTheGoldTakenOnceSheIsDown)
{
    kbot::Evaluator ev(2);
    kbot::LevelReport r = kbot::RunLevel(kCoins, ev, FixtureRun());
    ASSERT_EQ(r.verdict, kbot::Verdict::Won) << r.why;
    EXPECT_EQ(r.stars, 3) << "at most a third of the gold left";
    EXPECT_EQ(r.plan.outcome.enemies, 6) << "the coins stand for the enemies";
    EXPECT_GE(r.plan.outcome.kills, 4);
    EXPECT_FALSE(r.plan.outcome.died);
}

TEST_F(PlayTest, ARunWinsTheLevelOnItsOverScreenAndRecordsTheSteps)
{
    kbot::Evaluator ev(2);
    kbot::RunOptions o = FixtureRun();
    o.recordDir = ::testing::TempDir() + "/kest_bot_record_" + std::to_string(::getpid());
    kbot::LevelReport r = kbot::RunLevel(kLedge, ev, o);
    EXPECT_EQ(r.verdict, kbot::Verdict::Won) << r.why;
    EXPECT_TRUE(r.why.empty()) << r.why;
    EXPECT_EQ(r.stars, 1);
    EXPECT_EQ(r.shots, 1);
    EXPECT_GT(r.gameSeconds, 3);
    ASSERT_FALSE(r.record.empty());
    std::ifstream in(r.record);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(text.find("start-level 2\n"), std::string::npos);
    EXPECT_NE(text.find("click-path "), std::string::npos) << "the level's guide was clicked away";
    EXPECT_NE(text.find("\ndrag 540.00 "), std::string::npos);
    EXPECT_NE(text.find("expect-state OverLoading\nexpect-text "), std::string::npos);
    std::filesystem::remove_all(o.recordDir);
    // The candidate that won saw the same flight as the real run.
    EXPECT_GT(r.flightSeconds, 0);
    EXPECT_EQ(r.flightSeconds, r.plan.outcome.flightSeconds);
}

TEST_F(PlayTest, TheFlightLastsWhatTheLevelTimerCountedDown)
{
    BotGame game(1, nullptr, FixtureAssets());
    kbot::LevelStart start = ReachFixture(game, kPerch);
    kbot::Evaluator ev(2);
    kbot::Plan plan = kbot::PlanLevel(start, ev, kbot::PlanOptions{});
    ASSERT_TRUE(plan.found);
    kbot::FlightWatch watch(game, kbot::Limits{});
    std::string error;
    ASSERT_TRUE(kbot::Fire(game, start, plan.shot, watch, error)) << error;
    while (!watch.Decided()) game.Wait(1);
    ASSERT_TRUE(watch.outcome().won);
    // The level timer starts at the release and takes a second off for every second of game time.
    const float ticks = float(start.countTime) - game.gm()->tables.taskCfg.curCountTime;
    ASSERT_GE(ticks, 1) << "the flight should last a second or more";
    const float frame = 1.0f / 60;
    EXPECT_GE(watch.outcome().flightSeconds, ticks - frame);
    EXPECT_LT(watch.outcome().flightSeconds, ticks + 1 + frame);
}

TEST_F(PlayTest, AStuckRunReportsTheShotItPlayedAndWhatThePlanFound)
{
    // A stall limit shorter than her rest after the last kill: the level counts as stuck once the
    // shot was played.
    kbot::Evaluator ev(2);
    kbot::RunOptions o = FixtureRun();
    o.stallFrames = 20;
    kbot::LevelReport r = kbot::RunLevel(kRaised, ev, o);
    ASSERT_EQ(r.verdict, kbot::Verdict::Stuck) << r.why;
    EXPECT_EQ(r.shots, 1);
    ASSERT_TRUE(r.plan.found);
    kbot::BotCommandLine cl;
    nlohmann::json j = nlohmann::json::parse(kbot::ReportJson(cl, {r}, 1))["levels"][0];
    EXPECT_EQ(j["result"], "stuck");
    EXPECT_EQ(j["shot"]["angle"], r.plan.shot.angle);
    EXPECT_EQ(j["shot"]["power"], r.plan.shot.power);
    EXPECT_EQ(j["shot"]["delayFrames"], r.plan.shot.delay);
    EXPECT_EQ(j["shot"]["played"], true);
    EXPECT_EQ(j["planned"]["won"], true);
    EXPECT_EQ(j["planned"]["kills"], 1);
    EXPECT_EQ(j["candidates"], r.plan.candidates);
}

TEST_F(PlayTest, MissingAndNeverPlayableLevelsAreReportedNotWaitedOn)
{
    kbot::Evaluator ev(1);
    kbot::RunOptions o = FixtureRun();
    kbot::LevelReport missing = kbot::RunLevel(40, ev, o);
    EXPECT_EQ(missing.verdict, kbot::Verdict::Missing);
    EXPECT_EQ(missing.why, "the main table has 11 levels");
    o.plan.limits.startFrames = 5 * 60;
    kbot::LevelReport stuck = kbot::RunLevel(kNoHero, ev, o);
    EXPECT_EQ(stuck.verdict, kbot::Verdict::Stuck);
    EXPECT_EQ(stuck.why, "the hero could not be aimed within 5 s");
}

TEST_F(PlayTest, AFlightThatStopsMovingIsReportedStuckOrPlayedToItsLoss)
{
    // A weak shot: she lands by her stand and waits there for the level timer and its darts.
    for (int stall : {30, 600})
    {
        BotGame game(1, nullptr, FixtureAssets());
        kbot::LevelStart start = ReachFixture(game, kRaised);
        kbot::RunOptions o = FixtureRun();
        // 30 frames give up on her while she is still waiting; 600 frames, ten seconds, are
        // patient enough for the level to end by itself.
        o.stallFrames = stall;
        kbot::LevelReport r;
        kbot::PlayShot(game, start, Shot{10, 0.5f, 0}, o, r);
        if (stall == 30)
        {
            EXPECT_EQ(r.verdict, kbot::Verdict::Stuck);
            // 30 / 60 is half a second, and the message gives whole seconds, so it reads 0.
            EXPECT_EQ(r.why, "nothing moved for 0 s");
        }
        else
        {
            EXPECT_EQ(r.verdict, kbot::Verdict::Lost) << r.why << " after " << r.gameSeconds << " s";
            // The loss comes only after the level's countdown has run out, which shows that the
            // run waited for the game's own ending.
            EXPECT_GT(r.gameSeconds, start.countTime);
            EXPECT_EQ(r.stars, 0);
        }
    }
}

} // namespace kbt
