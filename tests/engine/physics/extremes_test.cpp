// Values no level holds, reaching the physics at run time: far positions, huge or broken sizes and
// speeds. Box2D asserts on some of them; none may reach it.
#include <box2d/box2d.h>

#include <cmath>

#include "physics_fixture.h"

namespace kt
{
namespace
{

using ke::Vec2;

class ExtremesTest : public PhysicsTest
{
protected:
    void SetUp() override { ke::RegisterPhysicsTypes(); } // messages name the registered types
    size_t Errors()
    {
        size_t n = 0;
        for (const ke::LogRecord& r : h.log().records()) n += r.level == ke::LogLevel::Error;
        return n;
    }
};

// A ray whose end rounds to its start finds nothing; one that can be told from its start still hits.
TEST_F(ExtremesTest, FarRaysHitOnlyWhatTheyCanReach)
{
    struct Case
    {
        Vec2 at;
        float distance;
    };
    const Case cases[] = {
        {{1e30f, 0}, 1},   {{-3e38f, 5}, 0.5f}, {{0, 1e20f}, 100}, {{1e10f, -1e10f}, 10},
        {{1e7f, 0}, 0.4f}, {{1e7f, 0}, 3},      {{1000, 0}, 3},    {{3e38f, 0}, 1e6f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.at.x << ", " << c.at.y << " over " << c.distance);
        ke::GameObject* hero = Box("Hero", c.at, {1, 1}, Body::Kinematic);
        Box("Wall", c.at + Vec2{2, 0}, {1, 1}, Body::None);
        Steps(1);
        const Vec2 start = Pos(hero);
        const Vec2 end = start + Vec2{1, 0} * c.distance;
        const bool moves = std::isfinite(end.x) && end.x != start.x;
        // From inside the hero's own box a ray meets the wall only; Box2D skips the box it starts in.
        ke::RaycastHit2D hit = world().Raycast(start, {1, 0}, c.distance);
        const bool reaches = moves && end.x >= start.x + 1.5f;
        EXPECT_EQ(bool(hit), reaches);
        EXPECT_EQ(world().RaycastAll(start, {1, 0}, c.distance).size(), reaches ? 1u : 0u);
        h.scene().Destroy(hero);
        h.scene().Destroy(h.scene().Find("Wall"));
        h.RunFrames(1);
    }
}

// Free fall, as Box2D's integrator takes it step by step: v += g·h, then y += v·h.
float FreeFallY(float y0, int steps)
{
    const float g = -9.81f, dt = 0.02f;
    float v = 0, y = y0;
    for (int i = 0; i < steps; ++i)
    {
        v += dt * g;
        y += dt * v;
    }
    return y;
}

// Shapes far from their body lose their inertia to rounding (Box2D asserts there when it works it out).
// Within the limit the body keeps its shapes and falls as any body does; beyond it they are left out.
TEST_F(ExtremesTest, ShapesFarFromTheirBodyDoNotBreakItsMass)
{
    struct Case
    {
        float offset; // of a small child collider from its body
        bool kept;
    };
    const Case cases[] = {{10, true},    {3000, true},    {1e4f, true},
                          {99999, true}, {1.5e5f, false}, {1e30f, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.offset);
        h.log().Clear();
        ke::GameObject* body = Box("Body", {0, 50}, {0.1f, 0.1f});
        ke::GameObject* arm = Object("Arm", {c.offset, 0}, body->transform());
        auto* box = arm->AddComponent<ke::BoxCollider2D>();
        box->SetSize({0.1f, 0.1f});
        Steps(30);
        EXPECT_EQ(box->inWorld(), c.kept);
        EXPECT_EQ(Errors(), c.kept ? 0u : 1u);
        EXPECT_NEAR(Pos(body).y, FreeFallY(50, 30), 1e-3f);
        h.scene().Destroy(body);
        h.RunFrames(1);
    }
}

TEST_F(ExtremesTest, HugeShapesAndScalesAreLeftOutWithOneError)
{
    const struct
    {
        const char* name;
        std::function<void(ke::GameObject*)> make;
        bool kept;
    } cases[] = {
        {"box at the limit",
         [](ke::GameObject* go) {
             go->GetComponent<ke::BoxCollider2D>()->SetSize({2e5f, 1});
         },
         true},
        {"scaled far beyond",
         [](ke::GameObject* go) {
             go->transform()->SetLocalScale({1e30f, 1e30f, 1});
         },
         false},
        {"scaled past the limit",
         [](ke::GameObject* go) {
             go->transform()->SetLocalScale({3e5f, 1, 1});
         },
         false},
        {"circle of any radius",
         [](ke::GameObject* go)
         {
             go->GetComponent<ke::BoxCollider2D>()->SetEnabled(false);
             go->AddComponent<ke::CircleCollider2D>()->SetRadius(1e30f);
         },
         true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        h.log().Clear();
        ke::GameObject* go = Box("Big", {0, 0}, {1, 1});
        Box("Other", {0, 3}, {1, 1});
        c.make(go);
        Steps(20);
        const ke::Collider2D* shape = go->GetComponent<ke::CircleCollider2D>();
        if (!shape) shape = go->GetComponent<ke::BoxCollider2D>();
        EXPECT_EQ(shape->inWorld(), c.kept);
        EXPECT_EQ(Errors(), 1u) << "clamped to the limit, or left out: said once";
        h.scene().Destroy(go);
        h.scene().Destroy(h.scene().Find("Other"));
        h.RunFrames(1);
    }
}

// What game code sets at run time: a value that is not a number is refused, one beyond the limit is
// clamped to it; the first of either is logged, later ones of the same component are not.
TEST_F(ExtremesTest, RunTimeValuesAreRefusedOrClampedAndLoggedOnce)
{
    const float nan = std::nanf(""), inf = INFINITY;
    ke::GameObject* go = Box("Hero", {0, 0}, {1, 1});
    auto* rb = go->GetComponent<ke::Rigidbody2D>();
    auto* box = go->GetComponent<ke::BoxCollider2D>();
    rb->SetGravityScale(0);
    Steps(1);

    struct Case
    {
        const char* name;
        std::function<void()> set;
        std::function<bool()> holds;
    };
    const Case cases[] = {
        {"velocity not a number",
         [&] {
             rb->SetVelocity({nan, 1});
         },
         [&] {
             return rb->velocity() == Vec2{0, 0};
         }},
        {"velocity too fast",
         [&] {
             rb->SetVelocity({1e30f, -inf});
         },
         [&] {
             return rb->velocity() == Vec2{0, 0};
         }},
        {"velocity clamped",
         [&] {
             rb->SetVelocity({1e30f, -2e5f});
         },
         [&] {
             return rb->velocity() == Vec2{1e5f, -1e5f};
         }},
        {"angular velocity", [&] { rb->SetAngularVelocity(inf); },
         [&] { return rb->angularVelocity() == 0; }},
        {"angular velocity clamped", [&] { rb->SetAngularVelocity(-1e9f); },
         [&] { return std::fabs(rb->angularVelocity() + 1e5f) < 1; }},
        {"force",
         [&] {
             rb->AddForce({nan, 0}, ke::ForceMode2D::Impulse);
         },
         [&] { return true; }},
        {"torque", [&] { rb->AddTorque(inf); }, [&] { return true; }},
        {"move target",
         [&] {
             rb->MovePosition({0, nan});
         },
         [&] { return true; }},
        {"size",
         [&] {
             box->SetSize({nan, 1});
         },
         [&] {
             return box->size() == Vec2{1, 1};
         }},
        {"size clamped",
         [&] {
             box->SetSize({1e30f, 1});
         },
         [&] {
             return box->size() == Vec2{1e5f, 1};
         }},
        {"offset",
         [&] {
             box->SetOffset({inf, 0});
         },
         [&] {
             return box->offset() == Vec2{0, 0};
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        c.set();
        EXPECT_TRUE(c.holds());
        rb->SetVelocity({0, 0});
        rb->SetAngularVelocity(0);
    }
    // One error from the body, one from the collider, however many values they were given.
    EXPECT_EQ(Errors(), 2u);
    EXPECT_TRUE(h.log().Contains("Rigidbody2D on 'Hero': velocity (nan, 1) is not a number; refused"));
    EXPECT_TRUE(h.log().Contains("BoxCollider2D on 'Hero': size (nan, 1) is not a number; refused"));
    Steps(20);
    EXPECT_TRUE(std::isfinite(Pos(go).x) && std::isfinite(Pos(go).y));
}

TEST_F(ExtremesTest, AHingeRefusesWhatItCannotDrive)
{
    ke::GameObject* go = Box("Wheel", {0, 0}, {1, 1});
    auto* hinge = go->AddComponent<ke::HingeJoint2D>();
    hinge->SetUseMotor(true);
    hinge->SetMaxMotorTorque(10);
    hinge->SetMotorSpeed(90);
    hinge->SetMotorSpeed(std::nanf(""));
    hinge->SetAnchor({INFINITY, 0});
    hinge->SetMaxMotorTorque(INFINITY);
    EXPECT_EQ(hinge->motorSpeed(), 90);
    EXPECT_EQ(hinge->anchor(), (Vec2{0, 0}));
    EXPECT_EQ(Errors(), 1u);
    hinge->SetMotorSpeed(1e9f);
    EXPECT_EQ(hinge->motorSpeed(), 1e5f);
    Steps(10);
    EXPECT_TRUE(std::isfinite(go->GetComponent<ke::Rigidbody2D>()->rotation()));
}

} // namespace
} // namespace kt
