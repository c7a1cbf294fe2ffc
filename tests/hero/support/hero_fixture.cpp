/*
 * Starts levels on the hero's own assets and turns pointer gestures into single game frames, so
 * the drag code sees each move separately.
 */
#include "hero_fixture.h"

#include <algorithm>

#include "tasks/kest_task_mgr.h"

namespace kht
{

HeroTest::HeroTest() : LevelTest(KEST_HERO_TEST_ASSETS) {}

void HeroTest::Play(int level)
{
    Boot();
    StartAndPlay(level);
}

kest::KestEnemy* HeroTest::enemy(size_t i)
{
    kest::KestTaskMgr* m = mgr();
    // Also null while there is no task manager.
    return m && i < m->kestEnemiList.size() ? m->kestEnemiList[i].Get() : nullptr;
}

void HeroTest::Pull(ke::Vec2 from, ke::Vec2 to, double seconds)
{
    ui.Press(from);
    h.RunFrames(1);
    // Rounded to whole frames at 60 per second, at least one: 0.25 s gives 15 steps, the last
    // exactly at `to`.
    const int steps = std::max(1, int(seconds * 60 + 0.5));
    for (int i = 1; i <= steps; ++i)
    {
        const float t = float(i) / float(steps);
        ui.Move(from + (to - from) * t);
        h.RunFrames(1);
    }
}

void HeroTest::Release(ke::Vec2 at)
{
    ui.Release(at);
    h.RunFrames(1);
}

int HeroTest::Pulses(ksdk::HapticTypes type)
{
    auto& p = h.game().Service<ksdk::Haptics>().pulses();
    return int(std::count(p.begin(), p.end(), type));
}

} // namespace kht
