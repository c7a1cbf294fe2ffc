/*
 * Checks a delayed call that is tied to a component: it fires once after a delay in scaled game
 * time, and is cancelled along with the component's routines. The fixture builds a harness with
 * one owner object and a counter as the action; the tests then run frames and look at the count.
 * Elapsed time is measured in unscaled seconds, so slow motion shows up as a longer wait.
 */
#include <gtest/gtest.h>

#include <functional>

#include "framework/mono_behavier_ex.h"
#include "support/harness.h"

using ZevBasic::MonoBehavierEx;

namespace
{

struct Owner : ke::Component
{
};

struct WaitFixture
{
    kt::Harness h;
    // Uses h, so it has to stay declared after it: members are initialised in declaration order.
    Owner* owner = h.scene().CreateObject("owner")->AddComponent<Owner>();
    int calls = 0;
    std::function<void()> count = [this] { ++calls; };

    /// Runs frames until the call happened; the unscaled seconds it took.
    double RunUntilCalled(double limit = 60)
    {
        // The limit ends the loop when the call does not come, so a failure shows up as a long
        // time rather than a hang.
        double start = h.time().unscaledTime;
        while (calls == 0 && h.time().unscaledTime - start < limit) h.RunFrames(1);
        return h.time().unscaledTime - start;
    }
};

} // namespace

TEST(Wait, CallsOnceAfterTheDelayInGameTime)
{
    WaitFixture f;
    EXPECT_TRUE(MonoBehavierEx::Wait(f.owner, 1.0f, f.count));
    EXPECT_NEAR(f.RunUntilCalled(), 1.0, 1.5 / 60);
    f.h.RunSeconds(2);
    EXPECT_EQ(f.calls, 1);
}

TEST(Wait, StretchesUnderSlowMotion)
{
    WaitFixture f;
    f.h.time().timeScale = 0.2f;
    MonoBehavierEx::Wait(f.owner, 1.0f, f.count);
    // 1.0 s of game time at scale 0.2 takes 1.0 / 0.2 = 5 s unscaled.
    EXPECT_NEAR(f.RunUntilCalled(), 5.0, 1.5 / 60);
}

TEST(Wait, StopsWhileTimeIsFrozen)
{
    WaitFixture f;
    f.h.time().timeScale = 0;
    MonoBehavierEx::Wait(f.owner, 0.1f, f.count);
    f.h.RunSeconds(3);
    EXPECT_EQ(f.calls, 0);
    f.h.time().timeScale = 1;
    // The frozen 3 s must not count towards the delay, so about 0.1 s is still owed here.
    EXPECT_LT(f.RunUntilCalled(), 0.2);
}

TEST(Wait, ZeroDelayStillDefersToALaterFrame)
{
    WaitFixture f;
    MonoBehavierEx::Wait(f.owner, 0, f.count);
    EXPECT_EQ(f.calls, 0);
    f.h.RunFrames(1);
    EXPECT_EQ(f.calls, 1);
}

TEST(Wait, DestroyedComponentSchedulesNothing)
{
    WaitFixture f;
    ke::Ref<Owner> ref(f.owner);
    f.h.scene().Destroy(f.owner->gameObject());
    // Counted after the destroy, so an increase would mean that a refused call had still started a
    // routine.
    size_t before = f.h.scene().routines().Count();
    EXPECT_FALSE(MonoBehavierEx::Wait(f.owner, 0.1f, f.count)); // gone at once, still in memory
    f.h.RunFrames(1);
    EXPECT_FALSE(MonoBehavierEx::Wait(ref, 0.1f, f.count)); // freed: only a handle can say so
    EXPECT_EQ(f.h.scene().routines().Count(), before);
    f.h.RunSeconds(1);
    EXPECT_EQ(f.calls, 0);
}

TEST(Wait, InactiveComponentIsRefused)
{
    WaitFixture f;
    f.owner->gameObject()->SetActive(false);
    EXPECT_FALSE(MonoBehavierEx::Wait(f.owner, 0.1f, f.count));
    EXPECT_TRUE(f.h.log().Contains("'owner' is inactive"));
    f.owner->gameObject()->SetActive(true);
    f.h.RunSeconds(1);
    EXPECT_EQ(f.calls, 0);
}

TEST(Wait, PendingCallDiesWithTheOwnersRoutines)
{
    struct Case
    {
        const char* name;
        std::function<void(WaitFixture&)> stop;
    };
    const Case cases[] = {
        {"deactivate", [](WaitFixture& f) { f.owner->gameObject()->SetActive(false); }},
        {"destroy object", [](WaitFixture& f) { f.h.scene().Destroy(f.owner->gameObject()); }},
        {"destroy component", [](WaitFixture& f) { f.h.scene().Destroy(f.owner); }},
        {"stop all", [](WaitFixture& f) { f.owner->StopAllRoutines(); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        WaitFixture f;
        ASSERT_TRUE(MonoBehavierEx::Wait(f.owner, 0.5f, f.count));
        f.h.RunFrames(5);
        c.stop(f);
        // Reactivating a living owner shows that the call was cancelled and not just paused; a
        // destroyed one is left alone.
        if (f.owner->IsAlive()) f.owner->gameObject()->SetActive(true);
        f.h.RunSeconds(1);
        EXPECT_EQ(f.calls, 0);
    }
}

TEST(Wait, AnEmptyActionIsHarmless)
{
    WaitFixture f;
    ke::RoutineHandle h = MonoBehavierEx::Wait(f.owner, 0.1f, nullptr);
    EXPECT_TRUE(h);
    f.h.RunSeconds(0.5);
    EXPECT_FALSE(f.h.scene().routines().IsRunning(h));
}
