// The ballistic seeds and the patrol walk the planner aims with.
#include <gtest/gtest.h>

#include "bot_plan.h"
#include "hero/kest_player.h"

namespace kbt
{

// Sets just what the ballistics need: the hero's position, gravity and the throw tuning, with a
// power cap of 4. The rest keeps its defaults.
kbot::LevelStart Open(ke::Vec2 hero)
{
    kbot::LevelStart s;
    s.hero = hero;
    s.gravity = {0, -9.81f};
    s.tuning.throwSpeed = 4;
    s.tuning.distanceMax = 4;
    return s;
}

/// How close the hero's own arc of `shot` passes to `target`.
float ClosestApproach(const kbot::LevelStart& s, const kbot::Shot& shot, ke::Vec2 target)
{
    ke::Vec2 u = kest::LaunchVelocity(kbot::Direction(shot.angle), shot.power, s.tuning.throwSpeed);
    float best = 1e9f;
    // Samples the arc about ten thousand times over five seconds. The result is the nearest
    // sample, not the exact minimum, so callers compare it with a small tolerance.
    for (float t = 0; t < 5; t += 0.0005f)
        best = std::min(best, ke::Distance(kest::LaunchArcPoint(s.hero, u, s.gravity, t), target));
    return best;
}

TEST(ArcsThrough, EveryArcPassesThroughItsTargetWithinThePowerCap)
{
    kbot::LevelStart s = Open({-3.6f, -2.3f});
    // The targets lie to the right, above, to the left and below the hero, so launches to both
    // sides and steep drops are covered.
    for (ke::Vec2 target :
         {ke::Vec2{3.2f, -2.0f}, ke::Vec2{0.5f, 1.5f}, ke::Vec2{-5.0f, 0.0f}, ke::Vec2{2.0f, -6.0f}})
    {
        std::vector<kbot::Shot> arcs = kbot::ArcsThrough(s, target, {0, 10, -10, 25});
        ASSERT_FALSE(arcs.empty());
        for (const kbot::Shot& a : arcs)
        {
            EXPECT_LE(a.power, s.tuning.distanceMax);
            EXPECT_LT(ClosestApproach(s, a, target), 0.01f)
                << target.x << "," << target.y << " at " << a.angle;
        }
        // The first is the lowest launch speed: the others need more power.
        for (const kbot::Shot& a : arcs) EXPECT_GE(a.power, arcs.front().power - 1e-4f);
    }
}

TEST(ArcsThrough, ATargetOutOfReachGetsTheStrongestLaunchAlongTheBestAngle)
{
    // The target is 8 to the right and 16 up, too high for the power cap. One shot at full power
    // still comes back, while PowerThrough answers with a negative number, its sign for no
    // solution.
    kbot::LevelStart s = Open({-4, -8});
    std::vector<kbot::Shot> arcs = kbot::ArcsThrough(s, {4, 8}, {0});
    ASSERT_EQ(arcs.size(), 1u);
    EXPECT_FLOAT_EQ(arcs[0].power, 4);
    EXPECT_LT(kbot::PowerThrough(s, {4, 8}, arcs[0].angle), 0);
}

TEST(PowerThrough, RefusesAnglesThatCannotPassThere)
{
    kbot::LevelStart s = Open({0, 0});
    EXPECT_LT(kbot::PowerThrough(s, {3, 0}, 180), 0) << "launched away from it";
    // The line to (3, 3) rises at 45 degrees; a launch at 30 starts below it and gravity only
    // pulls it lower.
    EXPECT_LT(kbot::PowerThrough(s, {3, 3}, 30), 0) << "below the line to it";
    EXPECT_GT(kbot::PowerThrough(s, {3, 0}, 45), 0);
}

struct WalkCase
{
    float seconds;
    bool towardB;
    float x; ///< where the aim point is then
};

class AimInTest : public ::testing::TestWithParam<WalkCase>
{
};

// The patrol runs between x = 0 and x = 2 at speed 1, and the aim point starts at 0.5.
TEST_P(AimInTest, WalksThePatrolAndTurnsAtItsEnds)
{
    kbot::EnemyView e;
    e.patrols = true;
    e.posA = {0, 1};
    e.posB = {2, 1};
    e.aim = {0.5f, 1};
    e.speed = 1;
    e.towardB = GetParam().towardB;
    ke::Vec2 at = e.AimIn(GetParam().seconds);
    EXPECT_NEAR(at.x, GetParam().x, 1e-4f);
    EXPECT_FLOAT_EQ(at.y, 1);
}

// Towards B, the end at 2 is reached after 1.5 s, so at 2 s the enemy is back at 1.5, at 3.5 s it
// is at 0 and at 4.5 s at 1. The other way it turns at 0 after 0.5 s and stands at 0.5 after 1 s.
INSTANTIATE_TEST_SUITE_P(Walks, AimInTest,
                         ::testing::Values(WalkCase{0, true, 0.5f}, WalkCase{1, true, 1.5f},
                                           WalkCase{2, true, 1.5f}, WalkCase{3.5f, true, 0},
                                           WalkCase{4.5f, true, 1}, WalkCase{0.5f, false, 0},
                                           WalkCase{1, false, 0.5f}, WalkCase{2.5f, false, 2}));

TEST(AimIn, AnEnemyThatStandsStaysWhereItIs)
{
    kbot::EnemyView e;
    e.aim = {3, 4};
    // The speed is set on purpose: without `patrols` it must not move the aim point.
    e.speed = 1;
    EXPECT_EQ(e.AimIn(10).x, 3);
}

} // namespace kbt
