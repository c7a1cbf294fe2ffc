// Tweens: exact end values in scaled and real time, eases, delay, loops, relative and From, kill and
// completion, and targets that die.
#include <thread>

#include "tween_fixture.h"

using namespace kt;
namespace tw = ke::tween;

namespace
{

// [SECTION] Time and end values

TEST_F(TweenTest, EndValuesAreExactInScaledAndRealTime)
{
    // 1.1 + (3.3 - 1.1) is not 3.3 in floats: the end must be written, not computed.
    ke::Transform* scaled = Obj("Scaled", {1.1f, 0, 0});
    // Same start, end and duration as the scaled tween, so the clock is the only difference
    // between the two.
    ke::Transform* real = Obj("Real", {1.1f, 0, 0});
    int scaledDone = 0, realDone = 0;
    tw::MoveX(scaled, 3.3f, 1.0f).OnComplete([&] { ++scaledDone; });
    tw::MoveX(real, 3.3f, 1.0f).SetUnscaledTime().OnComplete([&] { ++realDone; });
    // Set after both tweens were made: the scale is applied as frames pass, not fixed when a tween
    // is created.
    h.time().timeScale = 0.2f; // the finishing blow's slow motion

    h.RunFrames(59);
    EXPECT_EQ(realDone, 0);
    EXPECT_LT(real->position().x, 3.3f);
    h.RunFrames(1);
    EXPECT_EQ(realDone, 1) << "1 s of real time";
    EXPECT_EQ(real->position().x, 3.3f);
    // After 60 frames the scaled tween has seen 0.2 s of its 1 s. OutQuad gives 1 - 0.8 * 0.8 =
    // 0.36, so x is 1.1 + 2.2 * 0.36 = 1.892. No ease was set, so this also pins OutQuad as the
    // default.
    float at = 1.1f + (3.3f - 1.1f) * tw::Evaluate(tw::Ease::OutQuad, 0.2f);
    EXPECT_NEAR(scaled->position().x, at, 1e-4) << "a fifth of the way at a fifth of the speed (OutQuad)";

    // 60 + 239 = 299 frames, one short of the 300 that make 5 s of real time.
    h.RunFrames(239);
    EXPECT_EQ(scaledDone, 0);
    h.RunFrames(1);
    EXPECT_EQ(scaledDone, 1) << "1 s of game time is 5 s of real time at scale 0.2";
    EXPECT_EQ(scaled->position().x, 3.3f);
    // Another second past the end: neither completion callback may run again and the end value
    // must hold.
    h.RunFrames(60);
    EXPECT_EQ(scaledDone, 1);
    EXPECT_EQ(realDone, 1);
    EXPECT_EQ(scaled->position().x, 3.3f);
}

TEST_F(TweenTest, EveryEaseEndsExactlyOnTheTarget)
{
    // Includes curves that swing past the target or bounce, where a last step computed from the
    // curve is most likely to miss it.
    const tw::Ease eases[] = {tw::Ease::Linear,     tw::Ease::InQuad,    tw::Ease::OutQuad,
                              tw::Ease::InOutQuad,  tw::Ease::OutCubic,  tw::Ease::InOutSine,
                              tw::Ease::OutBack,    tw::Ease::OutBounce, tw::Ease::InElastic,
                              tw::Ease::OutElastic, tw::Ease::InOutBack, tw::Ease::InOutExpo};
    std::vector<ke::Transform*> objs;
    for (tw::Ease e : eases)
    {
        ke::Transform* t = Obj(tw::EaseName(e), {-0.7f, 2.9f, 0.37f});
        // At scale 0.7 a frame advances about 0.01167 s, so 0.37 s takes about 31.7 frames. The
        // end falls between two frames and the last step overshoots, yet the position is compared
        // for exact equality.
        tw::Move(t, {7.77f, 0.7f, 3.3f}, 0.37f).SetEase(e);
        objs.push_back(t);
    }
    h.time().timeScale = 0.7f;
    h.RunSeconds(1);
    for (size_t i = 0; i < objs.size(); ++i)
    {
        SCOPED_TRACE(tw::EaseName(eases[i]));
        EXPECT_EQ(objs[i]->position(), (ke::Vec3{7.77f, 0.7f, 3.3f}));
    }
}

TEST_F(TweenTest, EaseCurvesStartAtZeroEndAtOneAndHaveTheirShape)
{
    struct Case
    {
        tw::Ease ease;
        float t, value;
    };
    // Worked values: InOutQuad at 0.25 is 2 * 0.0625 = 0.125, and OutCubic at 0.5 is 1 - 0.125 =
    // 0.875. OutBounce first touches 1 at 1/2.75, where its first arc meets the next.
    const Case cases[] = {{tw::Ease::Linear, 0.3f, 0.3f},      {tw::Ease::InQuad, 0.5f, 0.25f},
                          {tw::Ease::OutQuad, 0.5f, 0.75f},    {tw::Ease::InOutQuad, 0.25f, 0.125f},
                          {tw::Ease::OutCubic, 0.5f, 0.875f},  {tw::Ease::InOutSine, 0.5f, 0.5f},
                          {tw::Ease::OutBounce, 1 / 2.75f, 1}, {tw::Ease::InOutQuad, 0.5f, 0.5f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(tw::EaseName(c.ease));
        EXPECT_NEAR(tw::Evaluate(c.ease, c.t), c.value, 1e-5);
    }
    // Walks the enum by number from 0 to InOutBounce. An ease declared after InOutBounce would not
    // be reached, so the bound has to move with it.
    for (int e = 0; e <= int(tw::Ease::InOutBounce); ++e)
    {
        SCOPED_TRACE(tw::EaseName(tw::Ease(e)));
        // Compared exactly, unlike the values above: a curve that is merely close to 0 or 1 at its
        // ends would make tweens start or finish off their values.
        EXPECT_EQ(tw::Evaluate(tw::Ease(e), 0), 0);
        EXPECT_EQ(tw::Evaluate(tw::Ease(e), 1), 1);
    }
    float peak = 0;
    for (float t = 0; t < 1; t += 0.01f) peak = std::max(peak, tw::Evaluate(tw::Ease::OutBack, t));
    EXPECT_GT(peak, 1.05f) << "OutBack swings past the end";
}

TEST_F(TweenTest, ATweenMadeBeforeTheTweensPhaseTakesItsFirstStepInThatFrame)
{
    ke::Transform* t = Obj();
    tw::LocalMoveX(t, 1, 0.5f).SetEase(tw::Ease::Linear).OnComplete(Note("done"));
    h.RunFrames(1);
    // One frame is 1/60 s of a 0.5 s tween, so the first step covers 1/30. A tween that waited for
    // the next frame would still be at 0 and would finish at frame 31 instead of 30.
    EXPECT_NEAR(t->localPosition().x, 1 / 30.0f, 1e-5);
    h.RunFrames(29);
    EXPECT_EQ(events, (Events{"done@30"}));
}

TEST_F(TweenTest, ValueTweensHandEveryValueToTheirCallback)
{
    std::vector<int> golds;
    std::vector<float> fills;
    // With a null target nothing ties the tween to an object's life. The callbacks write to local
    // vectors, which works because the tweens finish before the test ends.
    tw::Int(nullptr, 120, 1234, 0.5f, [&](int v) { golds.push_back(v); });
    tw::Float(nullptr, 1, 0.25f, 0.5f, [&](float v) { fills.push_back(v); }).SetEase(tw::Ease::Linear);
    h.RunSeconds(1);
    // 0.5 s at 60 frames a second gives 30 calls. The start value is not handed over separately,
    // or there would be 31.
    ASSERT_EQ(golds.size(), 30u);
    EXPECT_EQ(golds.back(), 1234);
    EXPECT_TRUE(std::is_sorted(golds.begin(), golds.end()));
    ASSERT_EQ(fills.size(), 30u);
    EXPECT_EQ(fills.back(), 0.25f);
    // Index 14 is the 15th call, half way through: 1 - 0.75 * 0.5 = 0.625.
    EXPECT_NEAR(fills[14], 1 - 0.75f * 0.5f, 1e-5);
}

TEST_F(TweenTest, AnyPropertyBindsThroughAGetterAndSetterOnItsOwner)
{
    auto* sw = h.scene().CreateObject("Swatch")->AddComponent<Swatch>();
    // The getter and setter receive the component itself and capture nothing, so they hold no
    // reference of their own to an object that might die.
    auto get = [](Swatch& s) { return s.color; };
    auto set = [](Swatch& s, ke::Color c) { s.color = c; };
    tw::Fade(sw, get, set, 0.2f, 0.5f);
    h.RunFrames(15);
    sw->color.r = 0.5f; // another change meanwhile survives a fade
    h.RunFrames(15);
    // Red keeps the 0.5 set half way through. The fade must therefore read the present colour at
    // each step and change only alpha; writing back a colour saved at the start would restore red
    // to 1.
    EXPECT_EQ(sw->color, (ke::Color{0.5f, 1, 1, 0.2f}));
    tw::ColorTo(sw, get, set, ke::Color::Hex(0x336699), 0.25f);
    h.RunFrames(15);
    EXPECT_EQ(sw->color, ke::Color::Hex(0x336699));
    int steps = 0;
    tw::To(
        sw, [](Swatch& s) { return s.color.g; }, [](Swatch& s, float g) { s.color.g = g; }, 1.0f, 0.1f)
        .OnUpdate([&] { ++steps; });
    h.RunFrames(10);
    EXPECT_EQ(sw->color.g, 1.0f);
    // 0.1 s is 6 frames, so the last 4 of the 10 frames bring no further updates.
    EXPECT_EQ(steps, 6);
}

// [SECTION] Delay, relative, From

TEST_F(TweenTest, TheStartValueIsTakenWhenTheDelayEnds)
{
    ke::Transform* t = Obj();
    tw::LocalMoveX(t, 4, 0.5f).SetDelay(0.5f).OnStart(Note("start")).OnComplete(Note("done"));
    h.RunFrames(10);
    t->SetLocalPosition({2, 0, 0}); // moved while waiting
    // 10 + 19 = 29 frames, one short of the 30 that make up the delay.
    h.RunFrames(19);
    EXPECT_EQ(t->localPosition().x, 2) << "untouched during the delay";
    // Two frames are needed: at frame 30 the tween starts with no progress yet, and at frame 31 it
    // first moves. The start is the 2 set during the wait, so it runs from 2 to 4. Had the value
    // been taken at creation, x would drop back towards 0.
    h.RunFrames(2);
    EXPECT_GT(t->localPosition().x, 2);
    h.RunFrames(40);
    EXPECT_EQ(events, (Events{"start@30", "done@60"}));
    EXPECT_EQ(t->localPosition().x, 4);
}

TEST_F(TweenTest, RelativeAndFromTweens)
{
    ke::Transform* a = Obj("A", {1, 0, 0});
    ke::Transform* b = Obj("B", {0, 0, 0});
    ke::Transform* c = Obj("C", {5, 0, 0});
    // The 2 is added to the start value, so a goes from 1 to 3.
    tw::LocalMoveX(a, 2, 0.5f).SetRelative();
    // From swaps the ends: the given 3 becomes the start and the present scale of 1 becomes the
    // end.
    tw::Scale(b->transform(), 3, 0.5f).From();
    EXPECT_EQ(b->localScale(), (ke::Vec3{3, 3, 3})) << "From jumps there at once";
    // Both together: the offset gives the start, 5 - 1 = 4, and the tween returns to 5. The jump
    // happens during the call, before any frame runs.
    tw::LocalMoveX(c, -1, 0.5f).SetRelative().From();
    EXPECT_EQ(c->localPosition().x, 4);
    h.RunSeconds(1);
    EXPECT_EQ(a->localPosition().x, 3);
    EXPECT_EQ(b->localScale(), (ke::Vec3{1, 1, 1}));
    EXPECT_EQ(c->localPosition().x, 5);
}

TEST_F(TweenTest, RotationsTakeTheShortWayRound)
{
    ke::Transform* t = Obj();
    t->SetLocalEulerAngles({0, 0, 350});
    tw::LocalRotateZ(t, 10, 0.5f).SetEase(tw::Ease::Linear);
    h.RunFrames(15);
    float z = t->localEulerAngles().z;
    // Angles are reported from 0 to 360, so a hair below zero reads as about 359.99. Folding the
    // upper half to negative values lets the tolerance work on both sides.
    EXPECT_NEAR(z < 180 ? z : z - 360, 0, 1e-2) << "half way from 350 to 10 is 0, not 180";
    h.RunFrames(15);
    EXPECT_NEAR(t->localEulerAngles().z, 10, 1e-3);

    ke::Transform* spin = Obj("Spin");
    int wraps = 0;
    float prev = 0;
    tw::LocalRotateZ(spin, 720, 0.5f)
        .SetRelative()
        .SetEase(tw::Ease::Linear)
        .OnUpdate(
            [&]
            {
                float angle = spin->localEulerAngles().z;
                // Each of the 30 steps turns 720 / 30 = 24 degrees, so the reported angle normally
                // rises and falls only when it passes 360.
                if (angle < prev) ++wraps; // passed 360
                prev = angle;
            });
    h.RunFrames(30);
    EXPECT_EQ(wraps, 2) << "a relative rotation turns the whole way";
    // Shifts, wraps and shifts back, so 359.99 counts as -0.01 and a result on either side of zero
    // is accepted.
    EXPECT_NEAR(std::fmod(spin->localEulerAngles().z + 180, 360) - 180, 0, 1e-2);
}

// [SECTION] Loops

TEST_F(TweenTest, LoopsRestartYoyoAndIncrement)
{
    struct Case
    {
        const char* name;
        int loops;
        tw::LoopType type;
        float second; // x a fifth into the second pass
        float end;
    };
    // Each pass moves x from 0 to 2. A fifth into the second pass, restart is at 0.4, yoyo is
    // coming back at 2 - 0.4 = 1.6 and incremental continues from 2 at 2.4. Yoyo ends at 0 after
    // an even number of passes and at 2 after an odd one; incremental adds up to 3 * 2 = 6.
    const Case cases[] = {
        {"restart", 3, tw::LoopType::Restart, 0.4f, 2},
        {"yoyo even", 2, tw::LoopType::Yoyo, 1.6f, 0},
        {"yoyo odd", 3, tw::LoopType::Yoyo, 1.6f, 2},
        {"incremental", 3, tw::LoopType::Incremental, 2.4f, 6},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ke::Transform* t = Obj(c.name);
        int steps = 0, done = 0;
        tw::LocalMoveX(t, 2, 0.5f)
            .SetEase(tw::Ease::Linear)
            .SetLoops(c.loops, c.type)
            .OnStepComplete([&] { ++steps; })
            .OnComplete([&] { ++done; });
        // A pass is 30 frames and 6 more are a fifth of the next, so exactly one step callback has
        // run.
        h.RunFrames(30 + 6);
        EXPECT_NEAR(t->localPosition().x, c.second, 1e-4);
        EXPECT_EQ(steps, 1);
        h.RunSeconds(2);
        EXPECT_EQ(t->localPosition().x, c.end);
        // The last pass counts as a step too, so the step callback runs once for each loop while
        // the completion callback runs once in all.
        EXPECT_EQ(steps, c.loops);
        EXPECT_EQ(done, 1);
    }
}

TEST_F(TweenTest, EndlessLoopsRunUntilKilledOrCompleted)
{
    ke::Transform* t = Obj();
    int done = 0, steps = 0;
    // A loop count of -1 means no end, which is why the duration reported below is infinite.
    tw::Tween spin = tw::LocalMoveX(t, 1, 0.25f)
                         .SetLoops(-1, tw::LoopType::Yoyo)
                         .OnStepComplete([&] { ++steps; })
                         .OnComplete([&] { ++done; });
    EXPECT_TRUE(std::isinf(spin.Duration()));
    h.RunSeconds(10);
    // A pass takes 15 frames and 10 s are 600 frames, hence 40 passes.
    EXPECT_EQ(steps, 40);
    EXPECT_EQ(done, 0);
    EXPECT_TRUE(spin.IsActive());
    h.RunFrames(4); // into pass 41, a forward one
    // There is no last pass to jump to, so completing settles on the end of the pass in progress.
    // Pass 41 is odd and runs forward, so that is 1.
    spin.Complete();
    EXPECT_EQ(done, 1);
    EXPECT_EQ(t->localPosition().x, 1) << "the current pass ends";
    EXPECT_FALSE(spin.IsActive());
}

// [SECTION] Kill and completion

TEST_F(TweenTest, KillStopsWhereItIsAndKillWithCompleteEndsIt)
{
    ke::Transform* a = Obj("A");
    ke::Transform* b = Obj("B");
    tw::Tween ta = tw::LocalMoveX(a, 1, 1).OnComplete(Note("a"));
    tw::Tween tb = tw::LocalMoveX(b, 1, 1).OnComplete(Note("b"));
    h.RunFrames(10);
    float ax = a->localPosition().x;
    ta.Kill();
    tb.Kill(true);
    // The completion callback runs inside Kill(true), not at the next frame, so it is stamped with
    // frame 10. The plain Kill runs no callback at all.
    EXPECT_EQ(events, (Events{"b@10"}));
    EXPECT_EQ(b->localPosition().x, 1);
    EXPECT_FALSE(ta.IsActive());
    h.RunFrames(60);
    EXPECT_EQ(a->localPosition().x, ax);
    EXPECT_EQ(events, (Events{"b@10"}));
    ta.Kill(true); // a dead handle does nothing
    // Setters on a finished handle are ignored and can still be chained. The callback is never
    // attached, so nothing is noted later.
    ta.SetDelay(1).OnComplete(Note("late"));
    h.RunFrames(60);
    EXPECT_EQ(events, (Events{"b@10"}));
}

TEST_F(TweenTest, KillByTargetEndsEveryTweenOfIt)
{
    ke::Transform* enemy = Obj("Enemy");
    ke::Transform* other = Obj("Other");
    tw::LocalMoveX(enemy, 1, 1).OnComplete(Note("move"));
    tw::Scale(enemy, 2, 1).OnComplete(Note("scale"));
    // The sequence itself counts as a tween of the enemy through the target given here, though it
    // holds only a wait and a callback.
    tw::Sequence seq = tw::NewSequence(enemy).AppendInterval(0.5f).AppendCallback(Note("wait"));
    tw::LocalMoveX(other, 1, 1).OnComplete(Note("other"));
    h.RunFrames(5);
    EXPECT_TRUE(tw::IsTweening(enemy));
    // The move, the scale and the sequence make 3. The tween on the other object is untouched and
    // finishes at frame 60.
    EXPECT_EQ(tw::Kill(enemy), 3);
    EXPECT_FALSE(tw::IsTweening(enemy));
    EXPECT_FALSE(seq.IsActive());
    h.RunSeconds(2);
    EXPECT_EQ(events, (Events{"other@60"}));

    tw::LocalMoveX(enemy, 5, 1).OnComplete(Note("moveAgain"));
    EXPECT_EQ(tw::Kill(enemy, true), 1);
    EXPECT_EQ(enemy->localPosition().x, 5);
    // 5 + 120 = 125 frames have run. The tween is made and completed with no frame in between, so
    // the callback reports 125.
    EXPECT_EQ(events.back(), "moveAgain@125");
}

TEST_F(TweenTest, ATweenCanKillItselfFromItsOwnCallback)
{
    ke::Transform* t = Obj();
    // Declared first so that the callback can capture it by reference. It is assigned before any
    // frame runs, and so before the callback can use it.
    tw::Tween self;
    int updates = 0;
    self = tw::LocalMoveX(t, 1, 1).OnUpdate(
        [&]
        {
            if (++updates == 3) self.Kill();
        });
    h.RunFrames(30);
    EXPECT_EQ(updates, 3);
    // The killed tween must also leave the system's list, not just stop calling back.
    EXPECT_EQ(h.game().Service<tw::TweenSystem>().activeCount(), 0u);
}

// [SECTION] Targets that die

TEST_F(TweenTest, ATweenOnADestroyedTargetNeverCallsBack)
{
    struct Case
    {
        const char* name;
        std::function<void(ke::Scene&, ke::Transform*)> kill;
    };
    // Covers the deferred destroy, the immediate one, and the loss of a parent, where the target
    // itself is never named in the call.
    const Case cases[] = {
        {"destroyed", [](ke::Scene& s, ke::Transform* t) { s.Destroy(t->gameObject()); }},
        {"destroyed at once", [](ke::Scene& s, ke::Transform* t) { s.DestroyImmediate(t->gameObject()); }},
        {"parent destroyed", [](ke::Scene& s, ke::Transform* t) { s.Destroy(t->parent()->gameObject()); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ke::Transform* parent = Obj("Parent");
        ke::Transform* t = Obj("Coin");
        t->SetParent(parent);
        int calls = 0;
        auto count = [&] { ++calls; };
        tw::LocalMoveX(t, 5, 1).OnUpdate(count).OnComplete(count);
        tw::ShakePosition(t, 1, 0.5f).OnComplete(count);
        // The scale tween is nested in a sequence bound to the same target, so the sequence's own
        // callback must fall silent along with its child.
        tw::NewSequence(t).Append(tw::Scale(t, 2, 0.5f)).AppendCallback(count);
        h.RunFrames(10);
        // Updates have already been counted during the first 10 frames. The rule is that the
        // number no longer grows, completion callbacks included.
        int seen = calls;
        c.kill(h.scene(), t);
        h.RunSeconds(2);
        EXPECT_EQ(calls, seen);
        // The callbacks refer to a counter local to this pass, so no tween may live on into the
        // next one.
        EXPECT_EQ(h.game().Service<tw::TweenSystem>().activeCount(), 0u);
        // The first two cases leave the parent alive. It is removed here so that the next pass
        // starts without it; in the third case Find returns null.
        if (ke::GameObject* p = h.scene().Find("Parent")) h.scene().DestroyImmediate(p);
    }
}

TEST_F(TweenTest, ATargetDestroyedBeforeTheTweenStartsIsHarmless)
{
    ke::GameObject* go = h.scene().CreateObject("Gone");
    h.scene().Destroy(go); // reads as gone at once; its memory lives to the end of the frame
    int calls = 0;
    tw::Tween t = tw::MoveX(go->transform(), 1, 0.1f).OnStart([&] { ++calls; }).OnComplete([&] { ++calls; });
    EXPECT_FALSE(t.IsActive());
    h.RunFrames(20);
    EXPECT_EQ(calls, 0);
}

TEST_F(TweenTest, ATargetDestroyedByItsOwnTweenCallbackStopsIt)
{
    ke::Transform* t = Obj();
    int updates = 0, done = 0;
    tw::LocalMoveX(t, 1, 0.5f)
        .OnUpdate(
            [&]
            {
                // The object goes away in the middle of its own tween's step. After this callback
                // returns, the system must touch neither the target nor the rest of the callbacks.
                if (++updates == 5) h.scene().DestroyImmediate(t->gameObject());
            })
        .OnComplete([&] { ++done; });
    h.RunSeconds(1);
    EXPECT_EQ(updates, 5);
    EXPECT_EQ(done, 0);
}

TEST_F(TweenTest, PausedTweensHoldAndResume)
{
    ke::Transform* t = Obj();
    tw::Tween m = tw::LocalMoveX(t, 1, 0.5f).SetEase(tw::Ease::Linear);
    h.RunFrames(15);
    m.Pause();
    EXPECT_FALSE(m.IsPlaying());
    float x = t->localPosition().x;
    // These 30 frames are as long as the whole tween, so a pause that only hid the movement would
    // let it finish. The time played is 15 + 15 frames, exactly 0.5 s.
    h.RunFrames(30);
    EXPECT_EQ(t->localPosition().x, x);
    m.Play();
    h.RunFrames(15);
    EXPECT_EQ(t->localPosition().x, 1);
}

TEST_F(TweenTest, WithoutAGameNothingIsMade)
{
    // The fixture's game belongs to the main thread. A new thread has none of its own, so the call
    // yields an inactive handle instead of reaching across to the fixture's game.
    std::thread(
        []
        {
            tw::Tween t = tw::Float(nullptr, 0, 1, 1, [](float) {});
            EXPECT_FALSE(t.IsActive());
            t.Kill(true); // harmless
        })
        .join();
}

TEST_F(TweenTest, GamesOnTwoThreadsTweenApart)
{
    auto run = [](uint64_t seed, std::vector<float>* out)
    {
        // The harness is built inside the thread that uses it, so the tweens made below attach to
        // this thread's game.
        Harness local({seed});
        ke::Transform* t = local.scene().CreateObject("Obj")->transform();
        tw::ShakePosition(t, 0.5f, 1.0f);
        tw::LocalMoveY(t, 3, 0.5f);
        // 40 frames cover all of the 0.5 s move but only part of the 1 s shake, so the recorded x
        // values come from a shake still running.
        for (int i = 0; i < 40; ++i)
        {
            local.RunFrames(1);
            out->push_back(t->localPosition().x);
        }
        out->push_back(t->localPosition().y);
    };
    std::vector<float> a, b;
    // Both games get the same seed, so any difference between the two recordings would mean that
    // they share state. Each thread fills its own vector, and both are read only after the joins.
    std::thread ta(run, 7, &a), tb(run, 7, &b);
    ta.join();
    tb.join();
    EXPECT_EQ(a, b);
    EXPECT_EQ(a.back(), 3);
}

} // namespace
