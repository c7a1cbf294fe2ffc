// Collider shapes: world scale (mirrored too), offsets, in-place resizing, enable and disable,
// polygons, edges and terrain.
#include "physics_fixture.h"

#include <box2d/box2d.h>

namespace kt
{
namespace
{

using ke::Vec2;

class ColliderTest : public PhysicsTest
{
};

TEST_F(ColliderTest, MirroredBoxFollowsScaleAndOffset)
{
    ke::GameObject* go = Object("Box", {1, 1});
    go->transform()->SetLocalScale({-2, 1, 1});
    auto* box = go->AddComponent<ke::BoxCollider2D>();
    box->SetSize({1, 0.5f});
    box->SetOffset({1, 0}); // local +x is world -x under the mirror
    // Offset and size both go through the scale: the centre is 1 + (-2 * 1) = -1 and the width
    // |-2| * 1 = 2, so the box spans x -2 to 0 and y 0.75 to 1.25.
    ke::Bounds2D b = box->bounds();
    EXPECT_NEAR(b.center().x, -1, 1e-4);
    EXPECT_NEAR(b.size().x, 2, 0.03); // Box2D's polygon skin adds a hair
    EXPECT_NEAR(b.size().y, 0.5f, 0.03);
    EXPECT_TRUE(box->OverlapPoint({-1.9f, 1.2f}));
    // This point would be inside if the mirror were ignored: the box would then be centred on x =
    // 3 and reach from 2 to 4.
    EXPECT_FALSE(box->OverlapPoint({2.5f, 1}));
    // A dynamic mirrored box has a valid mass and rests on the ground.
    Ground({0, -0.5f});
    AddBody(go, Body::Dynamic);
    Steps(100);
    EXPECT_NEAR(box->bounds().min.y, 0, 0.03);
    EXPECT_NEAR(go->GetComponent<ke::Rigidbody2D>()->body()->GetMass(), 1, 1e-5);
}

TEST_F(ColliderTest, MirroredConcavePolygonKeepsItsShape)
{
    // An L: the notch is the upper right quarter of the 2x2 square.
    const std::vector<Vec2> L = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
    struct Case
    {
        ke::Vec3 scale;
        Vec2 inArm, inNotch;
    };
    // Each pair is the local (1.5, 0.5) and (1.5, 1.5) times the scale, so -2 gives x = -3. One
    // negative axis turns the counter-clockwise L clockwise; the first case is the unmirrored
    // reference.
    const Case cases[] = {
        {{1, 1, 1}, {1.5f, 0.5f}, {1.5f, 1.5f}},
        {{-1, 1, 1}, {-1.5f, 0.5f}, {-1.5f, 1.5f}},
        {{1, -1, 1}, {1.5f, -0.5f}, {1.5f, -1.5f}},
        {{-2, 1, 1}, {-3, 0.5f}, {-3, 1.5f}},
    };
    for (const Case& c : cases)
    {
        ke::GameObject* go = Object("Poly", {0, 0});
        go->transform()->SetLocalScale(c.scale);
        auto* poly = go->AddComponent<ke::PolygonCollider2D>();
        poly->SetPoints(L);
        // A b2PolygonShape has to be convex, so a concave outline needs several; how many depends
        // on the split, hence a lower bound.
        EXPECT_GE(poly->fixtures().size(), 2u); // split into convex pieces
        EXPECT_TRUE(poly->OverlapPoint(c.inArm)) << c.scale.x << "," << c.scale.y;
        EXPECT_FALSE(poly->OverlapPoint(c.inNotch)) << c.scale.x << "," << c.scale.y;
        // Box2D's own check: every piece has counter-clockwise (outward) normals.
        for (b2Fixture* f : poly->fixtures())
        {
            auto* s = static_cast<b2PolygonShape*>(f->GetShape());
            // The cross product of two consecutive edges is positive for a left turn, so a
            // counter-clockwise convex piece passes at each corner. The modulo wraps the last
            // edges round to the first vertex.
            for (int i = 0; i < s->m_count; ++i)
                EXPECT_GT(b2Cross(s->m_vertices[(i + 1) % s->m_count] - s->m_vertices[i],
                                  s->m_vertices[(i + 2) % s->m_count] - s->m_vertices[(i + 1) % s->m_count]),
                          0);
        }
        h.scene().DestroyImmediate(go);
    }
}

TEST_F(ColliderTest, ScaleChangesReshapeColliders)
{
    ke::GameObject* go = Object("Ball", {0, 0});
    auto* circle = go->AddComponent<ke::CircleCollider2D>();
    circle->SetRadius(0.5f);
    go->transform()->SetLocalScale({3, 2, 1});
    // The ball has no rigid body, so a step must pick up the new scale for a static collider too.
    // Radius 0.5 times 3 gives the width of 3.
    Steps(1);
    EXPECT_NEAR(circle->bounds().size().x, 3, 1e-4); // the larger axis scale sizes a circle
    go->transform()->SetLocalScale({0, 0, 1});       // shrunk away: no shape, no crash
    Steps(1);
    EXPECT_FALSE(circle->inWorld());
    EXPECT_EQ(world().OverlapPoint({0, 0}), nullptr);
    go->transform()->SetLocalScale({1, 1, 1});
    Steps(1);
    EXPECT_EQ(world().OverlapPoint({0, 0}), circle);
}

TEST_F(ColliderTest, CapsuleResizesInPlaceWithoutLosingContact)
{
    Ground();
    ke::GameObject* hero = Object("Hero", {0, 1});
    AddBody(hero, Body::Dynamic)->SetFreezeRotation(true);
    auto* capsule = hero->AddComponent<ke::CapsuleCollider2D>();
    capsule->SetSize({0.59f, 0.8f});
    auto* r = hero->AddComponent<Recorder>();
    Steps(60);
    ASSERT_EQ(r->Changes(), std::vector<std::string>{"CollisionEnter:Ground"});
    const std::vector<b2Fixture*> before = capsule->fixtures();
    ASSERT_EQ(before.size(), 3u); // a box and two circles
    EXPECT_NEAR(capsule->bounds().size().y, 0.8f, 0.03);

    for (int i = 0; i < 10; ++i)
    {
        capsule->SetSize({0.59f, 0.8f}); // the same size every step: nothing happens
        Steps(1);
    }
    // The height grows about the centre, so the lower end goes 0.3 into the ground and the steps
    // below let the solver push the hero out. Keeping the same b2Fixture objects keeps their
    // contacts; new ones would end the old contacts and report an exit and another enter.
    capsule->SetSize({0.59f, 1.4f});
    EXPECT_NEAR(capsule->bounds().size().y, 1.4f, 0.03);
    EXPECT_EQ(capsule->fixtures(), before); // the same shapes, changed in place
    Steps(60);
    EXPECT_EQ(r->Changes(), std::vector<std::string>{"CollisionEnter:Ground"}); // no exit, no second enter
    EXPECT_NEAR(capsule->bounds().min.y, 0, 0.03);
    // The box between the circles is height minus width tall: 0.8 - 0.59 = 0.21 at first, but 0.5
    // - 0.59 is negative, so it and the second circle go away.
    capsule->SetSize({0.59f, 0.5f}); // shorter than wide: one circle
    EXPECT_EQ(capsule->fixtures().size(), 1u);
}

TEST_F(ColliderTest, DisabledColliderIsIgnoredByContactsAndQueries)
{
    Ground();
    ke::GameObject* box = Box("Box", {0, 3}, {1, 1});
    box->GetComponent<ke::BoxCollider2D>()->SetEnabled(false);
    EXPECT_EQ(world().OverlapPoint({0, 3}), nullptr);
    EXPECT_FALSE(world().Raycast({0, 10}, {0, -1}).collider == box->GetComponent<ke::Collider2D>());
    Steps(60);
    // The body itself still moves: 60 steps of free fall take it about 7 units down, where the
    // ground would have stopped it at 0.5.
    EXPECT_LT(Pos(box).y, -2); // fell through the ground
}

TEST_F(ColliderTest, MaterialChangeReachesLiveContacts)
{
    auto ice = std::make_shared<ke::PhysicsMaterial2D>(0.0f, 0.0f);
    ke::GameObject* ground = Ground();
    ground->GetComponent<ke::Collider2D>()->SetSharedMaterial(ice);
    ke::GameObject* a = Box("A", {-5, 0.5f}, {1, 1});
    ke::GameObject* b = Box("B", {5, 0.5f}, {1, 1});
    for (auto* go : {a, b}) go->GetComponent<ke::Collider2D>()->SetSharedMaterial(ice);
    Steps(10);
    for (auto* go : {a, b}) go->GetComponent<ke::Rigidbody2D>()->SetVelocity({4, 0});
    Steps(10);
    EXPECT_NEAR(a->GetComponent<ke::Rigidbody2D>()->velocity().x, 4, 1e-3); // frictionless

    // Box2D mixes friction and restitution when a contact is made and keeps the result, so
    // contacts that are already live need to be updated as well.
    ice->SetFriction(1);
    ice->SetBounciness(0.25f);
    Steps(1);
    // Every live contact now mixes the new values (sqrt(1 * 1), max(0.25, 0.25)).
    int contacts = 0;
    // Box2D also lists pairs whose bounding boxes merely overlap, hence the test for touching.
    for (b2Contact* c = world().box2d().GetContactList(); c; c = c->GetNext())
        if (c->IsTouching())
        {
            ++contacts;
            EXPECT_FLOAT_EQ(c->GetFriction(), 1);
            EXPECT_FLOAT_EQ(c->GetRestitution(), 0.25f);
        }
    EXPECT_EQ(contacts, 2);
    // At friction 1 the boxes slow by 9.81 units/s², so 4 units/s is gone after about 0.41 s,
    // within these 0.6 s.
    Steps(30);
    EXPECT_NEAR(a->GetComponent<ke::Rigidbody2D>()->velocity().x, 0, 1e-2);
    EXPECT_NEAR(b->GetComponent<ke::Rigidbody2D>()->velocity().x, 0, 1e-2);
}

TEST_F(ColliderTest, MaterialsMixLikeBox2D)
{
    ke::GameObject* ground = Ground();
    ground->GetComponent<ke::Collider2D>()->SetSharedMaterial(
        std::make_shared<ke::PhysicsMaterial2D>(0.25f, 0.1f));
    ke::GameObject* box = Box("Box", {0, 0.5f}, {1, 1});
    auto mat = std::make_shared<ke::PhysicsMaterial2D>(1.0f, 0.5f);
    box->GetComponent<ke::Collider2D>()->SetSharedMaterial(mat);
    Steps(2);
    b2Contact* c = world().box2d().GetContactList();
    ASSERT_NE(c, nullptr);
    EXPECT_FLOAT_EQ(c->GetFriction(), 0.5f);                         // sqrt(0.25 * 1)
    EXPECT_FLOAT_EQ(c->GetRestitution(), 0.5f);                      // max(0.1, 0.5)
    box->GetComponent<ke::Collider2D>()->SetSharedMaterial(nullptr); // the default: 0.4, 0
    // No step has run since c was read, so the same contact must already hold the new mix. If the
    // change rebuilt the fixture, c would dangle here.
    EXPECT_FLOAT_EQ(c->GetFriction(), std::sqrt(0.25f * 0.4f));
    EXPECT_FLOAT_EQ(c->GetRestitution(), 0.1f);
}

TEST_F(ColliderTest, EdgeColliderIsTwoSidedUnlessOneSided)
{
    ke::GameObject* floor = Object("Floor", {0, 0});
    auto* edge = floor->AddComponent<ke::EdgeCollider2D>();
    edge->SetPoints({{-5, 0}, {5, 0}});
    ke::GameObject* above = Box("Above", {0, 1}, {0.5f, 0.5f});
    ke::GameObject* below = Box("Below", {2, -1}, {0.5f, 0.5f});
    below->GetComponent<ke::Rigidbody2D>()->SetGravityScale(-1); // falls up into it
    Steps(60);
    EXPECT_NEAR(Pos(above).y, 0.25f, 0.03);
    EXPECT_NEAR(Pos(below).y, -0.25f, 0.03);
    // One-sided: solid on the right of the walk (walking left, that is the top).
    edge->SetPath({{5, 0}, {-5, 0}}, false, true);
    // The two boxes stand at x 0 and 2, so the lower one can rise past the line without touching
    // the upper one.
    Steps(60);
    EXPECT_NEAR(Pos(above).y, 0.25f, 0.03);
    EXPECT_GT(Pos(below).y, 1); // passed through from below
}

TEST_F(ColliderTest, OpenTerrainHoldsBodiesOnTopAtAnyWalkingOrMirror)
{
    struct Case
    {
        std::vector<Vec2> points;
        float scaleX;
    };
    // The valley is symmetric in x, so reversing the points or mirroring the object changes just
    // the direction of the walk, not the shape. A one-sided line that took its solid side from the
    // raw order would drop the ball in some of these cases.
    const Case cases[] = {
        {{{-6, 1}, {-2, 0}, {2, 0}, {6, 1}}, 1},
        {{{6, 1}, {2, 0}, {-2, 0}, {-6, 1}}, 1},
        {{{-6, 1}, {-2, 0}, {2, 0}, {6, 1}}, -1},
    };
    for (const Case& c : cases)
    {
        ke::GameObject* ground = Object("Ground", {0, 0});
        ground->transform()->SetLocalScale({c.scaleX, 1, 1});
        auto* terrain = ground->AddComponent<ke::Terrain>();
        terrain->SetPoints(c.points);
        ke::GameObject* ball = Object("Ball", {0, 3});
        AddBody(ball, Body::Dynamic);
        ball->AddComponent<ke::CircleCollider2D>()->SetRadius(0.25f);
        Steps(100);
        EXPECT_NEAR(Pos(ball).y, 0.25f, 0.03) << c.points[0].x << " scale " << c.scaleX;
        // The fill lies below the line, counter-clockwise.
        std::vector<Vec2> fill = terrain->FillOutline();
        ASSERT_EQ(fill.size(), 6u);
        EXPECT_GT(ke::SignedArea2(fill), 0);
        for (Vec2 p : fill) EXPECT_LE(p.y, 1);
        // Four points on the line plus two lower corners make the outline of six, which splits
        // into 6 - 2 = 4 triangles with three entries each.
        EXPECT_EQ(terrain->FillTriangles().size(), 3u * 4);
        h.scene().DestroyImmediate(ball);
        h.scene().DestroyImmediate(ground);
    }
}

TEST_F(ColliderTest, ClosedTerrainIsSolidOutsideAndRebakes)
{
    ke::GameObject* rock = Object("Rock", {0, 0});
    auto* terrain = rock->AddComponent<ke::Terrain>();
    terrain->SetClosed(true);
    terrain->SetPoints({{-2, 0}, {-2, 1}, {2, 1}, {2, 0}}); // clockwise: still solid outside
    ke::EdgeCollider2D* edge = terrain->collider();
    ASSERT_NE(edge, nullptr);
    EXPECT_TRUE(edge->closed());
    ke::GameObject* ball = Object("Ball", {0, 3});
    AddBody(ball, Body::Dynamic);
    ball->AddComponent<ke::CircleCollider2D>()->SetRadius(0.25f);
    // Going from (-2, 1) to (2, 1) puts the right-hand side inside the rock, so a one-sided edge
    // in the given order would let the ball through from above. It has to stop at the top, 1, plus
    // its radius, 0.25.
    Steps(100);
    EXPECT_NEAR(Pos(ball).y, 1.25f, 0.03);
    const uint32_t v = terrain->version();
    terrain->SetPoints({{-2, 0}, {-2, 2}, {2, 2}, {2, 0}});
    EXPECT_GT(terrain->version(), v);
    ball->transform()->SetPosition({0, 4, 0}); // (inside the grown rock it would fall out of the bottom)
    Steps(100);
    EXPECT_NEAR(Pos(ball).y, 2.25f, 0.05);
}

TEST_F(ColliderTest, BadPolygonIsReportedAndNothingCrashes)
{
    ke::GameObject* go = Object("Bad", {0, 0});
    auto* poly = go->AddComponent<ke::PolygonCollider2D>();
    poly->SetPoints({{0, 0}, {2, 2}, {2, 0}, {0, 2}}); // a bow tie: the edges cross
    EXPECT_TRUE(h.log().Contains("not simple"));
    EXPECT_TRUE(h.log().Contains("Bad"));
    poly->SetPoints({{0, 0}, {1, 0}, {2, 0}}); // no area at all
    EXPECT_FALSE(poly->inWorld());
    // A dynamic body whose collider has no shape gives Box2D no area to take a mass from; getting
    // through the steps is the check.
    AddBody(go, Body::Dynamic);
    Steps(5);
}

} // namespace
} // namespace kt
