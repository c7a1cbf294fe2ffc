/*
 * Checks countdown timers by running the harness at 60 frames a second and recording when the
 * callbacks fire. A timer is registered with the manager, which advances it in scaled game time,
 * calls the update callback at intervals and the completion callback at the end of a run, and
 * drops it once finished. The tests cover single and looping runs, slow motion, and removal from
 * outside and from inside a callback.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "framework/timer_manager.h"
#include "support/harness.h"

using TimerCountDown::Timer;
using TimerCountDown::TimerManager;

namespace
{

struct Record
{
    std::vector<int> updates;
    std::vector<uint64_t> completions; ///< frame numbers
};

// Both callbacks keep references, to r and h, so these must outlive the timer's registration; the
// completion stores the frame number, which divided by 60 gives seconds.
std::shared_ptr<Timer> MakeTimer(kt::Harness& h, Record& r, float durtion, bool autoDestroy, int loop,
                                 float interval)
{
    return std::make_shared<Timer>(
        durtion, [&r](int s) { r.updates.push_back(s); },
        [&r, &h] { r.completions.push_back(h.time().frameCount); }, autoDestroy, loop, interval);
}

bool Registered(const std::shared_ptr<Timer>& t)
{
    TimerManager* m = TimerManager::Instance();
    if (!m) return false;
    for (auto& x : m->TimerList)
        if (x == t) return true;
    return false;
}

} // namespace

TEST(Timer, TenSecondsWithOneSecondIntervals)
{
    kt::Harness h;
    Record r;
    auto t = MakeTimer(h, r, 10, true, 0, 1);
    Timer::Resgistar(t);
    h.RunSeconds(12);

    ASSERT_EQ(r.completions.size(), 1u);
    EXPECT_NEAR(double(r.completions[0]) / 60, 10.0, 2.0 / 60);
    // Interval calls count 1, 2, ... (each interval a frame late, as the overshoot is dropped); then
    // one more call at completion with the whole seconds reached.
    ASSERT_GE(r.updates.size(), 10u);
    // The last entry is left out because it is the call made at completion and carries the whole
    // seconds reached, not an interval count.
    for (size_t i = 0; i + 1 < r.updates.size(); ++i) EXPECT_EQ(r.updates[i], int(i) + 1);
    EXPECT_EQ(r.updates.back(), int(t->currentDurtion));
    EXPECT_GE(r.updates.back(), 9);
    EXPECT_TRUE(t->isComplete);
    EXPECT_FALSE(Registered(t));
    // The finished timer has given up its callbacks, even though the test still holds the timer
    // itself.
    EXPECT_FALSE(t->OnUpdate);
    EXPECT_FALSE(t->OnComplete);
}

TEST(Timer, ASingleRunStopsAfterItCompletesWithoutAutoDestroy)
{
    kt::Harness h;
    Record r;
    auto t = MakeTimer(h, r, 1, false, 0, 10);
    Timer::Resgistar(t);
    h.RunSeconds(1.1);
    EXPECT_EQ(r.completions.size(), 1u);
    h.RunSeconds(3);
    EXPECT_EQ(r.completions.size(), 1u) << "a finished one-run timer must not complete every frame";
    // The interval of 10 s is longer than the run, so the one update is the call made at
    // completion.
    EXPECT_EQ(r.updates.size(), 1u);
    EXPECT_FALSE(Registered(t));
}

TEST(Timer, LoopCountGivesThatManyRunsThenLeavesOnTheNextFrame)
{
    for (bool autoDestroy : {false, true})
    {
        SCOPED_TRACE(autoDestroy ? "auto-destroy" : "kept");
        kt::Harness h;
        Record r;
        auto t = MakeTimer(h, r, 1, autoDestroy, 2, 10);
        Timer::Resgistar(t);
        while (r.completions.size() < 2 && h.time().unscaledTime < 5) h.RunFrames(1);
        ASSERT_EQ(r.completions.size(), 2u);
        // Two runs of 1 s end near frame 120; three frames of slack cover the overshoot of the
        // runs.
        EXPECT_NEAR(double(r.completions[1]) / 60, 2.0, 3.0 / 60);
        // The last completion leaves the timer in the list; it is dropped on the following frame,
        // without another callback.
        EXPECT_TRUE(Registered(t));
        h.RunFrames(1);
        EXPECT_FALSE(Registered(t));
        h.RunSeconds(2);
        EXPECT_EQ(r.completions.size(), 2u);
    }
}

TEST(Timer, SlowMotionStretchesTimers)
{
    kt::Harness h;
    h.time().timeScale = 0.2f;
    Record r;
    Timer::Resgistar(MakeTimer(h, r, 1, true, 0, 10));
    // 4.9 s at scale 0.2 is 0.98 s of game time, just short of the 1 s run; the 0.2 s below bring
    // it to 1.02 s.
    h.RunSeconds(4.9);
    EXPECT_TRUE(r.completions.empty());
    h.RunSeconds(0.2);
    EXPECT_EQ(r.completions.size(), 1u);
}

TEST(Timer, ClearAllTimerStopsCallbacksForGood)
{
    kt::Harness h;
    Record level1, level2;
    auto t1 = MakeTimer(h, level1, 3, true, 0, 1);
    Timer::Resgistar(t1);
    h.RunSeconds(1.5);
    ASSERT_EQ(level1.updates.size(), 1u);
    TimerManager::Creat()->ClearAllTimer();
    h.RunSeconds(5);
    EXPECT_EQ(level1.updates.size(), 1u);
    EXPECT_TRUE(level1.completions.empty());
    EXPECT_FALSE(Registered(t1));

    // The next level registers a new timer, which runs.
    Timer::Resgistar(MakeTimer(h, level2, 1, true, 0, 10));
    h.RunSeconds(1.1);
    EXPECT_EQ(level2.completions.size(), 1u);
}

TEST(Timer, ClearingFromInsideACompletionIsSafe)
{
    kt::Harness h;
    Record other;
    int completions = 0;
    auto big = std::make_shared<std::vector<int>>(1000, 3);
    auto t = std::make_shared<Timer>(
        0.5f, nullptr,
        [&completions, big]
        {
            TimerManager::Instance()->ClearAllTimer(); // the level ends from its own timer
            completions += (*big)[999];                // the closure must still be alive here
        },
        false, 0, 10.f);
    // Now the closure alone owns the vector, so reading it after ClearAllTimer would touch freed
    // memory if the clear destroyed the running callback.
    big.reset();
    Timer::Resgistar(t);
    Timer::Resgistar(MakeTimer(h, other, 2, true, 0, 10));
    h.RunSeconds(3);
    // One completion adds 3, so 3 means it fired once; a second firing would give 6.
    EXPECT_EQ(completions, 3);
    EXPECT_TRUE(other.completions.empty());
    EXPECT_TRUE(TimerManager::Instance()->TimerList.empty());
}

TEST(Timer, ATimerRemovingItselfMakesTheNextOneWaitAFrame)
{
    kt::Harness h;
    std::shared_ptr<Timer> first, second;
    // An interval of 0 makes the update callback run on the first frame; first is captured by
    // reference because it is still empty when the lambda is built.
    first = std::make_shared<Timer>(
        10.f, [&](int) { Timer::UnResgistar(first.get()); }, nullptr, false, 0, 0.f);
    second = std::make_shared<Timer>(10.f, nullptr, nullptr, false, 0, 0.f);
    Timer::Resgistar(first);
    Timer::Resgistar(second);
    h.RunFrames(1);
    EXPECT_FALSE(Registered(first));
    EXPECT_EQ(second->currentDurtion, 0.f); // passed over this frame
    h.RunFrames(1);
    EXPECT_GT(second->currentDurtion, 0.f);
}

TEST(Timer, RegistrationRules)
{
    kt::Harness h;
    Record r;
    auto t = MakeTimer(h, r, 1, true, 0, 1);
    Timer::Resgistar(nullptr);
    Timer::UnResgistar(nullptr);
    Timer::Resgistar(t);
    // Registering the same timer twice must leave one entry in the list.
    Timer::Resgistar(t);
    EXPECT_EQ(TimerManager::Instance()->TimerList.size(), 1u);
    auto stranger = MakeTimer(h, r, 1, true, 0, 1);
    Timer::UnResgistar(stranger.get());
    EXPECT_TRUE(stranger->OnUpdate); // not registered: left alone
    EXPECT_EQ(TimerManager::Instance()->TimerList.size(), 1u);
    Timer::UnResgistar(t.get());
    EXPECT_TRUE(TimerManager::Instance()->TimerList.empty());
    EXPECT_FALSE(t->OnUpdate);
}

TEST(TimerManager, CreatFindsOrMakesTheManager)
{
    {
        kt::Harness h;
        EXPECT_EQ(TimerManager::Instance(), nullptr);
        TimerManager* m = TimerManager::Creat();
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->gameObject()->name(), "TimerManager");
        EXPECT_EQ(TimerManager::Creat(), m);
        EXPECT_EQ(TimerManager::Instance(), m);
    }
    {
        kt::Harness h;
        auto* placed = h.scene().CreateObject("Managers")->AddComponent<TimerManager>();
        EXPECT_EQ(TimerManager::Creat(), placed);
        EXPECT_EQ(h.scene().Find("TimerManager"), nullptr);
    }
    {
        kt::Harness h;
        TimerManager* m = TimerManager::Creat();
        h.scene().Destroy(m->gameObject());
        h.RunFrames(1);
        EXPECT_EQ(TimerManager::Instance(), nullptr);
        TimerManager* again = TimerManager::Creat();
        ASSERT_NE(again, nullptr);
        EXPECT_TRUE(again->IsAlive());
    }
}
