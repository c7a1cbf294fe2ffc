// Knife-mode enemies and guards in the knife fixture levels: her entry into an enemy's field puts it on
// her list and stops it; her entry into a guard's field makes it turn to her and throw 0.1 s later, and
// only the first dart to arrive kills her; a guard faces her from the side she is on; a hazard kills
// guards without a kill counted, and a dead guard attacks nobody; with only guards left the level is won;
// the knife mode's differences in the death shows of her kills.
#include <gtest/gtest.h>

#include "enemies/kest_enemy_guard_ywd.h"
#include "enemies/kest_enemy_ywd.h"
#include "enemies/kest_fei_biao_ywd.h"
#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/render/sprite_renderer.h"
#include "framework/event_const.h"
#include "framework/event_dispatch.h"
#include "hero/kest_player_ywd.h"
#include "knife_fixture.h"
#include "level/hazard_rules.h"
#include "tasks/kest_task_mgr_ywd.h"

using namespace kest;

namespace klt
{

class KnifeEnemy : public KnifeTest
{
protected:
    bool Attacking(KestEnemyGuard_YWD* g)
    {
        return g && g->animator && g->animator->currentStateName() == "Attack_Over";
    }
    /// Moves her (still kinematic while she aims) to `x` on the floor of the fixture levels.
    void PutHeroAt(float x)
    {
        heroYWD()->transform()->SetPosition({x, -2.8f, 0});
        h.RunFrames(3);
    }
};

TEST_F(KnifeEnemy, HerEntryIntoAFieldPutsTheEnemyOnHerListAgainForEveryEntry)
{
    Boot();
    StartKnifeAndAim(kOne);
    KestEnemy_YWD* e = enemy(0);
    ASSERT_NE(e, nullptr);
    ASSERT_TRUE(e->fieldSprite);
    EXPECT_FLOAT_EQ(e->StrikeReach(), e->fieldSprite->transform()->localScale().x + 0.2f);
    EXPECT_TRUE(heroYWD()->attackingList.empty());
    PutHeroAt(2);
    ASSERT_EQ(heroYWD()->attackingList.size(), 1u);
    EXPECT_EQ(heroYWD()->attackingList[0].Get(), e);
    EXPECT_FALSE(e->EnemyCanMove);
    PutHeroAt(-3);
    PutHeroAt(2.2f);
    EXPECT_EQ(heroYWD()->attackingList.size(), 2u) << "a second entry adds it again";
    EXPECT_FALSE(e->isDead) << "the field only lists it: her strike kills";
}

TEST_F(KnifeEnemy, HerEntryIntoAGuardsFieldMakesItThrowAndOnlyTheFirstDartKills)
{
    Boot();
    StartKnifeAndAim(kGuarded);
    KestEnemyGuard_YWD* g = guard(0);
    ASSERT_NE(g, nullptr);
    int hits = 0;
    EventDispatchSync::EventDispatch::RegisterReceiver<bool>(EventDispatchSync::EventConst::FBHit_YWD, &hits,
                                                             [&hits](bool) { ++hits; });
    PutHeroAt(-3.5f);
    EXPECT_FALSE(g->EnemyCanMove);
    EXPECT_FALSE(Attacking(g));
    ASSERT_TRUE(RunUntil([this, g] { return Attacking(g); }, 0.3));
    // A second guard dart on its way as the first arrives: only one kills.
    ASSERT_TRUE(
        RunUntil([this] { return mgrYWD()->scene().FindObjectOfType<KestFeiBiao_YWD>() != nullptr; }, 2));
    g->OnAttack();
    ASSERT_TRUE(RunUntil([this] { return heroYWD()->isDead(); }, 4)) << "the guard's dart never reached her";
    h.RunSeconds(2);
    EXPECT_EQ(hits, 1);
    EventDispatchSync::EventDispatch::UnRegisterReceiver<bool>(EventDispatchSync::EventConst::FBHit_YWD,
                                                               &hits);
    EXPECT_EQ(mgrYWD()->LivingEnemyCount(), 1);
}

TEST_F(KnifeEnemy, AGuardFacesHerFromTheSideSheIsOnEveryTime)
{
    Boot();
    StartKnifeAndAim(kGuarded);
    KestEnemyGuard_YWD* g = guard(0); // at x -4.5
    ASSERT_NE(g, nullptr);
    struct Case
    {
        float heroX, startFacing, facing;
    } cases[] = {{-2, 1, -1}, {-2, -1, -1}, {-5.2f, -1, 1}, {-5.2f, 1, 1}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "hero at " << c.heroX << ", facing " << c.startFacing);
        heroYWD()->transform()->SetPosition({c.heroX, 8, 0}); // above the field: no attack of its own
        g->transform()->SetLocalScale({c.startFacing, 1, 1});
        g->OnAttack();
        EXPECT_FLOAT_EQ(g->transform()->localScale().x, c.facing);
        g->OnAttack();
        EXPECT_FLOAT_EQ(g->transform()->localScale().x, c.facing) << "not a toggle";
    }
}

