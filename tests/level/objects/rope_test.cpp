// Ropes: what cuts them, the fall of the weight and what it does where it lands.
#include <cmath>

#include "engine/core/scene.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/hinge_joint2d.h"
#include "engine/physics/rigidbody2d.h"
#include "hero/kest_player.h"
#include "level/rope_item.h"
#include "objects_fixture.h"

namespace klo
{

using kest::RopeItem;
using kest::RopeStatus;

constexpr const char* kRopePath = "Assets/KestGame/Resources/Game/Level/Rope.prefab";

class RopeTest : public ObjectsTest
{
protected:
    // The index is not checked, so it must be below Ropes.size(). Segments count from the top
    // down: a cut at i lets i and those after it fall.
    ke::Rigidbody2D* Segment(RopeItem& rope, size_t i)
    {
        return rope.Ropes[i]->GetComponent<ke::Rigidbody2D>();
    }
};

TEST_F(RopeTest, HerPassingCutsTheRopeAtTheFirstSegmentNearHerButNeverAtTheLast)
{
    Play(Rope);
    RopeItem* rope = Get<RopeItem>("Rope");
    ASSERT_TRUE(rope);
    ASSERT_EQ(rope->Ropes.size(), 6u);
    // Both positions are taken before anything is cut, since falling segments would move the
    // reference points.
    const ke::Vec3 last = rope->Ropes[5]->transform()->position();
    const ke::Vec3 fifth = rope->Ropes[4]->transform()->position();
    // Within a unit of the last segment only.
    hero()->transform()->SetPosition(last + ke::Vec3{0.9f, -0.4f, 0});
    h.RunSeconds(0.2);
    EXPECT_EQ(rope->ropeStatus, RopeStatus::None);
    // Within a unit of the fifth (and the last): the fifth is cut.
    hero()->transform()->SetPosition(fifth + ke::Vec3{0.9f, -0.2f, 0});
    // She is now about 0.92 from the fifth segment, while the fourth, 0.4 higher, is about 1.08
    // away and out of reach. The fifth is therefore the first one near her.
    h.RunFrames(1);
    EXPECT_EQ(rope->ropeStatus, RopeStatus::Breaking);
    EXPECT_EQ(rope->RopeIndex, 4);
    // The cut segment falls along with those below it; the ones above stay kinematic.
    for (size_t i = 0; i < 6; ++i)
        EXPECT_EQ(Segment(*rope, i)->bodyType() == ke::RigidbodyType2D::Dynamic, i >= 4) << "segment " << i;
    EXPECT_FALSE(rope->Ropes[4]->GetComponent<ke::HingeJoint2D>()->enabled()) << "the cut lets go";
    const float y = rope->HeadObj->transform()->position().y;
    h.RunSeconds(0.3);
    EXPECT_LT(rope->HeadObj->transform()->position().y, y - 0.2f) << "the weight falls";
    EXPECT_NEAR(rope->Ropes[3]->transform()->position().y, fifth.y + 0.4f, 1e-4f) << "the rest hangs on";
}

// One combination of mode and passer, and whether it should cut the rope.
struct Passer
{
    const char* name;
    kest::GameMode mode;
    bool dart; ///< the dart mode's thrown dart passes, not the hero
    bool cuts;
};

class RopePasserTest : public RopeTest, public ::testing::WithParamInterface<Passer>
{
};

TEST_P(RopePasserTest, WhoCutsARopeByPassingIt)
{
    const Passer& p = GetParam();
    Play(Rope);
    RopeItem* rope = Get<RopeItem>("Rope");
    ASSERT_TRUE(rope);
    // Half a unit beside the third segment, well within the distance that cuts.
    const ke::Vec3 near = rope->Ropes[2]->transform()->position() + ke::Vec3{0.5f, 0, 0};
    // The mode is set before anything moves, so no frame sees her beside the rope under the former
    // mode's rule.
    gm().gameMode = p.mode;
    if (p.dart)
    {
        ke::GameObject* dart = h.scene().CreateObject("PlayerFB_FB", LevelRoot());
        dart->transform()->SetPosition(near);
        // The rope is handed the dart's transform directly, as no dart was thrown here.
        rope->PlayerFBTrans = dart->transform();
    }
    else
        hero()->transform()->SetPosition(near);
    h.RunFrames(2);
    EXPECT_EQ(rope->ropeStatus == RopeStatus::Breaking, p.cuts);
    gm().gameMode = kest::GameMode::Main;
}

// The two dart mode cases differ only in who is near the rope: there the dart cuts it and she does
// not.
INSTANTIATE_TEST_SUITE_P(Modes, RopePasserTest,
                         ::testing::Values(Passer{"MainHero", kest::GameMode::Main, false, true},
                                           Passer{"DartModeHero", kest::GameMode::FBmode, false, false},
                                           Passer{"DartModeDart", kest::GameMode::FBmode, true, true},
                                           Passer{"TeleportModeHero", kest::GameMode::YWDmode, false, false}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(RopeTest, TheWeightKillsTheEnemyItLandsOnAndStaysOnTheRagdoll)
{
    Play(Rope);
    ke::Ref<RopeItem> rope = Get<RopeItem>("Rope");
    kest::KestEnemy* enemy = Enemy({1.0f, -6.3f});
    ASSERT_TRUE(rope && enemy);
    // Kept apart from the rope, so the checks after the landing do not depend on what the rope
    // still holds in HeadObj.
    ke::Ref<ke::GameObject> weight = rope->HeadObj;
    DragBy(-120, -210);
    ASSERT_TRUE(RunUntil([&] { return enemy->status == kest::EnemyStatus::Dead; }, 4));
    EXPECT_EQ(rope->ropeStatus, RopeStatus::Breaked);
    ASSERT_TRUE(weight);
    // As a kinematic child of the ragdoll the weight is carried along; a dynamic body would go on
    // falling by itself.
    EXPECT_EQ(weight->transform()->parent(), enemy->dollPar->transform());
    auto* body = weight->GetComponent<ke::Rigidbody2D>();
    EXPECT_EQ(body->bodyType(), ke::RigidbodyType2D::Kinematic);
    // A rope kill throws no direction: the ragdoll only drops, and no NaN reaches it.
    h.RunSeconds(0.3);
    auto* doll = enemy->dollPar->GetComponent<ke::Rigidbody2D>();
    EXPECT_TRUE(std::isfinite(doll->velocity().x) && std::isfinite(doll->velocity().y));
    EXPECT_NEAR(weight->transform()->position().x, doll->transform()->position().x, 1.0f)
        << "it rides the ragdoll";
}

TEST_F(RopeTest, ACutOutsideTheSegmentsOrOfARopeAlreadyCutIsIgnored)
{
    Play(Rope);
    RopeItem* rope = Get<RopeItem>("Rope");
    ASSERT_TRUE(rope);
    // Valid indices are 0 to 5: these are one below the range, one past its end and one further.
    for (int i : {-1, 6, 7}) rope->ArrowBreakRope(i);
    EXPECT_EQ(rope->ropeStatus, RopeStatus::None);
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(Segment(*rope, i)->bodyType(), ke::RigidbodyType2D::Kinematic);
    rope->ArrowBreakRope(2);
    // A second cut, higher up, must not move the first: the index stays 2 and the top segment does
    // not come loose.
    rope->ArrowBreakRope(0);
    EXPECT_EQ(rope->RopeIndex, 2);
    EXPECT_EQ(Segment(*rope, 0)->bodyType(), ke::RigidbodyType2D::Kinematic);
}

TEST_F(RopeTest, AWeightThatIsGoneSkipsTheFallCheck)
{
    Play(Rope);
    RopeItem* rope = Get<RopeItem>("Rope");
    ASSERT_TRUE(rope);
    rope->ArrowBreakRope(1);
    // The weight is destroyed during the fall, so the rope has nothing left to tell when the fall
    // is over. It stays at Breaking and the cut segments go on falling.
    h.scene().Destroy(rope->HeadObj.Get());
    h.RunSeconds(0.5);
    EXPECT_EQ(rope->ropeStatus, RopeStatus::Breaking);
    EXPECT_EQ(Segment(*rope, 1)->bodyType(), ke::RigidbodyType2D::Dynamic);
}

TEST_F(RopeTest, AWeightThatFallsOutOfTheWorldStopsWhatFellWithIt)
{
    Play(Rope);
    // Beyond the ground's edge nothing stops the fall.
    ke::GameObject* go = Spawn(kRopePath, {9, 3, 0});
    ASSERT_TRUE(go);
    RopeItem* rope = go->GetComponent<RopeItem>();
    // Gives the new rope one frame to start before it is cut.
    h.RunFrames(1);
    rope->ArrowBreakRope(3);
    ASSERT_TRUE(RunUntil([&] { return rope->ropeStatus == RopeStatus::Breaked; }, 10));
    EXPECT_LE(rope->HeadObj->transform()->position().y, RopeItem::kFallenY);
    // Only segments 3 to 5 fell with the weight, so these are the ones that have to be stopped.
    for (size_t i = 3; i < 6; ++i)
    {
        ke::Rigidbody2D* body = Segment(*rope, i);
        EXPECT_EQ(body->bodyType(), ke::RigidbodyType2D::Kinematic) << i;
        // Making a body kinematic does not by itself stop it: one with velocity left would keep
        // drifting, so the speed must be exactly 0.
        EXPECT_EQ(body->velocity().Length(), 0) << i;
    }
    // Compared exactly after more steps, which shows that the stop lasts.
    const float y = rope->Ropes[5]->transform()->position().y;
    h.RunSeconds(0.2);
    EXPECT_EQ(rope->Ropes[5]->transform()->position().y, y);
}

// No drag is needed: the cut and the fall are already over by the time Play returns.
TEST_F(RopeTest, SpikesCutARopeAndTheWeightTumblesAwayWhereItHitsTheGround)
{
    Play(Traps);
    ke::Ref<RopeItem> rope = Get<RopeItem>("Rope");
    ASSERT_TRUE(rope);
    // The spikes beside its third segment cut it at the level's first step.
    EXPECT_EQ(rope->RopeIndex, 2);
    EXPECT_EQ(rope->ropeStatus, RopeStatus::Breaked) << "the weight has hit the floor";
    // After hitting the ground the rope no longer holds the weight, unlike the fall out of the
    // world, where HeadObj can still be read.
    EXPECT_FALSE(rope->HeadObj);
}

TEST_F(RopeTest, AnArrowCutsTheRopeItPasses)
{
    Play(Chain);
    ke::Ref<RopeItem> rope = Get<RopeItem>("Rope");
    ASSERT_TRUE(rope);
    DragBy(-30, -240);
    // Waits for any status other than None, so it does not matter whether the weight is still
    // falling or has already landed when this is checked.
    ASSERT_TRUE(RunUntil([&] { return rope->ropeStatus != RopeStatus::None; }, 2));
    EXPECT_EQ(rope->RopeIndex, 4) << "the arrow flies at the height of the fifth segment";
}

} // namespace klo
