// Hinge joints: to the world, between bodies, limits and motor, and what happens when a body goes.
#include "physics_fixture.h"

namespace kt
{
namespace
{

using ke::Vec2;

class JointTest : public PhysicsTest
{
};

TEST_F(JointTest, HingeToTheWorldSwingsAboutItsPivot)
{
    // A bar hanging from its left end, held out horizontally: it swings down about the pivot.
    ke::GameObject* bar = Box("Bar", {1, 0}, {2, 0.2f});
    auto* hinge = bar->AddComponent<ke::HingeJoint2D>();
    hinge->SetAnchor({-1, 0}); // the bar's left end, in its local space
    ASSERT_TRUE(hinge->connected());
    EXPECT_EQ(hinge->connectedAnchor(), (Vec2{0, 0})); // placed under the anchor, in world space
    float lowest = 0;
    for (int i = 0; i < 100; ++i)
    {
        Steps(1);
        Vec2 end = bar->transform()->TransformPoint({-1, 0, 0}).xy();
        EXPECT_NEAR(end.x, 0, 0.02f);
        EXPECT_NEAR(end.y, 0, 0.02f);
        EXPECT_NEAR(Distance(Pos(bar), {0, 0}), 1, 0.02f);
        lowest = std::min(lowest, Pos(bar).y);
    }
    EXPECT_LT(lowest, -0.95f); // it reached the bottom of its swing
}

TEST_F(JointTest, LimitsAndMotor)
{
    ke::GameObject* bar = Box("Bar", {1, 0}, {2, 0.2f});
    auto* hinge = bar->AddComponent<ke::HingeJoint2D>();
    hinge->SetAnchor({-1, 0});
    hinge->SetLimits(-30, 30);
    hinge->SetUseLimits(true);
    Steps(100);
    EXPECT_NEAR(hinge->jointAngle(), -30, 1);
    EXPECT_NEAR(bar->GetComponent<ke::Rigidbody2D>()->rotation(), -30, 1);

    hinge->SetUseLimits(false);
    world().SetGravity({0, 0});
    hinge->SetUseMotor(true);
    hinge->SetMaxMotorTorque(1000);
    hinge->SetMotorSpeed(90);
    Steps(50);
    EXPECT_NEAR(hinge->jointSpeed(), 90, 1);
}

TEST_F(JointTest, HingeBetweenTwoBodies)
{
    world().SetGravity({0, 0});
    ke::GameObject* a = Box("A", {0, 0}, {1, 1});
    ke::GameObject* b = Box("B", {2, 0}, {1, 1});
    auto* hinge = b->AddComponent<ke::HingeJoint2D>();
    hinge->SetConnectedBody(a->GetComponent<ke::Rigidbody2D>());
    hinge->SetAnchor({-1, 0}); // (1, 0) in the world: between them
    EXPECT_EQ(hinge->connectedAnchor(), (Vec2{1, 0}));
    a->GetComponent<ke::Rigidbody2D>()->SetVelocity({0, 2});
    Steps(50);
    EXPECT_NEAR(Distance(Pos(a), Pos(b)), 2, 0.05f);
    EXPECT_GT(Pos(b).y, 0.2f); // dragged along

    // The connected body goes: the joint breaks and does not fall back to the world.
    h.scene().Destroy(a);
    h.RunFrames(2);
    EXPECT_FALSE(hinge->connected());
    Steps(5);
    EXPECT_FALSE(hinge->connected());
}

TEST_F(JointTest, HingeWaitsForItsBodyAndComesBackWithIt)
{
    ke::GameObject* go = h.scene().CreateObject("Late", nullptr, false);
    go->transform()->SetPosition({0, 5, 0});
    // The joint comes before the body in the component order.
    auto* hinge = go->AddComponent<ke::HingeJoint2D>();
    go->AddComponent<ke::Rigidbody2D>();
    go->AddComponent<ke::BoxCollider2D>();
    hinge->SetAnchor({0, 0.5f});
    go->SetActive(true);
    EXPECT_TRUE(hinge->connected());
    go->GetComponent<ke::Rigidbody2D>()->SetEnabled(false);
    EXPECT_FALSE(hinge->connected());
    go->GetComponent<ke::Rigidbody2D>()->SetEnabled(true);
    Steps(1);
    EXPECT_TRUE(hinge->connected());
    Steps(50);
    EXPECT_NEAR(go->transform()->TransformPoint({0, 0.5f, 0}).y, 5.5f, 0.02f);
}

TEST_F(JointTest, HingeWithoutBodyIsReported)
{
    ke::GameObject* go = Object("Lonely", {0, 0});
    go->AddComponent<ke::HingeJoint2D>();
    EXPECT_TRUE(h.log().Contains("needs a Rigidbody2D"));
}

} // namespace
} // namespace kt
