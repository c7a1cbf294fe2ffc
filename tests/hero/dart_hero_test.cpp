// The dart-mode hero over the dart fixture levels, thrown through the real dart screen: a straight win
// and a wrong throw's loss, a bounce, the dart's speed, the HUD's count, the turn that passes after a
// dart ends (a bomb too), the counter-attack when the darts are used up, and the rulings on a decided
// level.
#include <gtest/gtest.h>

#include "dart_fixture.h"
#include "enemies/kest_enemy_fb.h"
#include "engine/anim/animator.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/ui/image.h"
#include "framework/event_const.h"
#include "framework/event_dispatch.h"
#include "hero/kest_player_fb.h"
#include "hero/kest_player_fb_fb.h"
#include "tasks/kest_task_mgr_fb.h"
#include "ui/hud/ui_hall_fb.h"

using namespace kest;

namespace klt
{

// Lookups for the conditions that RunUntil polls. They read the live enemy list and the recorded
// states on each call, so they stay valid when a level is loaded again.
class DartHero : public DartTest
{
protected:
    KestEnemy_FB* enemy(size_t i)
    {
        // An index past the end gives null, which Attacking turns into false, so a poll may start
        // before the enemies exist.
        auto& list = mgrFB()->kestEnemiList_FB;
        return i < list.size() ? list[i].Get() : nullptr;
    }
    bool Attacking(KestEnemy_FB* e)
    {
        return e && e->animator && e->animator->currentStateName() == "Attack_Over";
    }
    // Counts how often a state was entered, to show that a level ended once and not twice.
    int Count(GameStatus s) const { return int(std::count(states.begin(), states.end(), s)); }
};

// The single dart of this level is used up by the winning throw, which makes this the lowest
// winning score. The tests with kTwo cover a win with darts to spare.
TEST_F(DartHero, AStraightThrowKillsTheEnemyAndWinsWithTheStarsOfTheDartsLeft)
{
    Boot();
    StartDartAndAim(kStraight1);
    ThrowAt(0);
    ASSERT_TRUE(RunUntil([this] { return mgrFB()->LivingEnemyCount() == 0; }, 3)) << "the dart missed";
    // The win removes the dart at once; no turn follows it.
    EXPECT_EQ(flying(), nullptr);
    EXPECT_TRUE(mgrFB()->isWon());
    ASSERT_TRUE(RunUntil([this] { return Reached(GameStatus::OverLoading_FB); }, 4));
    EXPECT_EQ(tableFB().curStarCount_FB, 1) << "a win with no dart left is one star";
    EXPECT_FALSE(CanThrow());
}

// Follows a loss through its whole chain: the dart times out, the enemies attack after the
// hand-over delay, the hero dies, and the over-loading state comes 1.5 s later. Each delay is
// measured from the frame in which the step before it was seen.
TEST_F(DartHero, AWrongThrowTimesOutAndTheEnemiesAttackOneSecondLaterAndKillHer)
{
    Boot();
    StartDartAndAim(kStraight1);
    ThrowAt(90); // straight up, over the enemy's head
    ASSERT_TRUE(RunUntil([this] { return flying() != nullptr; }, 1));
    ASSERT_TRUE(RunUntil([this] { return flying() == nullptr; }, 5)) << "the dart never timed out";
    const double ended = h.time().time;
    ASSERT_TRUE(RunUntil([this] { return Attacking(enemy(0)); }, 3)) << "no counter-attack";
    EXPECT_NEAR(h.time().time - ended, KestPlayerFB_FB::kHandOverSeconds, 1.0 / 30);
    ASSERT_TRUE(RunUntil([this] { return heroFB()->isDead(); }, 4)) << "the enemy's dart never reached her";
    const double died = h.time().time;
    ASSERT_TRUE(RunUntil([this] { return Reached(GameStatus::OverLoading_FB); }, 3));
    EXPECT_NEAR(h.time().time - died, 1.5, 1.0 / 30);
    EXPECT_EQ(tableFB().curStarCount_FB, 0);
    EXPECT_EQ(Count(GameStatus::OverLoading_FB), 1);
}

// Needs two throws: the first shows that the pillar blocks the direct way, the second goes over
// it.
TEST_F(DartHero, ADartOffTheCeilingReachesTheEnemyBehindThePillar)
{
    Boot();
    StartDartAndAim(kBounce);
    ThrowAt(0); // straight at the pillar: it comes back, nowhere near the enemy
    ASSERT_TRUE(RunUntil([this] { return flying() != nullptr; }, 1));
    // The limit has to cover the rest of the first flight as well as the hand-over delay.
    ASSERT_TRUE(AwaitAim(7)) << "no second aim";
    EXPECT_EQ(mgrFB()->LivingEnemyCount(), 1);
    // The angle fits the geometry of kBounce; moving the pillar, ceiling or enemy there calls for
    // a new one.
    ThrowAt(61.5f);
    ASSERT_TRUE(RunUntil([this] { return mgrFB()->LivingEnemyCount() == 0; }, 3)) << "the bounce missed";
    EXPECT_TRUE(RunUntil([this] { return Reached(GameStatus::OverLoading_FB); }, 4));
    EXPECT_EQ(tableFB().curStarCount_FB, 1);
}

// The dart flies at 15. At 14 it is a full 1 too slow and goes back to 15; at 14.5 it lacks only
// 0.5 and is left alone; at 3 it is restored as well.
TEST_F(DartHero, ADartSlowedToOneBelowItsSpeedIsSpedUpAgainInTheNextFrame)
{
    struct Case
    {
        float slowed, after;
    };
    const float speed = 15; // UserCfg.FBSpeed_FB
    Boot();
    StartDart(kStraight1);
    for (Case c : {Case{14, speed}, Case{14.5f, 14.5f}, Case{3, speed}})
    {
        SCOPED_TRACE(c.slowed);
        ASSERT_TRUE(AwaitAim(6));
        ThrowAt(90);
        ASSERT_TRUE(RunUntil([this] { return flying() != nullptr; }, 1));
        // Fetched anew for each case, since the reset at the end of the loop loads the level again
        // and the next throw has another dart.
        ke::Rigidbody2D* body = flying()->rig.Get();
        ASSERT_NEAR(body->velocity().Length(), speed, 1e-3);
        // The throw went straight up, so a velocity along y alone keeps its direction and changes
        // just the speed.
        body->SetVelocity({0, c.slowed});
        h.RunFrames(1);
        EXPECT_NEAR(flying()->rig->velocity().Length(), c.after, 1e-3);
        EXPECT_NEAR(flying()->rig->velocity().x, 0, 1e-3) << "the restore keeps the direction";
        gm().ResetGame_FB(); // the next case on the level loaded again
    }
}

TEST_F(DartHero, TheHudsCountDropsWhenTheDartLeavesHerHandNotAtTheRelease)
{
    Boot();
    StartDartAndAim(kTwo);
    ke::Image* first = hudFB()->TimicePar->transform()->GetChild(0)->gameObject()->GetComponent<ke::Image>();
    // The sprite's address is kept, so the comparisons below test which sprite the icon shows, not
    // what it looks like.
    const ke::Sprite* full = first->sprite.get();
    ThrowAt(45);
    // Released: her throw has begun, the dart is still in her hand.
    EXPECT_EQ(heroFB()->FB_Timice, 3);
    EXPECT_EQ(flying(), nullptr);
    EXPECT_EQ(first->sprite.get(), full);
    ASSERT_TRUE(RunUntil([this] { return flying() != nullptr; }, 1));
    EXPECT_EQ(heroFB()->FB_Timice, 2);
    EXPECT_EQ(first->sprite.get(), hudFB()->FBSpriteEmpty.get()) << "used darts show empty from the left";
    EXPECT_FALSE(heroFB()->FB_InHand->gameObject()->activeSelf()) << "the hand is empty while it flies";
}

// A dart can end through its own FBDestory or by having its object destroyed from outside. The
// turn must pass after the same delay both ways.
TEST_F(DartHero, ABombEndsTheDartAndTheTurnPassesOneSecondLater)
{
    Boot();
    StartDart(kTwo);
    for (bool destroyedByTheBomb : {false, true})
    {
        SCOPED_TRACE(destroyedByTheBomb ? "the bomb destroys the dart" : "the bomb ends the dart");
        ASSERT_TRUE(AwaitAim(6));
        ThrowAt(120);
        ASSERT_TRUE(RunUntil([this] { return flying() != nullptr; }, 1));
        if (destroyedByTheBomb)
            h.scene().Destroy(flying()->gameObject());
        else
            flying()->FBDestory();
        // The frame runs before the check, so both endings are judged at the same point.
        h.RunFrames(1);
        EXPECT_EQ(flying(), nullptr);
        const double ended = h.time().time;
        ASSERT_TRUE(AwaitAim(2)) << "the turn did not pass";
        EXPECT_NEAR(h.time().time - ended, KestPlayerFB_FB::kHandOverSeconds, 1.0 / 30);
        // One of the three darts is spent. The reset below gives them back, so the second case
        // starts from the same count.
        EXPECT_EQ(heroFB()->FB_Timice, 2);
        gm().ResetGame_FB();
    }
}

// With a count of zero the aim is skipped, and the enemies are already attacking when the play
// state is reached.
TEST_F(DartHero, ARowWithNoDartGoesStraightToTheCounterAttackAndIsLost)
{
    Boot();
    StartDart(kNoDart);
    ASSERT_TRUE(RunUntil([this] { return Reached(GameStatus::Play_FB); }, 4));
    EXPECT_FALSE(CanThrow()) << "no dart, no aim";
    EXPECT_TRUE(Attacking(enemy(0)));
    // Nothing can make her throw.
    heroFB()->Attack({1, 0});
    // Gives a wrongly started throw time to release a dart; the count must also stay at 0 and not
    // go negative.
    h.RunFrames(30);
    EXPECT_EQ(flying(), nullptr);
    EXPECT_EQ(heroFB()->FB_Timice, 0);
    ASSERT_TRUE(RunUntil([this] { return Reached(GameStatus::OverLoading_FB); }, 6));
    EXPECT_EQ(tableFB().curStarCount_FB, 0);
}

TEST_F(DartHero, EveryEnemyThrowsTheFirstDartKillsHerOnceAndTheLevelEndsOnce)
{
    std::vector<bool> hits;
    // The address of hits identifies this receiver and the lambda writes into that local vector,
    // so the receiver is removed with the same address before the test returns.
    EventDispatchSync::EventDispatch::RegisterReceiver<bool>(EventDispatchSync::EventConst::FBHit_FB, &hits,
                                                             [&](const bool& b) { hits.push_back(b); });
    Boot();
    StartDartAndAim(kTwo);
    for (int dart = 0; dart < 3; ++dart)
    {
        ThrowAt(-120); // into the floor behind her: it bounces off the screen
        ASSERT_TRUE(RunUntil([this] { return flying() != nullptr; }, 1));
        // After the third dart no aim follows, since the turn goes to the enemies; waiting for one
        // would fail.
        if (dart < 2)
        {
            ASSERT_TRUE(AwaitAim(7));
        }
    }
    ASSERT_TRUE(RunUntil([this] { return Attacking(enemy(0)) && Attacking(enemy(1)); }, 7));
    ASSERT_TRUE(RunUntil([this] { return Reached(GameStatus::OverLoading_FB); }, 6));
    // Runs on past the end, so that a second hit or a second over state would show up in the
    // counts.
    h.RunFrames(60);
    EXPECT_EQ(hits, std::vector<bool>{true}) << "one dart killed her; the other arrived harmless";
    EXPECT_EQ(Count(GameStatus::OverLoading_FB), 1);
    EventDispatchSync::EventDispatch::UnRegisterReceiver<bool>(EventDispatchSync::EventConst::FBHit_FB,
                                                               &hits);
}

// The level is won by something other than a dart, in the gap between a dart's end and the next
// turn.
TEST_F(DartHero, AWinDuringTheHandOverLeavesTheTurnUntakenAndNoDartKillsHerAfter)
{
    Boot();
    StartDartAndAim(kTwo);
    ThrowAt(0); // the enemy straight across
    ASSERT_TRUE(RunUntil([this] { return mgrFB()->LivingEnemyCount() == 1; }, 2));
    // The dart is gone and one enemy still lives, so the hand-over is now pending.
    ASSERT_TRUE(RunUntil([this] { return flying() == nullptr; }, 5));
    // A hazard kills the last enemy while the turn waits to pass.
    enemy(0)->OnDead(false, DieType::boom, 1, 1);
    ASSERT_TRUE(mgrFB()->isWon());
    // Lets the hand-over delay run out, so a turn taken by mistake would be visible.
    h.RunFrames(90);
    EXPECT_FALSE(CanThrow()) << "the turn of a won level is not taken";
    heroFB()->OnDead(); // a dart arriving late
    EXPECT_FALSE(heroFB()->isDead());
    ASSERT_TRUE(RunUntil([this] { return Reached(GameStatus::OverLoading_FB); }, 3));
    // One dart of three was thrown. With two left the win earns three stars, against one star when
    // none is left.
    EXPECT_EQ(tableFB().curStarCount_FB, 3) << "two darts were left";
}

TEST_F(DartHero, ALostLevelFadesForTwoSecondsBeforeItsOverState)
{
    Boot();
    StartDart(kNoDart);
    ASSERT_TRUE(RunUntil([this] { return Reached(GameStatus::OverLoading_FB); }, 8));
    // The buttons come at the end of that sequence, so a click before it would not find them.
    h.RunSeconds(2); // the over screen's sequence ends with RETRY and SKIP LEVEL
    // Drops the states of the lost level, so the wait and the final comparison see only what the
    // button causes.
    states.clear();
    ASSERT_TRUE(ui.Click("BtnReset"));
    const double pressed = h.time().time;
    ASSERT_TRUE(RunUntil([this] { return Reached(GameStatus::Over_FB); }, 3));
    EXPECT_NEAR(h.time().time - pressed, 2.0, 0.05);
    // The loading state is already recorded when the wait for the over state returns: the one
    // chains straight into the other.
    EXPECT_EQ(states, (std::vector<GameStatus>{GameStatus::Over_FB, GameStatus::Loading_FB}));
}

} // namespace klt
