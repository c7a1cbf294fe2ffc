// Sequences: placement (append, join, insert, intervals, callbacks), order of callbacks, loops,
// long frames, ownership of nested tweens.
#include "tween_fixture.h"

using namespace kt;
namespace tw = ke::tween;

namespace
{

// Append puts an item at the current end of the sequence, Join starts one together with the last
// appended item, and an insert uses an absolute time. At 60 frames a second, the time of an event
// times 60 gives the frame in the log: the joined ScaleY starts at 0.75 + 0.2 = 0.95 s, which is
// frame 57.
TEST_F(TweenTest, SequenceItemsRunInTimelineOrder)
{
    ke::Transform* t = Obj();
    tw::Sequence s = tw::NewSequence(t);
    s.Append(tw::LocalMoveX(t, 1, 0.5f).OnComplete(Note("moveX")))    // 0 .. 0.5
        .Join(tw::ScaleX(t, 2, 0.25f).OnComplete(Note("scaleX")))     // 0 .. 0.25
        .AppendInterval(0.25f)                                        // 0.5 .. 0.75
        .AppendCallback(Note("callback"))                             // 0.75
        .Append(tw::LocalMoveY(t, 1, 0.5f).OnComplete(Note("moveY"))) // 0.75 .. 1.25
        .Join(tw::ScaleY(t, 3, 0.1f).SetDelay(0.2f).OnStart(Note("scaleY starts")))
        .InsertCallback(0.1f, Note("inserted"))
        .OnStart(Note("start"))
        .OnComplete(Note("done"));
    // The end of moveY sets the length. The joined ScaleY is over by 0.75 + 0.2 + 0.1 = 1.05 s,
    // and the inserted callback at 0.1 s adds nothing.
    EXPECT_FLOAT_EQ(s.Duration(), 1.25f);
    h.RunSeconds(2);
    EXPECT_EQ(events, (Events{"start@1", "inserted@6", "scaleX@15", "moveX@30", "callback@45",
                              "scaleY starts@57", "moveY@75", "done@75"}));
    EXPECT_EQ(t->localPosition(), (ke::Vec3{1, 1, 0}));
    EXPECT_EQ(t->localScale(), (ke::Vec3{2, 3, 1}));
}

// Both tweens drive the same scale, so the second must read its start value when its turn comes,
// not when the sequence is built. Read at build time it would be 1, and the way down would be a
// jump to 1 that then stands still.
TEST_F(TweenTest, AppendedTweensOfOnePropertyChain)
{
    ke::Transform* star = Obj("Star");
    star->SetLocalScale({1, 1, 1});
    std::vector<float> scales;
    tw::NewSequence(star)
        .Append(tw::Scale(star, 1.4f, 0.3f).SetEase(tw::Ease::Linear))
        .Append(tw::Scale(star, 1.0f, 0.06f).SetEase(tw::Ease::Linear))
        .OnUpdate([&] { scales.push_back(star->localScale().x); });
    h.RunFrames(18);
    EXPECT_FLOAT_EQ(star->localScale().x, 1.4f) << "up over 0.3 s";
    h.RunFrames(2);
    // Frame 20 is 2 frames past the peak and the way down lasts 0.06 s, or 3.6 frames, so 2 / 3.6
    // of the 0.4 is gone and the scale is about 1.178.
    EXPECT_NEAR(star->localScale().x, 1.4f - 0.4f * (2 / 3.6f), 1e-4) << "down from 1.4, not from 1";
    h.RunFrames(10);
    EXPECT_EQ(star->localScale(), (ke::Vec3{1, 1, 1}));
    EXPECT_EQ(*std::max_element(scales.begin(), scales.end()), 1.4f);
}

// Prepend puts the tween at 0 and pushes the callback to 0.25 s; PrependInterval then pushes both
// by another 0.25 s. The tween runs from 0.25 to 0.5 s, so all three events share frame 30 and
// only their order tells them apart.
TEST_F(TweenTest, PrependAndPrependIntervalMoveEverythingLater)
{
    ke::Transform* t = Obj();
    tw::NewSequence(t)
        .AppendCallback(Note("was first"))
        .Prepend(tw::LocalMoveX(t, 1, 0.25f).OnComplete(Note("prepended")))
        .PrependInterval(0.25f)
        .OnComplete(Note("done"));
    h.RunSeconds(1);
    EXPECT_EQ(events, (Events{"prepended@30", "was first@30", "done@30"}));
}

TEST_F(TweenTest, ALongFrameStillRunsEveryItemInOrderAndLandsOnEveryEnd)
{
    ke::Transform* t = Obj();
    tw::NewSequence(t)
        .Append(tw::LocalMoveX(t, 1, 0.5f).OnComplete(Note("a")))
        .AppendCallback(Note("cb1"))
        .Append(tw::LocalMoveX(t, -3, 0.5f).OnComplete(Note("b")))
        .AppendCallback(Note("cb2"))
        .Append(tw::LocalMoveY(t, 2, 0.5f).OnComplete(Note("c")))
        .OnComplete(Note("done"));
    // One frame of 1/60 s times 120 covers the whole 1.5 s sequence. The two x moves must still
    // land one after the other, or x would not end at -3.
    h.time().timeScale = 120; // 2 s of game time in one frame
    h.RunFrames(1);
    EXPECT_EQ(events, (Events{"a@1", "cb1@1", "b@1", "cb2@1", "c@1", "done@1"}));
    EXPECT_EQ(t->localPosition(), (ke::Vec3{-3, 2, 0}));
}

TEST_F(TweenTest, SequenceLoopsReplayTheirItems)
{
    struct Case
    {
        const char* name;
        tw::LoopType type;
        Events events;
        float end;
    };
    // With 0.5 s passes the callback at 0.25 s sits in the middle, so a backward pass meets it
    // after the same 15 frames as a forward one. Both loop types therefore share one event list.
    const Case cases[] = {
        {"restart", tw::LoopType::Restart, {"cb@15", "cb@45", "cb@75", "done@90"}, 2},
        // Backward passes meet the callback on the way back too.
        {"yoyo", tw::LoopType::Yoyo, {"cb@15", "cb@45", "cb@75", "done@90"}, 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        events.clear();
        // The cases share one harness whose frame count keeps rising, so events are logged
        // relative to the frame in which the case began.
        const uint64_t base = h.time().frameCount;
        auto note = [&](std::string what)
        { return [this, what, base] { events.push_back(ke::Str(what, "@", h.time().frameCount - base)); }; };
        ke::Transform* t = Obj(c.name);
        int starts = 0;
        tw::NewSequence(t)
            .Append(tw::LocalMoveX(t, 2, 0.5f).SetEase(tw::Ease::Linear).OnStart([&] { ++starts; }))
            .InsertCallback(0.25f, note("cb"))
            .SetLoops(3, c.type)
            .OnComplete(note("done"));
        h.RunFrames(36); // a fifth into the second pass
        // 6 of the 30 frames of pass two are done: Restart is at 0.2 * 2 = 0.4, while Yoyo is on
        // its way back at 2 - 0.4 = 1.6.
        EXPECT_NEAR(t->localPosition().x, c.type == tw::LoopType::Yoyo ? 1.6f : 0.4f, 1e-4);
        h.RunSeconds(1);
        EXPECT_EQ(events, c.events);
        EXPECT_EQ(t->localPosition().x, c.end);
        EXPECT_EQ(starts, 1) << "a nested tween starts once; later passes rewind it";
    }
}

TEST_F(TweenTest, ASequenceCannotGrowOnceItHasStarted)
{
    ke::Transform* t = Obj();
    tw::Sequence s = tw::NewSequence(t).Append(tw::LocalMoveX(t, 1, 0.5f));
    // A single frame is enough to start the sequence and close it to new items.
    h.RunFrames(1);
    tw::Tween late = tw::LocalMoveY(t, 1, 0.5f);
    s.Append(late).AppendCallback(Note("late"));
    EXPECT_TRUE(h.log().Contains("a sequence cannot grow once it has started"));
    EXPECT_FALSE(late.IsActive()) << "the refused tween does not play on its own either";
    h.RunSeconds(1);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(t->localPosition().y, 0);
}

// A refused tween that is already running keeps running, unlike the fresh one refused by a started
// sequence, which is ended.
TEST_F(TweenTest, OnlyAFreshTweenCanJoinASequence)
{
    ke::Transform* t = Obj();
    tw::Tween running = tw::LocalMoveX(t, 1, 1);
    h.RunFrames(1);
    tw::Sequence a = tw::NewSequence(t);
    a.Append(running);
    EXPECT_TRUE(h.log().Contains("only a tween that has not started"));
    EXPECT_TRUE(running.IsActive()) << "it goes on by itself";

    tw::Tween fresh = tw::LocalMoveY(t, 1, 0.2f);
    tw::NewSequence(t).Append(fresh);
    a.Append(fresh); // already in b
    a.Append(a);     // itself
    // The three refusals are the running tween, the tween that another sequence already holds, and
    // the sequence appended to itself.
    EXPECT_EQ(h.log().Count("only a tween that has not started"), 3u);
    h.RunSeconds(1);
    EXPECT_EQ(t->localPosition().y, 1);
}

TEST_F(TweenTest, NestedTweensBelongToTheirSequence)
{
    ke::Transform* t = Obj();
    tw::Tween inner = tw::LocalMoveX(t, 1, 0.5f).OnComplete(Note("inner"));
    tw::Sequence s = tw::NewSequence(t).AppendInterval(0.5f).Append(inner).OnComplete(Note("outer"));
    // Frame 20 is still inside the 30 frame interval, so the kill comes before the inner tween has
    // moved anything. A plain Kill runs neither the inner nor the outer completion callback.
    h.RunFrames(20);
    EXPECT_EQ(t->localPosition().x, 0) << "a nested tween waits for its place on the timeline";
    s.Kill();
    EXPECT_FALSE(inner.IsActive()) << "it dies with its sequence";
    h.RunSeconds(1);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(h.game().Service<tw::TweenSystem>().activeCount(), 0u);
}

TEST_F(TweenTest, ANestedTweenWhoseTargetDiesIsSkipped)
{
    ke::Transform* stays = Obj("Stays");
    ke::Transform* goes = Obj("Goes");
    // The sequence gets no target of its own, so destroying one of the two objects drops just the
    // item that moves it and leaves the timeline and its later callback in place.
    tw::NewSequence()
        .Append(tw::LocalMoveX(goes, 1, 0.5f).OnComplete(Note("goes")))
        .Join(tw::LocalMoveX(stays, 1, 0.5f).OnComplete(Note("stays")))
        .AppendCallback(Note("after"))
        .OnComplete(Note("done"));
    h.RunFrames(10);
    h.scene().Destroy(goes->gameObject());
    h.RunSeconds(1);
    EXPECT_EQ(events, (Events{"stays@30", "after@30", "done@30"}));
    EXPECT_EQ(stays->localPosition().x, 1);
}

TEST_F(TweenTest, ADelayedCallDiesWithItsOwner)
{
    ke::Transform* keep = Obj("Keep");
    ke::Transform* lose = Obj("Lose");
    tw::DelayedCall(keep, 0.5f, Note("keep"));
    tw::DelayedCall(lose, 0.5f, Note("lose"));
    tw::DelayedCall(nullptr, 0.0f, Note("none"));
    h.RunFrames(10);
    h.scene().Destroy(lose->gameObject());
    h.time().timeScale = 0.5f;
    h.RunSeconds(2);
    // A delayed call counts scaled time: 20 of its 30 frames are left when the speed is halved,
    // and they take 40 frames, giving 10 + 40 = 50. A delay of 0 still waits for the next step,
    // hence frame 1.
    EXPECT_EQ(events, (Events{"none@1", "keep@50"})) << "10 frames, then 0.5 s at half speed less 10/60 s";
}

TEST_F(TweenTest, KillWithCompleteEndsASequenceWithItsCallbacks)
{
    ke::Transform* t = Obj();
    tw::Sequence s = tw::NewSequence(t)
                         .Append(tw::LocalMoveX(t, 1, 0.5f).OnComplete(Note("move")))
                         .AppendCallback(Note("cb"))
                         .Append(tw::Scale(t, 2, 0.5f))
                         .OnComplete(Note("done"));
    h.RunFrames(3);
    s.Kill(true);
    // Completing runs the rest of the timeline inside the Kill call, so every event carries frame
    // 3, and the Scale that had not yet started is still brought to its end value.
    EXPECT_EQ(events, (Events{"move@3", "cb@3", "done@3"}));
    EXPECT_EQ(t->localPosition().x, 1);
    EXPECT_EQ(t->localScale(), (ke::Vec3{2, 2, 2}));
}

} // namespace
