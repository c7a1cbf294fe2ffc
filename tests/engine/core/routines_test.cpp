/*
 * Tests routines started on a component: when they run, which clock their waits follow, what ends
 * them and how nested ones hand control back. Most tests build a Fixture, start a routine that
 * writes to a string log, advance the harness by frames or seconds and compare the log. Entries
 * are pushed before and after the waits, so the log shows how far a routine got.
 */
#include <gtest/gtest.h>

#include "engine/core/game.h"
#include "support/harness.h"

namespace
{

struct Owner : ke::Component
{
};

struct Fixture
{
    // Must stay the first member: owner's initialiser calls h.scene(), and members are initialised
    // in declaration order.
    kt::Harness h;
    Owner* owner = h.scene().CreateObject("owner")->AddComponent<Owner>();
    std::vector<std::string> log;
};

// The log is held by reference across the wait, so it must outlive the routine, while the tag is
// copied into the coroutine frame and survives the caller's temporary.
ke::Routine WaitThen(std::vector<std::string>& log, double s, std::string tag)
{
    log.push_back(tag + ":begin");
    co_await ke::Seconds(s);
    log.push_back(tag + ":end");
}

ke::Routine RealWaitThen(std::vector<std::string>& log, double s, std::string tag)
{
    co_await ke::RealSeconds(s);
    log.push_back(tag);
}

// Runs frames until `log` has `n` entries; returns the unscaled seconds it took.
double RunUntil(kt::Harness& h, const std::vector<std::string>& log, size_t n)
{
    double start = h.time().unscaledTime;
    // The cap of 3600 frames ends the loop even if the awaited entry is not written.
    for (int i = 0; i < 60 * 60 && log.size() < n; ++i) h.RunFrames(1);
    return h.time().unscaledTime - start;
}

} // namespace

TEST(Routines, RunAtOnceUpToTheFirstWaitAndZeroWaitResumesLater)
{
    Fixture f;
    f.owner->StartRoutine(WaitThen(f.log, 0, "z"));
    EXPECT_EQ(f.log, (std::vector<std::string>{"z:begin"}));
    f.h.RunFrames(1);
    EXPECT_EQ(f.log.size(), 2u);
}

TEST(Routines, ScaledVersusRealTimeUnderTimeScale)
{
    Fixture f;
    f.h.time().timeScale = 0.2f;
    f.owner->StartRoutine(WaitThen(f.log, 1.0, "scaled"));
    double scaledTook = RunUntil(f.h, f.log, 2);
    // One scaled second at a time scale of 0.2 takes 1 / 0.2 = 5 unscaled seconds, give or take
    // two frames of 1/60 s.
    EXPECT_NEAR(scaledTook, 5.0, 2.0 / 60);

    std::vector<std::string> real;
    f.owner->StartRoutine(RealWaitThen(real, 1.0, "real"));
    double realTook = RunUntil(f.h, real, 1);
    EXPECT_NEAR(realTook, 1.0, 2.0 / 60);
}

TEST(Routines, StopRules)
{
    struct Case
    {
        const char* name;
        std::function<void(Fixture&)> stop;
    };
    const Case cases[] = {
        {"deactivate", [](Fixture& f) { f.owner->gameObject()->SetActive(false); }},
        {"destroy object", [](Fixture& f) { f.h.scene().Destroy(f.owner->gameObject()); }},
        {"destroy component", [](Fixture& f) { f.h.scene().Destroy(f.owner); }},
        {"stop all", [](Fixture& f) { f.owner->StopAllRoutines(); }},
    };
    for (const Case& c : cases)
    {
        Fixture f;
        f.owner->StartRoutine(WaitThen(f.log, 0.1, "r"));
        c.stop(f);
        // Switching the object back on shows that the routine was ended and not merely paused: the
        // second after it is ten times the 0.1 s wait, yet "r:end" must not appear.
        if (std::string(c.name) == "deactivate") f.owner->gameObject()->SetActive(true);
        f.h.RunSeconds(1);
        EXPECT_EQ(f.log.size(), 1u) << c.name;
        EXPECT_EQ(f.h.scene().routines().Count(), 0u) << c.name;
    }
}

