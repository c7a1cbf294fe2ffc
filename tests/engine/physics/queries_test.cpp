// Ray casts and overlap queries: layer masks, triggers, nearest and all hits.
#include "physics_fixture.h"

namespace kt
{
namespace
{

using ke::Vec2;

// Builds a fixed column of static boxes and checks which colliders the world's ray casts and
// overlap queries return for a given layer mask and trigger rule. SetUp rebuilds the column before
// each test, so a test may disable or destroy a box without affecting the next one. The expected
// hits follow from the geometry: boxes one unit high centred at y = 6, 4, 2 and 0, with gaps one
// unit high between them. No test here runs a physics step, so the queries have to see new objects
// and layer changes straight away.
class QueryTest : public PhysicsTest
{
protected:
    // A column of boxes on the y axis, from the top: a trigger on layer 8, a solid on layer 9, a
    // solid on layer 8, and a floor on layer 10.
    void SetUp() override
    {
        trigger = Box("Trigger", {0, 6}, {2, 1}, Body::None, true);
        trigger->SetLayer(8);
        upper = Box("Upper", {0, 4}, {2, 1}, Body::None);
        upper->SetLayer(9);
        lower = Box("Lower", {0, 2}, {2, 1}, Body::None);
        lower->SetLayer(8);
        floor = Box("Floor", {0, 0}, {2, 1}, Body::None);
        floor->SetLayer(10);
    }
    ke::Collider2D* C(ke::GameObject* go) { return go->GetComponent<ke::Collider2D>(); }

