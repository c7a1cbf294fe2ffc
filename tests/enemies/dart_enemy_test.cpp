// Dart-mode enemies in the dart fixture levels: a hero dart turns the body into a trigger and passes
// through; a hazard's kill keeps it solid and its patrol walking; the dart kill's show is the same
// whatever weapon effect is worn.
#include <gtest/gtest.h>

#include "dart_fixture.h"
#include "enemies/kest_enemy_fb.h"
#include "engine/physics/collider2d.h"
#include "engine/render/sprite_renderer.h"
#include "hero/kest_player_fb_fb.h"
#include "tasks/kest_task_mgr_fb.h"

using namespace kest;

namespace klt
{

class DartEnemy : public DartTest
{
protected:
    KestEnemy_FB* enemy(size_t i) { return mgrFB()->kestEnemiList_FB[i].Get(); }
};

TEST_F(DartEnemy, AHeroDartKillsAndPassesThroughBoth)
{
    Boot();
    StartDartAndAim(kStraight1);
    ke::Ref<KestEnemy_FB> e(enemy(0));
    ThrowAt(0);
    ASSERT_TRUE(RunUntil([&] { return e->isDead; }, 2));
    EXPECT_TRUE(e->m_collider2D->isTrigger());
    EXPECT_FALSE(e->EnemyCanMove);
    EXPECT_EQ(e->status, EnemyStatus::Dead) << "what the level objects read";
}

TEST_F(DartEnemy, AHazardsKillKeepsTheBodySolidAndThePatrolWalking)
{
    Boot();
    StartDartAndAim(kTwo);
    ke::Ref<KestEnemy_FB> e(enemy(0));
    e->Init({0.5f, -3.5f, 0}, e->transform()->localScale()); // a patrol towards her
    const ke::Vec3 before = e->transform()->position();
    e->OnDead(false, DieType::boom, 1, 1);
    h.RunFrames(30);
    EXPECT_TRUE(e->isDead);
    EXPECT_FALSE(e->m_collider2D->isTrigger());
    EXPECT_LT(e->transform()->position().x, before.x - 0.3f) << "the hidden corpse walks on";
}

class DartEnemyEffect : public DartEnemy, public ::testing::WithParamInterface<WeaponEffect>
{
};

TEST_P(DartEnemyEffect, HidesTheModelAndShattersTheCorpseWhateverEffectIsWorn)
{
    Boot();
    gm().tables.weaponEffectCfg.SetCurrentWeaponEffectIndex(int(GetParam()));
    StartDartAndAim(kStraight1);
    ke::Ref<KestEnemy_FB> e(enemy(0));
    ThrowAt(0);
    ASSERT_TRUE(RunUntil([&] { return e->isDead; }, 2));
    EXPECT_FALSE(e->skinRenderer->activeSelf());
    EXPECT_TRUE(e->spriteRenderer->gameObject()->activeSelf()) << "the corpse sprite breaks";
    EXPECT_FALSE(e->fireSprite->gameObject()->activeSelf());
    EXPECT_FALSE(e->stoneSprite->gameObject()->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Effects, DartEnemyEffect,
                         ::testing::Values(WeaponEffect::Stone, WeaponEffect::Poison, WeaponEffect::Fire));

} // namespace klt
