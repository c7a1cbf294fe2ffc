// Spike traps and the spike switch.
#include "engine/core/scene.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/hinge_joint2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/sprite_renderer.h"
#include "framework/audio/audio_const.h"
#include "level/spikeweed_behaviour.h"
#include "level/spikeweed_btn_item.h"
#include "level/tnt_item.h"
#include "objects_fixture.h"

namespace klo
{

using kest::SpikeweedBtnItem;
using ZevBasic::Common::AudioConst;

class SpikeTest : public ObjectsTest
{
protected:
    /// The ragdoll of a spiked enemy hangs on a hinge to the world.
    static void ExpectPinned(kest::KestEnemy& enemy)
    {
        // Each ASSERT in this static helper returns only from the helper, so the calling test goes
        // on after a failure here.
        ke::GameObject* doll = enemy.dollPar.Get();
        ASSERT_TRUE(doll && doll->activeInHierarchy());
        auto* hinge = doll->GetComponent<ke::HingeJoint2D>();
        ASSERT_NE(hinge, nullptr);
        EXPECT_TRUE(hinge->connected());
        // The hinge must be live and have no second body: connected() alone would also hold for a
        // doll hung on another rigid body, such as the spear.
        EXPECT_EQ(hinge->connectedBody(), nullptr) << "pinned to the world";
    }
};

TEST_F(SpikeTest, TheSwitchDrivesTheSpearsOutAndTheEnemyHangsPinnedOnThem)
{
    Play(Spikes);
    SpikeweedBtnItem* sw = Get<SpikeweedBtnItem>("SpikeweedBtn");
    kest::KestEnemy* enemy = Enemy({2.8f, -3});
    ASSERT_TRUE(sw && enemy);
    ASSERT_EQ(sw->Spikeweeds.size(), 1u);
    ke::Transform* spear = sw->Spikeweeds[0]->transform();
    // The start must be read before the drag, because the target checked below is this point plus
    // moveLength along the spear's own up axis.
    const ke::Vec3 from = spear->position();
    // The hole is the second child of the spear's parent, so the order of children in the prefab
    // matters here.
    ke::SpriteRenderer* hole = spear->parent()->GetChild(1)->gameObject()->GetComponent<ke::SpriteRenderer>();
    DragBy(-150, -120);
    // RunUntil tests the condition before each frame and stops once it holds, so the checks below
    // see the switch just after the press, while the spears are still moving.
    ASSERT_TRUE(RunUntil([&] { return sw->attack; }, 2)) << "she never pressed the plate";
    EXPECT_FALSE(sw->EnterClickBtn->enabled());
    EXPECT_EQ(sw->btnSprite->sprite.get(), sw->btnDown.get());
    EXPECT_EQ(hole->sprite.get(), sw->holeOut.get());
    EXPECT_EQ(Plays(AudioConst::Spear), 1);
    const ke::Vec3 to = from + spear->up() * sw->moveLength;
    EXPECT_EQ(sw->targets[0], to);
    // moveSpeed units a second.
    const ke::Vec3 at = spear->position();
    // Half a second must cover moveSpeed / 2 units, give or take 0.05. This holds only while the
    // spear needs longer than that to arrive.
    h.RunSeconds(0.5);
    EXPECT_NEAR(ke::Distance(spear->position(), at), sw->moveSpeed * 0.5f, 0.05f);
    ASSERT_TRUE(RunUntil([&] { return !sw->attack; }, 2));
    // Arrival is a distance below kArrived and not an exact match, so the resting point is
    // compared with a tolerance here, while the stay-out check below can ask for equality with the
    // point reached.
    EXPECT_LT(ke::Distance(spear->position(), to), SpikeweedBtnItem::kArrived);
    EXPECT_EQ(enemy->status, kest::EnemyStatus::Dead);
    ExpectPinned(*enemy);
    const ke::Vec3 out = spear->position();
    h.RunSeconds(0.3);
    EXPECT_EQ(spear->position(), out) << "they stay out";
}

TEST_F(SpikeTest, SpikesPinAPatrolHoldABoxAndSetOffTnt)
{
    // No frames are run between Play and the checks, so the patrol's death, the box's landing and
    // the crate's blast must all be over when Play returns.
    Play(Traps);
    kest::KestEnemy* patrol = Enemy({2.6f, 2});
    ASSERT_NE(patrol, nullptr);
    EXPECT_EQ(patrol->status, kest::EnemyStatus::Dead) << "it walked into the spikes";
    ExpectPinned(*patrol);
    // The box came to rest on the spikes, which turned solid.
    auto* spikes = Obj("BoxSpikes/Spikes")->GetComponent<ke::Collider2D>();
    EXPECT_FALSE(spikes->isTrigger());
    ke::Transform* box = Obj("Box")->transform();
    // The two bounds bracket the resting height: below 2.3 the box would have sunk through the
    // spikes, at 3.0 or more it would not have come down on them.
    EXPECT_GT(box->position().y, 2.3f);
    EXPECT_LT(box->position().y, 3.0f);
    EXPECT_FALSE(Obj("Tnt")) << "the crate fell on spikes, exploded and was removed";
}

TEST_F(SpikeTest, ABoxOnThePlatePressesTheSwitch)
{
    Play(Traps);
    SpikeweedBtnItem* sw = Get<SpikeweedBtnItem>("Switch");
    ASSERT_NE(sw, nullptr);
    // The plate is already off when Play returns, which shows that the press has happened; attack
    // turning false afterwards marks the end of the spears' travel.
    EXPECT_FALSE(sw->EnterClickBtn->enabled());
    EXPECT_TRUE(RunUntil([&] { return !sw->attack; }, 2)) << "the spears never came out";
    kest::KestEnemy* keep = Enemy({-1.0f, -3});
    ASSERT_NE(keep, nullptr);
    EXPECT_EQ(keep->status, kest::EnemyStatus::Dead);
}

} // namespace klo
