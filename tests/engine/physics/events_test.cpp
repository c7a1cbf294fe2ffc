// Collision events and their delivery: after the step, to both sides, to the collider's and the
// body's objects, and safely when handlers change the world.
#include "physics_fixture.h"

#include <box2d/box2d.h>

#include <thread>

namespace kt
{
namespace
{

using ke::Vec2;

class EventTest : public PhysicsTest
{
};

TEST_F(EventTest, DeliveredAfterTheStepWithTheWorldUnlocked)
{
    Ground();
    ke::GameObject* box = Box("Box", {0, 2}, {1, 1});
    auto* r = box->AddComponent<Recorder>();
    bool called = false;
    r->hook = [&](const std::string& kind, ke::Collider2D*)
    {
        if (kind != "CollisionEnter") return;
        called = true;
        EXPECT_FALSE(world().locked());
        EXPECT_FALSE(world().box2d().IsLocked());
        EXPECT_TRUE(h.time().inFixedStep);
        // The step's poses are already on the transforms.
        auto* rb = box->GetComponent<ke::Rigidbody2D>();
        EXPECT_FLOAT_EQ(Pos(box).y, rb->position().y);
        // World changes are fine here.
        box->AddComponent<ke::CircleCollider2D>()->SetRadius(0.2f);
        rb->SetBodyType(ke::RigidbodyType2D::Kinematic);
    };
    Steps(60);
    EXPECT_TRUE(called);
}

TEST_F(EventTest, BothSidesAndTheBodyObjectHearIt)
{
    ke::GameObject* ground = Ground();
    ke::GameObject* parent = Object("Parent", {0, 2});
    AddBody(parent, Body::Dynamic);
    ke::GameObject* child = Object("Child", {0, 0}, parent->transform());
    child->AddComponent<ke::BoxCollider2D>();
    auto* onGround = ground->AddComponent<Recorder>();
    auto* onBody = parent->AddComponent<Recorder>();
    auto* onCollider = child->AddComponent<Recorder>();
    Steps(60);
    EXPECT_EQ(onGround->Changes(), std::vector<std::string>{"CollisionEnter:Child"});
    EXPECT_EQ(onBody->Changes(), std::vector<std::string>{"CollisionEnter:Ground"});
    EXPECT_EQ(onCollider->Changes(), std::vector<std::string>{"CollisionEnter:Ground"});
    EXPECT_GT(onBody->Count("CollisionStay"), 10u);
}

TEST_F(EventTest, CollisionCarriesVelocityPointsAndNormalTowardsTheReceiver)
{
    ke::GameObject* ground = Ground();
    ke::GameObject* ball = Object("Ball", {0, 3});
    AddBody(ball, Body::Dynamic)->SetVelocity({0, -10});
    ball->AddComponent<ke::CircleCollider2D>()->SetRadius(0.5f);
    auto* rb = ball->AddComponent<Recorder>();
    auto* rg = ground->AddComponent<Recorder>();
    Steps(30);
    ASSERT_FALSE(rb->collisions.empty());
    const ke::Collision2D& c = rb->collisions[0];
    EXPECT_EQ(c.contactCount, 1);
    EXPECT_NEAR(c.normal().y, 1, 1e-4); // from the ground up into the ball
    EXPECT_NEAR(c.contacts[0].point.y, 0, 0.05);
    EXPECT_GT(c.relativeVelocity.y, 9); // the ground's velocity minus the falling ball's
    EXPECT_EQ(c.rigidbody, nullptr);    // the ground is static
    ASSERT_FALSE(rg->collisions.empty());
    EXPECT_NEAR(rg->collisions[0].normal().y, -1, 1e-4);
    EXPECT_NEAR(rg->collisions[0].relativeVelocity.y, -c.relativeVelocity.y, 1e-4);
    EXPECT_EQ(rg->collisions[0].rigidbody, ball->GetComponent<ke::Rigidbody2D>());
}

TEST_F(EventTest, SeveralShapesOfOneColliderMakeOneEnter)
{
    // A capsule is three shapes and a terrain chain many edges; the pair still enters once.
    ke::GameObject* ground = Object("Ground", {0, 0});
    ground->AddComponent<ke::Terrain>()->SetPoints({{-10, 0}, {-0.2f, 0}, {0, 0}, {0.2f, 0}, {10, 0}});
    ke::GameObject* hero = Object("Hero", {0, 1});
    AddBody(hero, Body::Dynamic)->SetFreezeRotation(true);
    hero->AddComponent<ke::CapsuleCollider2D>()->SetSize({1.0f, 1.5f});
    auto* r = hero->AddComponent<Recorder>();
    Steps(60);
    EXPECT_EQ(r->Changes(), std::vector<std::string>{"CollisionEnter:Ground"});
}

TEST_F(EventTest, HandlerDestroyingBothObjectsEndsEverythingQuietly)
{
    ke::GameObject* ground = Ground();
    ke::GameObject* box = Box("Box", {0, 4}, {1, 1});
    ke::GameObject* watcher = Box("Watcher", {0, 0.2f}, {3, 3}, Body::Kinematic, true);
    auto* rg = ground->AddComponent<Recorder>();
    auto* rb = box->AddComponent<Recorder>();
    auto* rw = watcher->AddComponent<Recorder>();
    auto groundLog = rg->mirror = std::make_shared<std::vector<std::string>>();
    auto boxLog = rb->mirror = std::make_shared<std::vector<std::string>>();
    rg->hook = [&](const std::string& kind, ke::Collider2D*)
    {
        if (kind != "CollisionEnter") return;
        h.scene().Destroy(box);
        h.scene().Destroy(ground);
    };
    Steps(60);
    h.RunFrames(3);
    // The ground hears the enter first; the box's half of the same event is dropped.
    EXPECT_EQ(Changes(*groundLog), (std::vector<std::string>{"TriggerEnter:Watcher", "CollisionEnter:Box"}));
    EXPECT_EQ(Changes(*boxLog), std::vector<std::string>{"TriggerEnter:Watcher"});
    // The survivor hears both go (their colliders are gone by then).
    EXPECT_EQ(rw->Changes(), (std::vector<std::string>{"TriggerEnter:Ground", "TriggerEnter:Box",
                                                       "TriggerExit:null", "TriggerExit:null"}));
    EXPECT_EQ(world().box2d().GetBodyCount(), 2); // the watcher's and the world's ground body
}

TEST_F(EventTest, DeactivatedSideHearsNothingTheOtherGetsExit)
{
    ke::GameObject* ground = Ground();
    ke::GameObject* box = Box("Box", {0, 0.5f}, {1, 1});
    auto* rb = box->AddComponent<Recorder>();
    auto* rg = ground->AddComponent<Recorder>();
    Steps(5);
    box->SetActive(false);
    Steps(2);
    EXPECT_EQ(rg->Changes(), (std::vector<std::string>{"CollisionEnter:Box", "CollisionExit:Box"}));
    EXPECT_EQ(rb->Changes(), std::vector<std::string>{"CollisionEnter:Ground"});
    box->SetActive(true);
    Steps(3);
    EXPECT_EQ(rg->Changes().back(), "CollisionEnter:Box");
}

TEST_F(EventTest, HandlersMayReshapeTheWorldDuringDelivery)
{
    Ground();
    std::vector<ke::GameObject*> boxes;
    // Box 4 lands last: it takes the ground away.
    for (int i = 0; i < 6; ++i)
        boxes.push_back(Box("Box" + std::to_string(i), {-5.0f + 2 * i, i == 4 ? 3.0f : 1.0f}, {1, 1}));
    int calls = 0;
    for (size_t i = 0; i < boxes.size(); ++i)
    {
        auto* r = boxes[i]->AddComponent<Recorder>();
        r->hook = [&, i](const std::string& kind, ke::Collider2D* other)
        {
            if (kind != "CollisionEnter" || !other) return;
            ++calls;
            ke::GameObject* go = boxes[i];
            switch (i % 6)
            {
            case 0:
                h.scene().Destroy(go);
                break;
            case 1:
                go->GetComponent<ke::Rigidbody2D>()->SetBodyType(ke::RigidbodyType2D::Static);
                break;
            case 2:
                go->GetComponent<ke::BoxCollider2D>()->SetTrigger(true);
                break;
            case 3:
                go->AddComponent<ke::HingeJoint2D>();
                break;
            case 4:
                h.scene().DestroyImmediate(other->gameObject());
                break; // the ground
            default:
                go->SetActive(false);
                break;
            }
        };
    }
    Steps(120);
    EXPECT_EQ(calls, 6);
    EXPECT_EQ(h.scene().Find("Ground"), nullptr);
}

TEST_F(EventTest, WorldMadeInsideAFixedStepHookSteps)
{
    // The first collider may appear while fixed-step hooks run: the world then adds its own hook to
    // the running list, and the running hook must survive that (and removing itself).
    ke::GameObject* box = nullptr;
    int token = 0;
    std::string seen;
    token = h.game().AddHook(ke::Phase::FixedStep,
                             [&, tag = std::string(64, 'x')]
                             {
                                 box = Box("Box", {0, 0}, {1, 1});
                                 h.game().RemoveHook(token);
                                 seen = tag; // the hook's own state is still there
                             });
    h.RunFrames(30);
    EXPECT_EQ(seen, std::string(64, 'x'));
    ASSERT_NE(box, nullptr);
    EXPECT_LT(Pos(box).y, -0.5f);
    EXPECT_EQ(h.scene().FindObjectsOfType<ke::BoxCollider2D>().size(), 1u);
}

} // namespace
} // namespace kt

