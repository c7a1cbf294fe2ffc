// The bumper: a body that hits it goes back along the reflection of its way in, turned by rotaAngle.
#include <cmath>

#include "engine/core/scene.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "hero/kest_player.h"
#include "level/bricks_item.h"
#include "objects_fixture.h"

namespace klo
{

using kest::BricksItem;

class BumperTest : public ObjectsTest
{
};

TEST_F(BumperTest, SheBouncesOffItIntoTheNiche)
{
    Play(Bumper);
    BricksItem* bumper = Get<BricksItem>("Bricks");
    ASSERT_NE(bumper, nullptr);
    bumper->maxTimices = 1;
    bumper->preTimices = 2;
    DragBy(-150, -270);
    ASSERT_TRUE(RunUntil([&] { return bumper->reflectVec.Length() > 0; }, 3)) << "she never touched it";
    // The pad stands on the wall at x 4.3: she meets its face and is sent back to the left.
    EXPECT_NEAR(bumper->colliderPoint.x, 3.92f, 0.05f);
    EXPECT_LT(bumper->reflectVec.x, 0);
    EXPECT_LT(hero()->m_Rigidbody2D->velocity().x, -8);
    EXPECT_EQ(bumper->maxTimices, 0) << "lowered by preTimices, never below 0";
}

struct Bounce
{
    float rotaAngle;
    ke::Vec2 direction; ///< of the push a ball dropped straight down gets
};

class BounceTest : public ObjectsTest, public ::testing::WithParamInterface<Bounce>
{
};

TEST_P(BounceTest, ABallDroppedOnItGoesWhereTheTurnedNormalSends)
{
    const Bounce& b = GetParam();
    Play(Tnt);
    ke::GameObject* go = Spawn("Assets/KestGame/Resources/Game/Level/Bricks.prefab", {-1.5f, 3, 0});
    ASSERT_NE(go, nullptr);
    auto* bumper = go->GetComponent<BricksItem>();
    bumper->rotaAngle = b.rotaAngle;
    ke::GameObject* ball = h.scene().CreateObject("Ball", LevelRoot());
    ball->transform()->SetPosition({-1.5f, 3.8f, 0});
    auto* body = ball->AddComponent<ke::Rigidbody2D>();
    ball->AddComponent<ke::CircleCollider2D>()->SetRadius(0.2f);
    ASSERT_TRUE(RunUntil([&] { return bumper->reflectVec.Length() > 0; }, 1));
    h.RunFrames(2); // the push and the force act in the steps after the contact
    const ke::Vec2 v = body->velocity();
    EXPECT_NEAR(v.Normalized().x, b.direction.x, 0.1f);
    EXPECT_NEAR(v.Normalized().y, b.direction.y, 0.1f);
    EXPECT_NEAR(v.Length(), bumper->force, 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Turns, BounceTest,
                         ::testing::Values(Bounce{0, {0, 1}}, Bounce{45, {-1, 0}}, Bounce{-45, {1, 0}},
                                           Bounce{22.5f, {-0.7071f, 0.7071f}}),
                         [](const auto& p)
                         { return "deg" + std::to_string(int(p.param.rotaAngle * 10 + 1000)); });

TEST_F(BumperTest, AContactWithoutPointsOnlyLowersTheCount)
{
    Play(Bumper);
    BricksItem* bumper = Get<BricksItem>("Bricks");
    ke::Rigidbody2D* herBody = hero()->m_Rigidbody2D.Get();
    ASSERT_TRUE(bumper && herBody);
    bumper->maxTimices = 3;
    bumper->preTimices = 1;
    ke::Collision2D contact;
    contact.rigidbody = herBody;
    contact.gameObject = herBody->gameObject();
    const ke::Vec2 v = herBody->velocity();
    for (int i = 0; i < 4; ++i) bumper->OnCollisionEnter2D(contact);
    EXPECT_EQ(bumper->maxTimices, 0);
    EXPECT_EQ(bumper->reflectVec, ke::Vec2{});
    EXPECT_EQ(bumper->colliderNormal, ke::Vec2{});
    EXPECT_EQ(herBody->velocity(), v);
}

} // namespace klo
