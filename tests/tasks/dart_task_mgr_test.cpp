// The dart-mode task manager over the dart fixture levels: the placed enemies replaced by fresh dart-mode
// ones at their places and facings, with their colliders on children, and a kill that dies twice
// counted once.
#include <gtest/gtest.h>

#include "dart_fixture.h"
#include "enemies/kest_enemy_fb.h"
#include "engine/physics/collider2d.h"
#include "tasks/kest_task_mgr_fb.h"

using namespace kest;

namespace klt
{

class DartTaskMgr : public DartTest
{
};

TEST_F(DartTaskMgr, ReplacesThePlacedEnemiesByFreshDartModeOnes)
{
    Boot();
    StartDart(kTwo);
    KestTaskMgr_FB* mgr = mgrFB();
    ASSERT_EQ(mgr->kestEnemiList_FB.size(), 2u);
    EXPECT_EQ(mgr->enemyListCount_notBoss, 2);
    EXPECT_EQ(mgr->killNumInThisLevel, 0);
    const ke::Vec3 placed[] = {{2.5f, -3.5f, 0}, {3, 0.4f, 0}};
    for (size_t i = 0; i < 2; ++i)
    {
        KestEnemy_FB* e = mgr->kestEnemiList_FB[i].Get();
        ASSERT_NE(e, nullptr);
        EXPECT_TRUE(e->gameObject()->name().starts_with("Enemy_FB(Clone)"));
        EXPECT_EQ(e->transform()->parent(), mgr->transform());
        EXPECT_NEAR(ke::Distance(e->transform()->position(), placed[i]), 0, 1e-4);
        EXPECT_GT(e->transform()->localScale().x, 0) << "placed facing left";
        // What a hazard touches is a child of the enemy.
        ke::Collider2D* body = e->m_collider2D.Get();
        ASSERT_NE(body, nullptr);
        EXPECT_EQ(body->transform()->parent(), e->transform());
        EXPECT_FALSE(body->isTrigger());
    }
    EXPECT_EQ(mgr->GetComponentsInChildren<KestEnemy_FB>().size(), 2u) << "the placed ones are gone";
}

TEST_F(DartTaskMgr, TheFirstDeathOfAnEnemyIsTheOnlyOneCounted)
{
    Boot();
    StartDartAndAim(kTwo);
    KestEnemy_FB* e = mgrFB()->kestEnemiList_FB[0].Get();
    // A blast and a dart in the same frame.
    e->OnDead(false, DieType::boom, 1, 0);
    e->OnDead(false, DieType::None, 0, 0);
    EXPECT_EQ(mgrFB()->killNumInThisLevel, 1);
    EXPECT_EQ(mgrFB()->LivingEnemyCount(), 1);
    EXPECT_FALSE(mgrFB()->isWon());
}

} // namespace klt