    ke::GameObject *trigger = nullptr, *upper = nullptr, *lower = nullptr, *floor = nullptr;
};

TEST_F(QueryTest, RaycastTakesTheNearestHitOnTheMaskedLayers)
{
    const unsigned l8 = 1u << 8, l9 = 1u << 9, l10 = 1u << 10;
    struct Case
    {
        unsigned mask;
        ke::QueryTriggers triggers;
        // Name of the nearest box that passes the filter, or nullptr when the ray must miss.
        const char* expected;
    };
    // The UseGlobal rows mask layers 9 and 10, which hold no trigger, so they give the same result
    // for either value of queriesHitTriggers. The last row masks a layer that none of the boxes is
    // on.
    const Case cases[] = {
        {ke::kAllLayers, ke::QueryTriggers::Collide, "Trigger"},
        {ke::kAllLayers, ke::QueryTriggers::Ignore, "Upper"},
        {l8, ke::QueryTriggers::Ignore, "Lower"},
        {l8, ke::QueryTriggers::Collide, "Trigger"},
        {l8 | l10, ke::QueryTriggers::Ignore, "Lower"},
        {l10, ke::QueryTriggers::UseGlobal, "Floor"},
        {l9 | l10, ke::QueryTriggers::UseGlobal, "Upper"},
        {1u << 3, ke::QueryTriggers::Collide, nullptr},
    };
    for (const Case& c : cases)
    {
        // The direction has length 5: a vector that is not normalised must still find the right
        // box.
        ke::RaycastHit2D hit = world().Raycast({0, 10}, {0, -5}, 20, c.mask, c.triggers);
        if (!c.expected)
        {
            EXPECT_FALSE(hit);
            continue;
        }
        ASSERT_TRUE(hit) << c.expected;
        EXPECT_EQ(hit.collider->name(), c.expected);
    }
    ke::RaycastHit2D hit = world().Raycast({0, 10}, {0, -1}, 20, l9);
    // Upper spans y from 3.5 to 4.5, so the ray meets its top face after 10 - 4.5 = 5.5 units and
    // the normal points back up.
    EXPECT_NEAR(hit.point.y, 4.5f, 0.02f);
    EXPECT_NEAR(hit.distance, 5.5f, 0.02f);
    EXPECT_NEAR(hit.normal.y, 1, 1e-5);
    EXPECT_EQ(hit.rigidbody, nullptr);
    // Too short to reach.
    EXPECT_FALSE(world().Raycast({0, 10}, {0, -1}, 3, l9));
}

TEST_F(QueryTest, GlobalTriggerSettingAndRaycastAll)
{
    world().queriesHitTriggers = false;
    EXPECT_EQ(world().Raycast({0, 10}, {0, -1}).collider, C(upper));
    world().queriesHitTriggers = true;
    EXPECT_EQ(world().Raycast({0, 10}, {0, -1}).collider, C(trigger));

    std::vector<ke::RaycastHit2D> all = world().RaycastAll({0, 10}, {0, -1});
    // Stops the test before the indexing below if the count is wrong. The top faces at y = 6.5,
    // 4.5, 2.5 and 0.5 lie 3.5, 5.5, 7.5 and 9.5 from the origin, and the hits must come in that
    // order.
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[0].collider, C(trigger));
    EXPECT_EQ(all[1].collider, C(upper));
    EXPECT_EQ(all[2].collider, C(lower));
    EXPECT_EQ(all[3].collider, C(floor));
    EXPECT_LT(all[0].distance, all[3].distance);
    EXPECT_EQ(world().RaycastAll({0, 10}, {0, -1}, 20, 1u << 8, ke::QueryTriggers::Ignore).size(), 1u);
}

TEST_F(QueryTest, DegenerateRaysHitNothing)
{
    EXPECT_FALSE(world().Raycast({0, 10}, {0, 0}));
    EXPECT_FALSE(world().Raycast({0, 10}, {0, -1}, 0));
    EXPECT_FALSE(world().Raycast({0, 10}, {0, -1}, -5));
}

TEST_F(QueryTest, OverlapsRespectMasksAndTriggers)
{
    EXPECT_EQ(world().OverlapPoint({0, 6}), C(trigger));
    EXPECT_EQ(world().OverlapPoint({0, 6}, ke::kAllLayers, ke::QueryTriggers::Ignore), nullptr);
    EXPECT_EQ(world().OverlapPoint({0, 3}), nullptr); // between boxes

    std::vector<ke::Collider2D*> circle = world().OverlapCircleAll({0, 3}, 1.2f);
    EXPECT_EQ(circle.size(), 2u); // upper and lower, reaching 0.7 past each face
    EXPECT_EQ(world().OverlapCircle({0, 3}, 1.2f, 1u << 9), C(upper));
    // The circle spans y from 2.6 to 3.4, inside the gap from 2.5 to 3.5.
    EXPECT_EQ(world().OverlapCircle({0, 3}, 0.4f), nullptr);

    EXPECT_EQ(world().OverlapBoxAll({0, 3}, {1, 4}, 0).size(), 2u);    // upper and lower
    EXPECT_EQ(world().OverlapBoxAll({0, 3}, {4, 1}, 90).size(), 2u);   // the same box, turned upright
    EXPECT_EQ(world().OverlapBoxAll({0, 3}, {4, 0.8f}, 0).size(), 0u); // lying flat between them
    // The box spans y from -0.6 to 6.6 and so reaches the whole column; the mask alone drops upper
    // and floor.
    EXPECT_EQ(world().OverlapBoxAll({0, 3}, {1, 7.2f}, 0, 1u << 8).size(), 2u); // trigger and lower
}

TEST_F(QueryTest, QueriesSeeCollidersMovedAndDestroyedThisFrame)
{
    upper->GetComponent<ke::Collider2D>()->SetEnabled(false);
    EXPECT_FALSE(world().Raycast({0, 10}, {0, -1}, 20, 1u << 9));
    h.scene().Destroy(lower);
    EXPECT_EQ(world().OverlapPoint({0, 2}), nullptr); // gone at once, though freed at the frame's end
    ke::GameObject* fresh = Box("Fresh", {5, 5}, {1, 1}, Body::None);
    EXPECT_EQ(world().OverlapPoint({5, 5}), C(fresh)); // in the world as soon as it is enabled
}

TEST_F(QueryTest, RaycastHitsTerrain)
{
    ke::GameObject* ground = Object("Ground", {0, 0});
    ground->AddComponent<ke::Terrain>()->SetPoints({{10, -1}, {20, -1}});
    auto down = world().Raycast({15, 5}, {0, -1});
    ASSERT_TRUE(down);
    EXPECT_EQ(down.collider->gameObject(), ground);
    EXPECT_NEAR(down.distance, 6, 1e-3);
    EXPECT_NEAR(down.normal.y, 1, 1e-5);
}

} // namespace
} // namespace kt
