// TNT: what sets it off, the chain of blasts, what a blast reaches, and that a crate explodes once.
#include <cmath>

#include "engine/core/scene.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody2d.h"
#include "framework/audio/audio_const.h"
#include "level/arrow_item.h"
#include "level/tnt_item.h"
#include "objects_fixture.h"

namespace klo
{

using ZevBasic::Common::AudioConst;

constexpr const char* kTntPath = "Assets/KestGame/Resources/Game/Level/Tnt.prefab";

class TntTest : public ObjectsTest
{
protected:
    /// A crate of the template at `at`, in the level.
    kest::TntItem* MakeTnt(ke::Vec3 at)
    {
        // A failed spawn gives null instead of a crash, so callers assert the result before they
        // use it.
        ke::GameObject* go = Spawn(kTntPath, at);
        return go ? go->GetComponent<kest::TntItem>() : nullptr;
    }
};

TEST_F(TntTest, ABlastSetsOffTheNextCrateAFifthOfASecondLaterAndEachExplodesOnce)
{
    Play(Chain);
    // Crates are destroyed after their blast. A Ref turns false when that happens, where a raw
    // pointer would dangle; this is why the conditions below test the Ref before isBoom.
    ke::Ref<kest::TntItem> a = Get<kest::TntItem>("TntA"), b = Get<kest::TntItem>("TntB");
    ASSERT_TRUE(a && b);
    DragBy(-30, -240);
    ASSERT_TRUE(RunUntil([&] { return a && a->isBoom; }, 4)) << "the weight never set off TNT A";
    const double first = h.time().time;
    EXPECT_FALSE(b->isBoom);
    ASSERT_TRUE(RunUntil([&] { return b && b->isBoom; }, 1));
    // RunUntil looks once a frame, so the measured gap may be off by one frame of 1/60 second; the
    // 1e-4 allows for rounding.
    EXPECT_NEAR(h.time().time - first, kest::TntItem::kChainDelay, 1.0 / 60 + 1e-4);
    // Each blast reaches the other crate (and itself): two blasts in all.
    h.RunSeconds(0.5);
    // If a blast could set off a crate that has already exploded, A and B would keep triggering
    // each other and the count would pass two.
    EXPECT_EQ(Plays(AudioConst::Bomb), 2);
    EXPECT_FALSE(a) << "a crate is removed boomTime after its blast";
    EXPECT_FALSE(b);
}

TEST_F(TntTest, ABlastBreaksASingleBowSparesAFourWayBowAndKillsOnlyWithinItsRadius)
{
    Play(Chain);
    ke::Ref<kest::ArrowItem> bow = Get<kest::ArrowItem>("Bow"), four = Get<kest::ArrowItem>("Bow4Near");
    kest::KestEnemy* inA = Enemy({2.4f, -3});
    kest::KestEnemy* inB = Enemy({4.6f, -3});
    ASSERT_TRUE(bow && four && inA && inB);
    ke::Ref<kest::TntItem> b = Get<kest::TntItem>("TntB");
    DragBy(-30, -240);
    ASSERT_TRUE(RunUntil([&] { return inA->status == kest::EnemyStatus::Dead; }, 4));
    // TNT A's blast: the enemy beside it and the single bow; the far enemy waits for TNT B.
    EXPECT_TRUE(bow->isBroken);
    EXPECT_NE(inB->status, kest::EnemyStatus::Dead);
    ASSERT_TRUE(RunUntil([&] { return inB->status == kest::EnemyStatus::Dead; }, 1));
    // The crate outlives its own blast for a while, so B must still exist in the frame in which
    // its victim is seen dead.
    ASSERT_TRUE(b);
    EXPECT_TRUE(b->isBoom) << "the far enemy falls to TNT B's blast";
    // The wait is a little longer than the second a broken bow stays, so the single bow is gone
    // while the four-way bow must remain.
    h.RunSeconds(1.2);
    EXPECT_FALSE(bow) << "a broken bow is removed a second later";
    ASSERT_TRUE(four) << "a four-way bow never breaks";
    EXPECT_FALSE(four->isBroken);
}

TEST_F(TntTest, TheBlastPushesABoxByItsDistanceNotByADirection)
{
    // Boot and StartLevel are called separately, with no frames run before the lookups, so that
    // the crate is caught before it lands and goes off.
    Boot();
    StartLevel(Drops);
    ke::Ref<kest::TntItem> tnt = Get<kest::TntItem>("TntHigh");
    ke::Ref<ke::Rigidbody2D> nearBox = Get<ke::Rigidbody2D>("BoxNear"),
                             farBox = Get<ke::Rigidbody2D>("BoxFar");
    ASSERT_TRUE(tnt && nearBox && farBox);
    ASSERT_TRUE(RunUntil([&] { return tnt && tnt->isBoom; }, 3))
        << "the high crate did not go off on landing";
    // The blast centre and both offsets are taken in the frame in which isBoom is first seen,
    // before the push has moved the boxes.
    const ke::Vec2 at = tnt->transform()->position().xy();
    const ke::Vec2 dNear = nearBox->position() - at, dFar = farBox->position() - at;
    // The force acts over the next step.
    const uint64_t step = ke::Physics2D()->stepCount();
    // A force changes the velocity only when the physics world steps, so the test waits for the
    // step counter to move, for six frames at most.
    ASSERT_TRUE(RunUntil([&] { return ke::Physics2D()->stepCount() > step; }, 0.1));
    // The force is the offset times boomPower, so one step adds offset * boomPower * step / mass
    // to the velocity. A box 2 units away therefore gets twice the speed of one 1 unit away. The
    // near box's mass serves for both boxes, so the two must weigh the same.
    const float perUnit = tnt->boomPower * ke::PhysicsWorld::kFixedStep / nearBox->mass();
    EXPECT_NEAR(nearBox->velocity().x, dNear.x * perUnit, 0.15f);
    EXPECT_NEAR(farBox->velocity().x, dFar.x * perUnit, 0.15f);
    // This rules out a push along a normalized direction, which would give both boxes about the
    // same speed.
    EXPECT_GT(std::fabs(farBox->velocity().x), 1.5f * std::fabs(nearBox->velocity().x));
}

TEST_F(TntTest, LandingOnTheGroundSetsItOffOnlyAboveEightUnitsPerSecond)
{
    Boot();
    StartLevel(Drops);
    ke::Ref<kest::TntItem> rest = Get<kest::TntItem>("TntRest"), low = Get<kest::TntItem>("TntLow"),
                           high = Get<kest::TntItem>("TntHigh");
    ASSERT_TRUE(rest && low && high);
    h.RunSeconds(2); // the low crate lands at about 7.5, the high one at about 8.5 units/s
    // The Refs are tested again because two seconds have passed, and a crate that had exploded by
    // mistake would already be destroyed.
    ASSERT_TRUE(rest && low);
    EXPECT_FALSE(rest->isBoom);
    EXPECT_FALSE(low->isBoom);
    EXPECT_NEAR(low->transform()->position().y, -2.58f, 0.05f) << "the low crate should have landed";
    EXPECT_FALSE(high) << "the high crate exploded and was removed";
}

// One row of the drop test: what falls on a resting crate, and what must become of the crate and
// of the thing itself.
struct Hit
{
    const char* name;
    const char* layer; ///< of the thing dropped on the crate
    bool booms;
    bool removed; ///< the thing dropped is destroyed
};

// Derives from TntTest and not from the plain fixture so that the cases can use MakeTnt.
class TntHitTest : public TntTest, public ::testing::WithParamInterface<Hit>
{
};

TEST_P(TntHitTest, WhatLandsOnACrate)
{
    const Hit& hit = GetParam();
    Play(Tnt);
    // The height is the one at which the low crate comes to rest in the test above, so this crate
    // has no fall that could set it off.
    ke::Ref<kest::TntItem> tnt = MakeTnt({-1, -2.58f, 0});
    ASSERT_TRUE(tnt);
    h.RunSeconds(0.5);
    ASSERT_FALSE(tnt->isBoom) << "a crate at rest on the ground stays";
    ke::GameObject* thing = h.scene().CreateObject(hit.name, LevelRoot());
    thing->SetLayer(h.scene().layers().NameToLayer(hit.layer));
    thing->transform()->SetPosition({-1, -1.4f, 0});
    thing->AddComponent<ke::Rigidbody2D>();
    thing->AddComponent<ke::CircleCollider2D>()->SetRadius(0.15f);
    // The Ref is what lets the test see afterwards whether the dropped object was destroyed.
    ke::Ref<ke::GameObject> dropped(thing);
    h.RunSeconds(0.6);
    // The crate may already be gone after 0.6 seconds, so a dead Ref counts as exploded too; the
    // order of the operands keeps isBoom from being read on a removed crate.
    EXPECT_EQ(!tnt || tnt->isBoom, hit.booms);
    EXPECT_EQ(!dropped, hit.removed);
}

// The PlayerFB row is the one case that costs the dropped object as well. Player and Box set the
// crate off and survive, while Default and Enemy leave it whole.
INSTANTIATE_TEST_SUITE_P(Crate, TntHitTest,
                         ::testing::Values(Hit{"PlayerFB_FB(Clone)", "PlayerFB", true, true},
                                           Hit{"Player", "Player", true, false},
                                           Hit{"Crate", "Box", true, false},
                                           Hit{"Stone", "Default", false, false},
                                           Hit{"Enemy", "Enemy", false, false}),
                         [](const auto& p) { return std::string(p.param.layer); });

TEST_F(TntTest, ACrateReachedManyTimesInOneStepExplodesOnce)
{
    Play(Tnt);
    ke::Ref<kest::TntItem> tnt = Get<kest::TntItem>("Tnt");
    ASSERT_TRUE(tnt);
    // Two blasts, an arrow and spikes reach it in the same step.
    tnt->Boom(true);
    tnt->Boom(true);
    tnt->Boom(false);
    tnt->Boom(false);
    EXPECT_TRUE(tnt->isBoom);
    // A quarter of a second is longer than the chain delay, so a second blast still waiting for
    // its turn would be counted below.
    h.RunSeconds(0.25);
    EXPECT_EQ(Plays(AudioConst::Bomb), 1);
}

TEST_F(TntTest, ACrateRightOnAnEnemysMiddleThrowsNoNaN)
{
    Play(Tnt);
    kest::KestEnemy* enemy = Enemy({2.8f, -3});
    ASSERT_TRUE(enemy);
    // The crate is placed exactly 0.75 above the enemy's origin so that the offset between the two
    // middles is zero; normalizing such a vector plainly would divide zero by zero.
    kest::TntItem* tnt = MakeTnt(enemy->transform()->position() + ke::Vec3{0, 0.75f, 0});
    ASSERT_TRUE(tnt);
    tnt->Boom(false); // the direction to the enemy's middle is zero
    EXPECT_EQ(enemy->status, kest::EnemyStatus::Dead);
    h.RunSeconds(0.3);
    auto* doll = enemy->dollPar->GetComponent<ke::Rigidbody2D>();
    ASSERT_NE(doll, nullptr);
    // A NaN never leaves a body once it is in its velocity, and each step carries it into the
    // position, so both are checked after some time has run.
    EXPECT_TRUE(std::isfinite(doll->velocity().x) && std::isfinite(doll->velocity().y));
    EXPECT_TRUE(std::isfinite(doll->position().x) && std::isfinite(doll->position().y));
}

} // namespace klo