namespace kt
{
namespace
{

class LateEventTest : public PhysicsTest
{
};

TEST_F(LateEventTest, HandlerAddedWhileTouchingGetsStaysAndExit)
{
    ke::GameObject* ground = Ground();
    ke::GameObject* box = Box("Box", {0, 0.5f}, {1, 1});
    Steps(5); // touching, but nobody listens
    auto* r = box->AddComponent<Recorder>();
    Steps(2);
    EXPECT_EQ(r->Count("CollisionStay"), 2u);
    ASSERT_FALSE(r->collisions.empty());
    EXPECT_EQ(r->collisions[0].collider, ground->GetComponent<ke::Collider2D>());
    box->transform()->SetPosition({0, 5, 0});
    Steps(1);
    EXPECT_EQ(r->Changes(), std::vector<std::string>{"CollisionExit:Ground"});
}

TEST_F(LateEventTest, GameInstancesOnThreadsHaveTheirOwnWorlds)
{
    // Each thread runs its own game; nothing is shared between their worlds.
    auto run = [](float gravity, float* out)
    {
        Harness local;
        local.game().Service<ke::PhysicsWorld>().SetGravity({0, gravity});
        ke::GameObject* go = local.scene().CreateObject("Box");
        go->AddComponent<ke::Rigidbody2D>();
        go->AddComponent<ke::BoxCollider2D>();
        local.RunSeconds(1);
        *out = go->transform()->position().y;
    };
    float a = 0, b = 0;
    std::thread ta(run, -10.0f, &a), tb(run, -1.0f, &b);
    ta.join();
    tb.join();
    EXPECT_LT(a, -4);
    EXPECT_GT(b, -1);
    EXPECT_LT(b, -0.3f);
}

} // namespace
} // namespace kt
