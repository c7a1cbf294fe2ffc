// Gravity boxes: a box at rest on an enemy spares it, one landing on it kills it.
#include "engine/core/scene.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "level/gravity_item.h"
#include "objects_fixture.h"
#include "sdk/haptics.h"

namespace klo
{

constexpr const char* kBoxPath = "Assets/KestGame/Resources/Game/Level/GravityBox.prefab";

class BoxTest : public ObjectsTest
{
};

// The two enemies are told apart by where the level placed them, at x -0.8 and 0.8. Both outcomes
// come from the same run, so a rule that spared or killed on any touch would fail one half.
TEST_F(BoxTest, ABoxAtRestOnAnEnemySparesItOneLandingOnAnotherKillsIt)
{
    Play(Drops);
    kest::KestEnemy* under = Enemy({-0.8f, -3});
    kest::KestEnemy* hit = Enemy({0.8f, -3});
    ASSERT_TRUE(under && hit);
    EXPECT_NE(under->status, kest::EnemyStatus::Dead);
    EXPECT_NEAR(Obj("BoxRest")->transform()->position().y, -1.095f, 0.05f) << "still on its head";
    EXPECT_EQ(hit->status, kest::EnemyStatus::Dead);
    // Thrown from the box towards its middle: down.
    EXPECT_TRUE(hit->dollPar->activeInHierarchy());
}

TEST_F(BoxTest, ABoxIsSolidAndFallsWhateverItWasMadeAs)
{
    Play(Tnt);
    // Created inactive, so the item first wakes with a kinematic body and a trigger collider
    // already in place. Both have to be changed by activation, with no frame run in between.
    ke::GameObject* go = h.scene().CreateObject("Crate", LevelRoot(), false);
    auto* body = go->AddComponent<ke::Rigidbody2D>();
    body->SetBodyType(ke::RigidbodyType2D::Kinematic);
    auto* shape = go->AddComponent<ke::BoxCollider2D>();
    shape->SetTrigger(true);
    go->AddComponent<kest::GravityItem>();
    go->SetActive(true);
    EXPECT_FALSE(shape->isTrigger());
    EXPECT_EQ(body->bodyType(), ke::RigidbodyType2D::Dynamic);
}

TEST_F(BoxTest, ABoxLandingOnABoxGivesAPulseOneLandingOnTheGroundNone)
{
    Play(Tnt);
    ksdk::Haptics& haptics = *ksdk::Haptics::Current();
    // Counts afresh on each call, over what was recorded since the last ClearPulses.
    auto lightPulses = [&]
    { return std::count(haptics.pulses().begin(), haptics.pulses().end(), ksdk::HapticTypes::LightImpact); };
    ASSERT_TRUE(Spawn(kBoxPath, {-1.0f, -1.5f, 0}));
    // Drops pulses from the level's start, which would otherwise count as the landing's.
    haptics.ClearPulses();
    h.RunSeconds(0.8);
    EXPECT_EQ(lightPulses(), 0) << "on the ground";
    // Same x as the first box and 1.5 higher, so it comes down on that box rather than on the
    // ground.
    ASSERT_TRUE(Spawn(kBoxPath, {-1.0f, 0, 0}));
    h.RunSeconds(0.8);
    EXPECT_GE(lightPulses(), 1) << "on the box";
}

} // namespace klo