TEST(Routines, DisablingTheComponentDoesNotStopThem)
{
    Fixture f;
    f.owner->StartRoutine(WaitThen(f.log, 0.1, "r"));
    f.owner->SetEnabled(false);
    f.h.RunSeconds(0.5);
    EXPECT_EQ(f.log.size(), 2u);
}

TEST(Routines, RefusedOnInactiveObjectAndStopOneByHandle)
{
    Fixture f;
    f.owner->gameObject()->SetActive(false);
    // Calling WaitThen only creates the routine; its body starts in StartRoutine, so a refusal
    // leaves the log empty.
    EXPECT_FALSE(f.owner->StartRoutine(WaitThen(f.log, 0, "never")));
    EXPECT_TRUE(f.log.empty()); // not even begun
    f.owner->gameObject()->SetActive(true);
    auto a = f.owner->StartRoutine(WaitThen(f.log, 0.1, "a"));
    f.owner->StartRoutine(WaitThen(f.log, 0.1, "b"));
    f.owner->StopRoutine(a);
    f.h.RunSeconds(0.5);
    EXPECT_EQ(f.log, (std::vector<std::string>{"a:begin", "b:begin", "b:end"}));
}

TEST(Routines, NestedRoutineFramesAndLocalsAreDestroyedOnStop)
{
    // Counts the coroutine locals now alive, so a frame that is not destroyed shows as a count
    // above zero.
    struct Guard
    {
        int* alive;
        explicit Guard(int* a) : alive(a) { ++*alive; }
        ~Guard() { --*alive; }
    };
    int alive = 0;
    auto inner = [](int* a) -> ke::Routine
    {
        Guard g(a);
        co_await ke::Seconds(10);
    };
    // The captured inner lives in the closure, not in the coroutine frame, so outer must outlive
    // its routine; it is declared before the fixture for that.
    auto outer = [inner](int* a) -> ke::Routine
    {
        Guard g(a);
        co_await inner(a);
    };
    Fixture f;
    f.owner->StartRoutine(outer(&alive));
    f.h.RunFrames(3);
    // One guard in the outer frame and one in the inner, which is still in its 10 s wait.
    EXPECT_EQ(alive, 2);
    f.owner->StopAllRoutines();
    EXPECT_EQ(alive, 0);
}

TEST(Routines, NestedRoutineResumesItsCaller)
{
    Fixture f;
    auto outer = [](std::vector<std::string>& log) -> ke::Routine
    {
        co_await WaitThen(log, 0.1, "inner");
        co_await ke::NextFrame();
        log.push_back("outer");
    };
    f.owner->StartRoutine(outer(f.log));
    f.h.RunSeconds(0.5);
    EXPECT_EQ(f.log, (std::vector<std::string>{"inner:begin", "inner:end", "outer"}));
}

TEST(Routines, UntilAndEndOfFrameAndSelfStop)
{
    Fixture f;
    bool flag = false;
    auto until = [](bool* go, std::vector<std::string>& log) -> ke::Routine
    {
        co_await ke::Until([go] { return *go; });
        log.push_back("until");
        co_await ke::EndOfFrame();
        log.push_back("eof");
    };
    f.owner->StartRoutine(until(&flag, f.log));
    f.h.RunFrames(5);
    EXPECT_TRUE(f.log.empty());
    flag = true;
    f.h.RunFrames(1);
    // Both entries come from one frame: the condition is seen as true, and the end-of-frame wait
    // finishes before that frame is over.
    EXPECT_EQ(f.log, (std::vector<std::string>{"until", "eof"}));

    // A routine that destroys its own owner ends cleanly at its next wait.
    auto selfKill = [](Owner* o, std::vector<std::string>& log) -> ke::Routine
    {
        // Destroy does not cut the running body short, so the next push_back still happens.
        o->scene().Destroy(o->gameObject());
        log.push_back("after destroy");
        co_await ke::NextFrame();
        log.push_back("never");
    };
    f.log.clear();
    f.owner->StartRoutine(selfKill(f.owner, f.log));
    f.h.RunFrames(3);
    EXPECT_EQ(f.log, (std::vector<std::string>{"after destroy"}));
}