TEST_F(KnifeEnemy, AHazardKillsAGuardWithoutAKillAndTheDeadGuardAttacksNobody)
{
    Boot();
    StartKnifeAndAim(kGuarded);
    ASSERT_NO_FATAL_FAILURE(DeclineOffer()); // row 3 offers a weapon over the knife screen
    ke::Ref<KestEnemyGuard_YWD> g(guard(0));
    ASSERT_TRUE(g);
    EXPECT_TRUE(HazardKill(g.Get(), DieType::boom, {0, 1}));
    EXPECT_FALSE(HazardKill(g.Get(), DieType::boom, {0, 1})) << "a second hazard does nothing";
    EXPECT_TRUE(g->isDead);
    EXPECT_FALSE(g->fieldSprite->activeSelf());
    EXPECT_EQ(mgrYWD()->killNumInThisLevel, 0);
    EXPECT_EQ(mgrYWD()->LivingEnemyCount(), 1);
    g->OnAttack();
    EXPECT_FALSE(Attacking(g.Get()));
    ASSERT_TRUE(RunUntil([g] { return !g; }, KestEnemyGuard_YWD::kCorpseSeconds + 0.2)) << "not removed";
    // Her last knife wasted with the guard gone: nobody attacks, the level is lost, nothing hangs.
    Pull(-30, -30);
    ASSERT_TRUE(RunUntil([this] { return Reached(GameStatus::OverLoading_YWD); }, 5));
    EXPECT_FALSE(heroYWD()->isDead());
    EXPECT_EQ(tableYWD().curStarCount_YWD, 0);
}

TEST_F(KnifeEnemy, WithOnlyGuardsLeftTheLevelIsWon)
{
    Boot();
    StartKnifeAndAim(kGuarded);
    KestEnemy_YWD* e = enemy(0);
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(HazardKill(e, DieType::boom, {0, 1}));
    EXPECT_TRUE(e->isDead);
    EXPECT_TRUE(mgrYWD()->isWon());
    EXPECT_EQ(mgrYWD()->killNumInThisLevel, 1);
    EXPECT_EQ(knifeScreen(), nullptr) << "the knife screen of a decided level closes";
    ASSERT_TRUE(RunUntil([this] { return Reached(GameStatus::OverLoading_YWD); }, 4));
    EXPECT_EQ(tableYWD().curStarCount_YWD, 2) << "one star and the knife left";
}

// Her kill with stone equipped turns the model at once and shows the stone at 1.5 s; with poison the held
// dart goes; the blood's trail goes to the knife level's root.
TEST_F(KnifeEnemy, HerKillsShowTheKnifeModesStonePoisonAndBlood)
{
    Boot();
    StartKnifeAndAim(kOne);
    gm().tables.weaponEffectCfg.SetCurrentWeaponEffectIndex(4); // stone
    KestEnemy_YWD* e = enemy(0);
    ASSERT_NE(e, nullptr);
    e->OnDead(true, DieType::None, 0, 0);
    EXPECT_TRUE(e->skinRenderer->activeSelf()) << "the skin itself turns to stone";
    EXPECT_FALSE(e->fbSprite->activeSelf());
    h.RunSeconds(1.4);
    EXPECT_TRUE(e->skinRenderer->activeSelf());
    EXPECT_FALSE(e->stoneSprite->gameObject()->activeSelf());
    h.RunSeconds(0.2);
    EXPECT_FALSE(e->skinRenderer->activeSelf());
    EXPECT_TRUE(e->stoneSprite->gameObject()->activeSelf()) << "the stone corpse at 1.5 s";

    StartKnifeAndAim(kOne);
    gm().tables.weaponEffectCfg.SetCurrentWeaponEffectIndex(8); // poison
    e = enemy(0);
    e->OnDead(true, DieType::None, 0, 0);
    EXPECT_FALSE(e->fbSprite->activeSelf());

    StartKnifeAndAim(kOne);
    gm().tables.weaponEffectCfg.SetCurrentWeaponEffectIndex(5); // blood
    e = enemy(0);
    e->OnDead(true, DieType::None, 0, 0);
    h.RunSeconds(0.25);
    int trails = 0;
    for (ke::Transform* t : mgrYWD()->transform()->children())
        if (t->gameObject()->name() == "Effect_jian02_xue_T(Clone)") ++trails;
    EXPECT_EQ(trails, 1);
}

} // namespace klt
