// Rigid bodies: type switches, velocities, forces, kinematic moves, transform sync both ways, and
// which body a collider joins.
#include "physics_fixture.h"

#include <box2d/box2d.h>

namespace kt
{
namespace
{

using ke::Vec2;

class BodyTest : public PhysicsTest
{
};

TEST_F(BodyTest, GravityIsReadableAndSettable)
{
    EXPECT_EQ(world().gravity(), (Vec2{0, -9.81f}));
    // Without gravity nothing moves the box, so after 20 steps its position must still be exactly
    // zero.
    world().SetGravity({0, 0});
    ke::GameObject* box = Box("Box", {0, 0}, {1, 1});
    Steps(20);
    EXPECT_EQ(Pos(box), (Vec2{0, 0}));
    world().SetGravity({2, 0});
    Steps(50); // one second
    // An acceleration of 2 for one second gives a speed of 2.
    EXPECT_NEAR(box->GetComponent<ke::Rigidbody2D>()->velocity().x, 2, 1e-3);
}

TEST_F(BodyTest, TypeSwitchKeepsVelocity)
{
    world().SetGravity({0, -10});
    ke::GameObject* go = Box("Box", {0, 10}, {1, 1});
    auto* rb = go->GetComponent<ke::Rigidbody2D>();
    rb->SetVelocity({3, 0});
    Steps(10);
    // Ten steps are 0.2 s, so gravity of -10 has added -2 and v is about (3, -2).
    const Vec2 v = rb->velocity();
    EXPECT_NEAR(v.y, -2, 1e-3);

    rb->SetBodyType(ke::RigidbodyType2D::Kinematic);
    EXPECT_EQ(rb->velocity(), v);
    const Vec2 p = Pos(go);
    Steps(10); // no gravity on a kinematic body: straight on at the same speed
    EXPECT_EQ(rb->velocity(), v);
    // Over 0.2 s the body goes about 0.6 to the right and 0.4 down.
    EXPECT_NEAR(Pos(go).x, p.x + v.x * 0.2f, 1e-3);
    EXPECT_NEAR(Pos(go).y, p.y + v.y * 0.2f, 1e-3);

    rb->SetBodyType(ke::RigidbodyType2D::Dynamic);
    EXPECT_EQ(rb->velocity(), v);
    // Box2D gives a kinematic body no mass, so the mass of 1 has to be back once the body is
    // dynamic again.
    EXPECT_FLOAT_EQ(rb->mass(), 1);
    Steps(1);
    // Gravity acts again: one step adds -10 * 0.02 = -0.2, from -2 to about -2.2.
    EXPECT_NEAR(rb->velocity().y, v.y - 0.2f, 1e-3);
}

TEST_F(BodyTest, ForceActsForOneStepImpulseAtOnce)
{
    world().SetGravity({0, 0});
    // The boxes are five units apart, so no contact disturbs either speed.
    auto* a = Box("A", {0, 0}, {1, 1})->GetComponent<ke::Rigidbody2D>();
    auto* b = Box("B", {0, 5}, {1, 1})->GetComponent<ke::Rigidbody2D>();
    a->SetMass(2);
    b->SetMass(2);
    a->AddForce({100, 0});
    b->AddForce({100, 0}, ke::ForceMode2D::Impulse);
    EXPECT_NEAR(b->velocity().x, 50, 1e-4); // impulse / mass, at once
    Steps(3);
    // 100 / 2 * 0.02 = 1. Had the force stayed on for all three steps, the speed would be 3.
    EXPECT_NEAR(a->velocity().x, 100 / 2.0f * 0.02f, 1e-4); // force / mass over one step, then no more
    EXPECT_NEAR(b->velocity().x, 50, 1e-4);
}

TEST_F(BodyTest, SettingsReachTheBody)
{
    world().SetGravity({0, -10});
    ke::GameObject* go = Box("Box", {0, 0}, {1, 1});
    auto* rb = go->GetComponent<ke::Rigidbody2D>();
    rb->SetGravityScale(0.5f);
    rb->SetLinearDrag(0);
    Steps(50);
    // Half of the gravity of -10 for one second gives -5.
    EXPECT_NEAR(rb->velocity().y, -5, 1e-3);
    // Gravity is switched off so that drag alone changes the speed in the next second.
    rb->SetGravityScale(0);
    rb->SetLinearDrag(1);
    Steps(50);
    // Box2D divides the speed by 1 + drag * step in each step, here 1.02. After 50 steps about
    // 0.37 of it is left, so -5 becomes roughly -1.86.
    EXPECT_NEAR(rb->velocity().y, -5 * std::pow(1 / 1.02f, 50), 1e-3);
    rb->SetAngularVelocity(90);
    rb->SetAngularDrag(0);
    Steps(50);
    // 90 degrees per second for one second, with no angular drag to slow it. The transform must
    // show the same angle.
    EXPECT_NEAR(rb->rotation(), 90, 0.5);
    EXPECT_NEAR(go->transform()->eulerAngles().z, 90, 0.5);
    rb->SetFreezeRotation(true);
    rb->SetAngularVelocity(0);
    // An impulse would change the spin at once, so the zero can be checked without a step.
    rb->AddTorque(100, ke::ForceMode2D::Impulse);
    EXPECT_EQ(rb->angularVelocity(), 0);
    rb->SetCollisionDetection(ke::CollisionDetectionMode2D::Continuous);
    EXPECT_TRUE(rb->body()->IsBullet());
}

TEST_F(BodyTest, UnsimulatedBodyLeavesContactsAndQueries)
{
    Ground();
    ke::GameObject* box = Box("Box", {0, 0.5f}, {1, 1});
    auto* r = box->AddComponent<Recorder>();
    Steps(5);
    // Called between steps: the query on the next line must miss the box straight away, while the
    // exit event is looked for after more steps.
    box->GetComponent<ke::Rigidbody2D>()->SetSimulated(false);
    EXPECT_EQ(world().OverlapPoint({0, 0.5f}), nullptr);
    Steps(5);
    // Changes() leaves out the stay events. The exit comes although neither object moved or was
    // destroyed.
    EXPECT_EQ(r->Changes(), (std::vector<std::string>{"CollisionEnter:Ground", "CollisionExit:Ground"}));
    EXPECT_NEAR(Pos(box).y, 0.5f, 0.02f); // held where it was
}

TEST_F(BodyTest, TransformWritesTeleportBodiesAndMovingBodiesWriteBack)
{
    world().SetGravity({0, 0});
    ke::GameObject* go = Box("Box", {0, 0}, {1, 1});
    auto* rb = go->GetComponent<ke::Rigidbody2D>();
    rb->SetVelocity({1, 0});
    Steps(50);
    EXPECT_NEAR(Pos(go).x, 1, 1e-3);
    // Written to the transform and not to the body; the next step must take it over before it
    // moves the body.
    go->transform()->SetPosition({10, 5, 3});
    go->transform()->SetEulerAngles({0, 0, 45});
    Steps(1);
    // The step starts from the written 10 and adds 1 * 0.02. Had the body's old place won, x would
    // be about 1.02.
    EXPECT_NEAR(rb->position().x, 10.02f, 1e-4);
    EXPECT_NEAR(rb->rotation(), 45, 1e-3);
    EXPECT_EQ(rb->velocity(), (Vec2{1, 0}));           // a teleport keeps the velocity
    EXPECT_FLOAT_EQ(go->transform()->position().z, 3); // depth is the game's
    // The body's collider followed: a query finds it at the new place.
    EXPECT_EQ(world().OverlapPoint({10.02f, 5}), go->GetComponent<ke::Collider2D>());
}

TEST_F(BodyTest, StaticColliderFollowsItsTransform)
{
    // Body::None gives a collider without a Rigidbody2D, so there is no component to tell that the
    // wall moves; its transform is the only source.
    ke::GameObject* wall = Box("Wall", {0, 0}, {1, 1}, Body::None);
    ke::GameObject* watcher = Box("Watcher", {5, 0}, {1, 1}, Body::Kinematic, true);
    auto* r = watcher->AddComponent<Recorder>();
    Steps(2);
    EXPECT_TRUE(r->events.empty());
    wall->transform()->SetPosition({5, 0, 0}); // moved by game code, as a tween would
    Steps(1);
    EXPECT_EQ(r->Changes(), std::vector<std::string>{"TriggerEnter:Wall"});
    // The point lies inside the watcher too, which now shares the wall's place; the query is
    // expected to return the wall and not the trigger.
    EXPECT_EQ(world().OverlapPoint({5.4f, 0}), wall->GetComponent<ke::Collider2D>());
}

TEST_F(BodyTest, KinematicMovePositionArrivesExactlyAndKeepsVelocity)
{
    ke::GameObject* go = Box("Platform", {0, 0}, {2, 0.2f}, Body::Kinematic);
    auto* rb = go->GetComponent<ke::Rigidbody2D>();
    rb->SetVelocity({0, 0});
    Vec2 target{0, 0};
    for (int i = 0; i < 10; ++i)
    {
        // The odd step sizes are not exact in binary. The comparisons below are still for
        // equality, so the body must end on the very target it was given, with no rounding left
        // from the move.
        target += Vec2{0.037f, 0.011f};
        rb->MovePosition(target);
        Steps(1);
        EXPECT_EQ(rb->position(), target);
        EXPECT_EQ(Pos(go), target);
        // Whatever speed carries the body to its target must not remain as its velocity, or it
        // would drift on after the last move.
        EXPECT_EQ(rb->velocity(), (Vec2{0, 0}));
    }
    rb->MoveRotation(30);
    Steps(1);
    // Compared with a tolerance, unlike the position.
    EXPECT_NEAR(rb->rotation(), 30, 1e-4);
}

TEST_F(BodyTest, KinematicMovePositionCarriesABodyOnIt)
{
    ke::GameObject* platform = Box("Platform", {0, 0}, {4, 0.2f}, Body::Kinematic);
    ke::GameObject* crate = Box("Crate", {0, 0.6f}, {0.5f, 0.5f});
    auto* rb = platform->GetComponent<ke::Rigidbody2D>();
    // Gives the crate time to drop 0.25 and settle on the platform: the top at 0.1 plus half its
    // height puts its centre at 0.35.
    Steps(20);
    for (int i = 1; i <= 50; ++i)
    {
        // 0.02 per step is one unit per second. The platform ends at y 1, which should put the
        // crate near 1.35, just above the limit checked below.
        rb->MovePosition({0, 0.02f * i});
        Steps(1);
    }
    EXPECT_GT(Pos(crate).y, 1.3f); // lifted by one unit with the platform
}

TEST_F(BodyTest, ColliderOnAChildJoinsTheParentsBody)
{
    world().SetGravity({0, 0});
    ke::GameObject* parent = Object("Parent", {0, 0});
    ke::GameObject* child = Object("Child", {2, 0}, parent->transform());
    auto* box = child->AddComponent<ke::BoxCollider2D>(); // before the body exists
    EXPECT_EQ(box->attachedRigidbody(), nullptr);
    auto* rb = AddBody(parent, Body::Dynamic);
    // A new body must also take in colliders that already exist below it, at once and without a
    // step.
    EXPECT_EQ(box->attachedRigidbody(), rb);
    EXPECT_EQ(box->body(), rb->body());
    ke::GameObject* grandchild = Object("Grandchild", {0, 1}, child->transform());
    auto* circle = grandchild->AddComponent<ke::CircleCollider2D>();
    // The grandchild's collider looks past Child, which has no body, up to Parent.
    EXPECT_EQ(circle->attachedRigidbody(), rb);
    // The centre of mass sits between the two shapes, right of the parent.
    EXPECT_GT(rb->worldCenterOfMass().x, 1.5f);

    rb->SetVelocity({1, 0});
    Steps(50);
    // Child started at x 2 and its body moved one unit. Both shapes must go along, with the circle
    // still one above the box.
    EXPECT_NEAR(Pos(child).x, 3, 1e-3);
    EXPECT_EQ(world().OverlapPoint({3, 0}), box);
    EXPECT_EQ(world().OverlapPoint({3, 1}), circle);

    // A collider moved out from under the body becomes static; moved back, it joins again.
    child->transform()->SetParent(nullptr);
    // The new parent is taken into account in a step, so each SetParent is followed by one before
    // the check.
    Steps(1);
    EXPECT_EQ(box->attachedRigidbody(), nullptr);
    EXPECT_EQ(box->body()->GetType(), b2_staticBody);
    child->transform()->SetParent(parent->transform());
    Steps(1);
    EXPECT_EQ(box->attachedRigidbody(), rb);
}

TEST_F(BodyTest, RemovingTheBodyLeavesItsCollidersStatic)
{
    ke::GameObject* go = Box("Box", {0, 3}, {1, 1});
    auto* box = go->GetComponent<ke::BoxCollider2D>();
    // Only the Rigidbody2D is destroyed; the object and its collider live on. The steps and frames
    // that follow let the removal finish.
    h.scene().Destroy(go->GetComponent<ke::Rigidbody2D>());
    Steps(20);
    h.RunFrames(2);
    EXPECT_EQ(box->attachedRigidbody(), nullptr);
    // The collider must be moved to a static Box2D body and not lose its shape along with the old
    // one.
    ASSERT_NE(box->body(), nullptr);
    EXPECT_EQ(box->body()->GetType(), b2_staticBody);
    // Read only now, because the box may have fallen before the removal took effect. From here
    // gravity must not move it at all, hence the exact comparison.
    const float y = Pos(go).y;
    Steps(20);
    EXPECT_EQ(Pos(go).y, y);
}

TEST_F(BodyTest, InactiveBodyKeepsItsSettings)
{
    // The last argument creates the object inactive, so there is no Box2D body yet and the
    // component has to hold the settings itself.
    ke::GameObject* go = h.scene().CreateObject("Late", nullptr, false);
    auto* rb = go->AddComponent<ke::Rigidbody2D>();
    go->AddComponent<ke::CircleCollider2D>();
    rb->SetVelocity({2, 3});
    rb->SetBodyType(ke::RigidbodyType2D::Kinematic);
    EXPECT_EQ(rb->body(), nullptr);
    go->SetActive(true);
    // Activation alone creates the body, with no step in between, and applies the stored type and
    // velocity to it.
    ASSERT_NE(rb->body(), nullptr);
    EXPECT_EQ(rb->body()->GetType(), b2_kinematicBody);
    EXPECT_EQ(rb->velocity(), (Vec2{2, 3}));
}

// However a collider leaves a moving body, the body's later steps and write-backs leave it alone, and
// a body it joins carries it.
enum class Leave
{
    // The object goes, and its collider with it.
    Destroy,
    // Only the collider is switched off; its object stays active.
    Disable,
    // The object is switched off, and the collider through it.
    Deactivate,
    // The object is moved under B, so the collider changes from one body to another.
    ToOtherBody,
    // The collider stays and its body goes.
    BodyDestroyed,
};

class LeaveTest : public PhysicsTest, public ::testing::WithParamInterface<Leave>
{
};

TEST_P(LeaveTest, TheBodysStepsNoticeAColliderLeavingIt)
{
    const Leave how = GetParam();
    world().SetGravity({0, 0});
    ke::GameObject* a = Object("A", {0, 0});
    auto* ra = AddBody(a, Body::Dynamic);
    ke::GameObject* shape = Object("Shape", {0, 2}, a->transform());
    auto* box = shape->AddComponent<ke::BoxCollider2D>();
    // Gives A a shape of its own, so it still has one after the box has left.
    a->AddComponent<ke::CircleCollider2D>()->SetRadius(0.5f);
    ke::GameObject* b = Object("B", {10, 0});
    auto* rb = AddBody(b, Body::Kinematic);
    ra->SetVelocity({1, 0});
    Steps(5);
    // A must really be carrying the box, or leaving would prove nothing.
    ASSERT_EQ(box->attachedRigidbody(), ra);
    switch (how)
    {
    case Leave::Destroy:
        h.scene().Destroy(shape);
        break;
    case Leave::Disable:
        box->SetEnabled(false);
        break;
    case Leave::Deactivate:
        shape->SetActive(false);
        break;
    case Leave::ToOtherBody:
        // With false the local position (0, 2) is kept, which puts the shape at (10, 2) in the
        // world, two above B.
        shape->transform()->SetParent(b->transform(), false);
        break;
    case Leave::BodyDestroyed:
        // Removes the body component only; object A and its child Shape remain.
        h.scene().Destroy(ra);
        break;
    }
    rb->SetVelocity({0, 1});
    Steps(20);
    if (how == Leave::ToOtherBody)
    {
        EXPECT_EQ(box->attachedRigidbody(), rb);
        // B rose 0.4 in 20 steps; the box sits 2 above it and goes with it.
        EXPECT_EQ(world().OverlapPoint({10, 2.4f}), box);
        // A stood at x 0.1 when the box left and is at 0.5 now. A box of width one left behind, or
        // still carried by A, would cover this point.
        EXPECT_EQ(world().OverlapPoint({0.1f, 2}), nullptr);
    }
    if (how == Leave::BodyDestroyed)
    {
        EXPECT_EQ(box->attachedRigidbody(), nullptr);
        // With no body to move it, the box must be found where its transform stands.
        EXPECT_EQ(world().OverlapPoint(Pos(shape)), box);
    }
    else
        EXPECT_NEAR(Pos(a).x, 0.5f, 1e-4f); // 25 steps at 1 unit/s
}

std::string LeaveName(const ::testing::TestParamInfo<Leave>& param)
{
    // Indexed by the enum's value, so the order must match Leave. A new way needs an entry here
    // and in the Values list below, or it is read past the end or never run.
    const char* names[] = {"Destroy", "Disable", "Deactivate", "ToOtherBody", "BodyDestroyed"};
    // The result becomes part of the test's name, where GoogleTest accepts only letters, digits
    // and underscores and wants each name once.
    return names[int(param.param)];
}

INSTANTIATE_TEST_SUITE_P(Ways, LeaveTest,
                         ::testing::Values(Leave::Destroy, Leave::Disable, Leave::Deactivate,
                                           Leave::ToOtherBody, Leave::BodyDestroyed),
                         LeaveName);

} // namespace
} // namespace kt
