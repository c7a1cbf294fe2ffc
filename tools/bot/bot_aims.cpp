/*
 * Turns a level's visible objects and coins into aims for the shot planner. Coins are recast as
 * enemies so that the same ranking serves coin levels, and objects become seed shots, led to where
 * a moving one will be. Timed decides whether the seeds include waits before the drag, and
 * LongestWait bounds such a wait.
 */
#include "bot_aims.h"

#include <algorithm>
#include <cmath>

#include "bot_plan.h"
#include "bot_sim.h"
#include "hero/kest_player.h"

namespace kbot
{

namespace
{

/// How close her centre must come to a coin to take it.
constexpr float kCoinReach = 0.6f;

/// Where she aims at an object: its middle, the top of a platform.
ke::Vec2 AimPoint(const ObjectView& o, float seconds)
{
    ke::Vec2 p = o.where.In(seconds);
    if (o.kind == ObjectKind::Platform) p.y += 0.6f;
    return p;
}

float ArrivalTime(const LevelStart& start, const Shot& shot, ke::Vec2 target)
{
    // Sideways speed is taken as constant, so the time is distance over speed: 6 units at 3
    // units/s gives 2 s. A nearly vertical shot gives 0, which avoids dividing by almost nothing.
    const ke::Vec2 u = kest::LaunchVelocity(Direction(shot.angle), shot.power, start.tuning.throwSpeed);
    return std::fabs(u.x) > 1e-3f ? std::max(0.0f, (target.x - start.hero.x) / u.x) : 0.0f;
}

} // namespace

LevelStart AimView(const LevelStart& start)
{
    LevelStart view = start;
    if (!start.coinLevel) return view;
    view.enemies.clear();
    for (ke::Vec2 c : start.coins)
    {
        EnemyView e;
        e.aim = c;
        e.reach = kCoinReach;
        view.enemies.push_back(e);
    }
    return view;
}

bool Timed(const LevelStart& start)
{
    for (const EnemyView& e : start.enemies)
        if (e.patrols || e.throwsDarts) return true;
    for (const ObjectView& o : start.objects)
        if (o.where.moves()) return true;
    return false;
}

int LongestWait(const LevelStart& start, int least)
{
    float longest = 0;
    // Objects 6 units apart at 2 units/s need 2 * 6 / 2 = 6 s, so 360 frames. The cap of 480
    // applies before `least`, so a larger `least` still wins.
    for (const ObjectView& o : start.objects)
        if (o.where.moves())
            longest = std::max(longest, 2 * ke::Distance(o.where.a, o.where.b) / o.where.speed);
    return std::max(least, std::min(480, int(std::ceil(longest * 60))));
}

std::vector<Shot> ObjectSeeds(const LevelStart& start, int maxDelay, int dragFrames)
{
    std::vector<int> delays = {0};
    if (Timed(start))
        for (int d = 30; d <= maxDelay; d += 30) delays.push_back(d);
    // The spread is the outermost loop, so each object gets its plain arc at each wait before any
    // steeper or flatter one.
    const float spreads[] = {0, 8, -8, 16, -16, 24, -24, 32, -32};
    std::vector<Shot> out;
    for (float spread : spreads)
        for (int delay : delays)
            for (const ObjectView& o : start.objects)
            {
                // Aim where it will be: the flight time depends on the arc, so settle it in a few rounds.
                const float lead = float(delay + dragFrames) / 60.0f;
                ke::Vec2 target = AimPoint(o, lead);
                Shot shot = ArcsThrough(start, target, {spread}).front();
                for (int it = 0; it < 3 && o.where.moves(); ++it)
                {
                    target = AimPoint(o, lead + ArrivalTime(start, shot, target));
                    shot = ArcsThrough(start, target, {spread}).front();
                }
                shot.delay = delay;
                out.push_back(shot);
            }
    return out;
}

} // namespace kbot
