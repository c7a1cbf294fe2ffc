// The hero's entries and exits, her appearance, another attempt and the dart targets.
#include <gtest/gtest.h>

#include "engine/physics/capsule_collider2d.h"
#include "engine/physics/physics_material2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/material.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/trail_renderer.h"
#include "framework/event_const.h"
#include "framework/event_dispatch.h"
#include "hero/kest_skin.h"
#include "hero_fixture.h"

using namespace kest;

namespace
{

// Steps the real level flow and checks how the hero comes on and goes off, by a smoke puff or
// along a jump arc. Tests of the entry call Boot and StartLevel and advance time themselves, so
// they can look in before she can aim; tests of what follows begin with Play. An exit is set off
// by dispatching an end-of-level event, and its outcome is read from the recorded statuses. The
// times are windows: one check just before the expected moment, one after it.
class Entry : public kht::HeroTest
{
protected:
    // Searches the whole recorded history, so a status the game has already left still counts. A
    // negative check therefore means "not so far", not "not at the moment".
    bool Reached(GameStatus s) { return std::find(states.begin(), states.end(), s) != states.end(); }
    // Looks the puff up by its instance name on each call. Null means it has not appeared yet or
    // is already destroyed, which is why the tests ask again instead of keeping the pointer.
    ke::GameObject* Smoke() { return h.scene().Find("Fx_YanWu02(Clone)"); }
};

TEST_F(Entry, ASmokeEntryKeepsHerInvisibleUntilThePuffClears)
{
    Boot();
    StartLevel(kht::kFar);
    KestPlayer* p = hero();
    // Taken before a frame has run, as the reference for the puff's offset and for the check that
    // she has not moved when she appears.
    const ke::Vec3 at = p->transform()->position();
    h.RunSeconds(0.25);
    EXPECT_FALSE(p->skin);
    EXPECT_EQ(Smoke(), nullptr);
    h.RunSeconds(0.1);
    ke::GameObject* puff = Smoke();
    ASSERT_NE(puff, nullptr);
    const ke::Vec3 want = at + ke::Vec3{0.15f, -0.5f, -1};
    EXPECT_NEAR(ke::Distance(puff->transform()->position(), want), 0, 1e-4);
    EXPECT_FALSE(p->skin);
    // About 0.65 s in by now. The puff came between 0.25 s and 0.35 s and her skin must follow
    // after it, so a skin created together with the puff fails the check above.
    h.RunSeconds(0.3);
    ASSERT_TRUE(p->skin);
    EXPECT_EQ(p->State(), PlayerStatus::Throw);
    EXPECT_EQ(p->transform()->position(), at);
    EXPECT_NEAR(p->skin->transform()->localScale().x, 1.3f, 1e-5);
    h.RunSeconds(0.5);
    EXPECT_EQ(Smoke(), nullptr); // destroyed 0.7 s after the puff
    // The level's first showing: the drag area waits for the HUD's intro.
    ASSERT_TRUE(RunUntil([this] { return CanAim(); }, 3));
}

TEST_F(Entry, AJumpEntryFollowsTheArcOnePointPerFrame)
{
    Boot();
    StartLevel(kht::kJump);
    h.RunFrames(1); // the hero starts
    KestPlayer* p = hero();
    const ke::Vec3 a = p->inSidePoint, b = p->OrginPos();
    const ke::Vec3 mid = (a + b) * 0.5f;
    // The arc's control point lies 5 units from the middle of the line from start to stand, at
    // right angles to it. Two points satisfy that, one on either side, so the height check picks
    // the upper one.
    const ke::Vec3 m = p->inSideMidPoint;
    EXPECT_NEAR(ke::Distance(m, mid), 5, 1e-4);
    EXPECT_NEAR(ke::Dot(m - mid, b - a), 0, 1e-3) << "square to the line";
    EXPECT_GT(m.y, mid.y) << "up and over";
    EXPECT_FALSE(p->m_collider2D->enabled());
    ASSERT_TRUE(p->skin);
    // The config value serves as the number of steps in the arc, not as a speed in units per
    // second: a larger value makes the jump last longer.
    const float n = gm().tables.userCfg.PlayerInOutSpeed;
    // Point 0 when she starts, then one point at the end of each frame, the start's frame too.
    for (int i = 1; float(i) < n; ++i)
    {
        EXPECT_NEAR(ke::Distance(p->transform()->position(), Arc(a, m, b, float(i) / n)), 0, 1e-4) << i;
        // Runs after the check, so the loop leaves her on the last point. With n = 40 the checks
        // cover 1/40 to 39/40, and the final frame brings her to 40/40, which must equal her stand
        // exactly.
        h.RunFrames(1);
    }
    EXPECT_EQ(p->transform()->position(), b);
    EXPECT_TRUE(p->m_collider2D->enabled());
    h.RunSeconds(0.25);
    EXPECT_TRUE(p->m_Rigidbody2D->isKinematic());
    EXPECT_TRUE(p->JumpingAni);
    ASSERT_TRUE(RunUntil([this] { return CanAim(); }, 3));
}

TEST_F(Entry, AJumpExitArcsOutFacingRightThenTheLevelIsOver)
{
    Play(kht::kJump);
    KestPlayer* p = hero();
    // The flag tells whether the level was lost; false takes the winning exit. Body and collider
    // must already be switched when the dispatch returns, as no frame runs before the next two
    // checks.
    EventDispatchSync::EventDispatch::Dispatch(EventDispatchSync::EventConst::EndLevel, false);
    EXPECT_TRUE(p->m_Rigidbody2D->isKinematic());
    EXPECT_FALSE(p->m_collider2D->enabled());
    const ke::Vec3 a = p->outSideStartPoint, b = p->outSidePoint;
    h.RunFrames(10);
    EXPECT_EQ(p->transform()->localScale().x, -1);
    // Ten frames after the event she is at 10/40, a quarter of the arc. The 40 is written out
    // here, while the entry test reads its count from the config, so a changed step count must be
    // followed here by hand.
    EXPECT_NEAR(ke::Distance(p->transform()->position(), Arc(a, p->outSideMidPoint, b, 10 / 40.0f)), 0, 1e-4);
    ASSERT_TRUE(RunUntil([this] { return Reached(GameStatus::Over); }, 2));
}

/// A jump in from `from` and out to `to`, and the facing each should show (scale x +1 looks left, -1
/// right). The level's hero stands at x = -2 looking left.
struct JumpCase
{
    const char* name;
    // Ends of the two arcs. Her stand is the other end of both, so the facing depends on which
    // side of x = -2 a point lies: from -10 she travels right (-1), from 10 she travels left (+1).
    ke::Vec3 from, to;
    float inFacing, outFacing;
};

class JumpFacing : public Entry, public ::testing::WithParamInterface<JumpCase>
{
};

TEST_P(JumpFacing, JumpsInAndOutFaceTheWayTheyTravel)
{
    const JumpCase& c = GetParam();
    Boot();
    StartLevel(kht::kJump);
    KestPlayer* p = hero();
    // Both points must be replaced before the first frame, because she starts in that frame and
    // the entry arc is laid from them.
    p->inSidePoint = c.from;
    p->outSidePoint = c.to;
    h.RunFrames(5);
    EXPECT_EQ(p->transform()->localScale().x, c.inFacing) << "jumping in";
    // A perpendicular changes sides when the direction of travel reverses, so cases from both
    // sides are needed to show that the arc bends upwards either way.
    EXPECT_GT(p->inSideMidPoint.y, (c.from.y + p->OrginPos().y) / 2) << "she jumps in up and over";
    ASSERT_TRUE(RunUntil([this] { return CanAim(); }, 3));
    EXPECT_EQ(p->transform()->localScale().x, 1) << "on her stand she looks as the level placed her";
    EventDispatchSync::EventDispatch::Dispatch(EventDispatchSync::EventConst::EndLevel, false);
    h.RunFrames(5);
    EXPECT_EQ(p->transform()->localScale().x, c.outFacing) << "jumping out";
    EXPECT_GT(p->outSideMidPoint.y, (p->outSideStartPoint.y + c.to.y) / 2) << "she jumps out up and over";
}

INSTANTIATE_TEST_SUITE_P(
    Sides, JumpFacing,
    ::testing::Values(JumpCase{"InFromTheLeftOutToTheRight", {-10, 0, 0}, {10, 0, 0}, -1, -1},
                      JumpCase{"InFromTheRightOutToTheLeft", {10, 0, 0}, {-10, 0, 0}, 1, 1},
                      JumpCase{"InAndOutOnTheLeft", {-10, 2, 0}, {-10, 2, 0}, -1, 1}),
    [](const auto& p) { return std::string(p.param.name); });

// The fade is caught halfway: at 0.5 s the head's alpha is below 0.6 and the level is not over
// yet. Over must then come within another 0.6 s.
TEST_F(Entry, ALostLevelFadesHerAndGoesOverASecondLater)
{
    Play(kht::kFar);
    KestPlayer* p = hero();
    EventDispatchSync::EventDispatch::Dispatch(EventDispatchSync::EventConst::EndLevel, true);
    h.RunSeconds(0.5);
    auto* head =
        p->skin->transform()->Find("Bip/Pelvis/Spine/Head")->gameObject()->GetComponent<ke::SpriteRenderer>();
    EXPECT_LT(head->activeMaterial()->color().a, 0.6f);
    EXPECT_FALSE(Reached(GameStatus::Over));
    ASSERT_TRUE(RunUntil([this] { return Reached(GameStatus::Over); }, 0.6));
}

TEST_F(Entry, ReLivePutsHerBackForAnotherAttempt)
{
    Play(kht::kFar);
    KestPlayer* p = hero();
    const ke::Vec3 home = p->OrginPos();
    ui.Drag({540, 900}, {540, 860}, 0.25); // a hop
    h.RunSeconds(0.3);
    ASSERT_EQ(p->State(), PlayerStatus::Throwing);
    // The first death of an attempt is accepted and returns true; further ones are refused until
    // ReLive clears the mark. The last check of this test relies on that.
    ASSERT_TRUE(p->Die(0));
    p->ReLive();
    EXPECT_EQ(p->transform()->position(), home);
    EXPECT_EQ(p->State(), PlayerStatus::Throw);
    EXPECT_FALSE(p->diedThisAttempt());
    EXPECT_EQ(p->m_Rigidbody2D->velocity(), ke::Vec2{});
    h.RunFrames(1);
    EXPECT_TRUE(CanAim());
    EXPECT_TRUE(p->Die(1)); // a new attempt may end in a death again
}

TEST_F(Entry, DartTargetsAreTheSkinsFiveBones)
{
    Play(kht::kFar);
    KestPlayer* p = hero();
    h.RunSeconds(1.0);
    // The order is part of the check: index i in FBTargetPoints must hold the bone named at index
    // i here.
    const char* names[] = {"Head", "Chest", "Bone009", "ArmL", "Scarf"};
    for (int i = 0; i < 5; ++i)
    {
        ASSERT_TRUE(p->FBTargetPoints[size_t(i)]) << i;
        EXPECT_EQ(p->FBTargetPoints[size_t(i)]->gameObject()->name(), names[i]);
    }
}

TEST_F(Entry, TheBodyIsTunedAtAppearance)
{
    Play(kht::kFar);
    KestPlayer* p = hero();
    const UserCfg& u = gm().tables.userCfg;
    EXPECT_FLOAT_EQ(p->throwSpeed, u.ThrowSpeed);
    EXPECT_FLOAT_EQ(p->m_Rigidbody2D->gravityScale(), 1);
    EXPECT_FLOAT_EQ(p->m_Rigidbody2D->linearDrag(), 0);
    EXPECT_EQ(p->m_Rigidbody2D->collisionDetection(), ke::CollisionDetectionMode2D::Continuous);
    ASSERT_NE(p->m_collider2D->sharedMaterial(), nullptr);
    EXPECT_FLOAT_EQ(p->m_collider2D->sharedMaterial()->bounciness(), u.BoundPower);
    EXPECT_FLOAT_EQ(p->m_collider2D->sharedMaterial()->friction(), u.FrictPower);
    EXPECT_EQ(p->skin->trailRenderer->sortingOrder, 200);
    EXPECT_FALSE(p->skin->trailRenderer->gameObject()->activeSelf()); // aiming: no trail
}

TEST_F(Entry, ASmokeExitPuffsHidesHerAndGoesOverOneAndAHalfSecondsLater)
{
    Play(kht::kFar);
    KestPlayer* p = hero();
    EventDispatchSync::EventDispatch::Dispatch(EventDispatchSync::EventConst::EndLevel, false);
    h.RunSeconds(0.55);
    EXPECT_NE(Smoke(), nullptr);
    EXPECT_TRUE(p->skin->gameObject()->activeSelf());
    // At about 0.85 s she is hidden but the level still runs. Over has to follow within 0.7 s
    // more, so by 1.55 s.
    h.RunSeconds(0.3);
    EXPECT_FALSE(p->skin->gameObject()->activeSelf());
    EXPECT_FALSE(Reached(GameStatus::Over));
    ASSERT_TRUE(RunUntil([this] { return Reached(GameStatus::Over); }, 0.7));
}

// The mode change takes the place of the normal end: Loading_FB arrives between 1.4 s and 1.7 s,
// and Over must not appear in the history at all.
TEST_F(Entry, AWinThatChangesModeSwitchesAfterTheSmoke)
{
    Play(kht::kFar);
    EventDispatchSync::EventDispatch::Dispatch(EventDispatchSync::EventConst::EndLevel_ChangeMode,
                                               int(GameMode::FBmode));
    h.RunSeconds(1.4);
    EXPECT_FALSE(Reached(GameStatus::Loading_FB));
    ASSERT_TRUE(RunUntil([this] { return Reached(GameStatus::Loading_FB); }, 0.3));
    EXPECT_FALSE(Reached(GameStatus::Over));
}

} // namespace
