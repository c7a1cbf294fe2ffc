// KestEnemy: placement and patrol, the death protocol (first call wins), coin and key drops, the hit.
#include "data/user_cfg.h"
#include "enemy_fixture.h"
#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider2d.h"
#include "items/gold_item.h"
#include "items/key_item.h"

using namespace kest;
using ket::EnemyTest;

namespace
{

// Walks the whole scene with an explicit stack, counting inactive objects too. Objects already
// marked for destruction are skipped, so an item picked up in this frame no longer counts, though
// their children are still visited.
int CountByName(ke::Scene& scene, const std::string& name)
{
    int n = 0;
    std::vector<ke::Transform*> stack(scene.roots().begin(), scene.roots().end());
    while (!stack.empty())
    {
        ke::Transform* t = stack.back();
        stack.pop_back();
        if (!t->gameObject()->destroying() && t->gameObject()->name() == name) ++n;
        for (ke::Transform* c : t->children()) stack.push_back(c);
    }
    return n;
}

} // namespace

TEST_F(EnemyTest, PlacedEnemyPatrolsToItsPointTurnsAndWalksBack)
{
    ASSERT_TRUE(LoadLevel(ket::kOne));
    KestEnemy* e = enemy();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->gameObject()->name(), "Enemy(Clone)")
        << "the task manager replaced it by the standard enemy";
    EXPECT_TRUE(e->EnemyCanMove);
    EXPECT_FLOAT_EQ(e->posA.x, -1);
    EXPECT_FLOAT_EQ(e->posB.x, -3);
    // Taken from the configuration, so the distance expected below follows a change of the patrol
    // speed.
    float speed = gm().tables.userCfg.EnemySpeed;
    EXPECT_FLOAT_EQ(e->animator->GetFloat("EnemyMove"), speed);
    float x0 = e->transform()->position().x;
    Run(1.0);
    EXPECT_NEAR(e->transform()->position().x, x0 - speed * 1.0f, 0.05f);
    // The sprite faces left at positive x scale, so walking right shows as a negative one.
    EXPECT_GT(e->transform()->localScale().x, 0) << "still walking left";
    // At 2.2 s in total the enemy has covered the two units from x = -1 to x = -3 and turned
    // round.
    Run(1.2);
    EXPECT_FALSE(e->AToB) << "turned at posB";
    EXPECT_LT(e->transform()->localScale().x, 0) << "mirrored to face right";
    Run(0.5);
    EXPECT_GT(e->transform()->position().x, -3.0f + 0.3f) << "walking back to posA";
    EXPECT_EQ(e->animator->currentStateName(), "Walk");
}

TEST_F(EnemyTest, EnemyWithoutSecondPointStandsStillAndKeepsFacing)
{
    ASSERT_TRUE(LoadLevel(ket::kKey));
    ASSERT_NE(enemy(1), nullptr);
    KestEnemy* e = enemy(1);
    EXPECT_FALSE(e->EnemyCanMove);
    // Replacing the placed enemy with the standard one has to carry its facing over, since this
    // enemy never walks and so never turns by itself.
    EXPECT_LT(e->transform()->localScale().x, 0) << "the placed enemy faced right";
    EXPECT_FLOAT_EQ(e->animator->GetFloat("EnemyMove"), 0);
    ke::Vec3 at = e->transform()->position();
    Run(1.0);
    EXPECT_NEAR(e->transform()->position().x, at.x, 1e-4f);
    EXPECT_EQ(e->animator->currentStateName(), "Idle");
}

TEST_F(EnemyTest, SecondDeathDoesNothingFirstDropsOneCoinLater)
{
    ASSERT_TRUE(LoadLevel(ket::kKey));
    KestEnemy* e = enemy(0);
    // Turns null once the enemy is destroyed, which the raw pointer could not show.
    ke::Ref<KestEnemy> ref(e);
    e->OnDead(true, DieType::None, 0, 0);
    EXPECT_EQ(e->status, EnemyStatus::Dead);
    EXPECT_EQ(taskMgr()->kestEnemiList.size(), 1u);
    // Read after the first death, so any further report would show as a difference.
    int kills = taskMgr()->killNumInThisLevel;
    // Called with a different killer and cause on purpose: had the second call been accepted, the
    // boom would have activated the ragdoll, which is checked below.
    e->OnDead(false, DieType::boom, 1, 0);
    EXPECT_EQ(taskMgr()->killNumInThisLevel, kills) << "no second kill report";
    EXPECT_FALSE(e->dollPar->activeSelf()) << "no second show";
    EXPECT_EQ(CountByName(h.scene(), "Item_Gold(Clone)"), 0) << "the coin comes 0.2 s later";
    // Just past the coin's delay of 0.2 s, while the coin is still on its way to the hero.
    Run(0.25);
    EXPECT_EQ(CountByName(h.scene(), "Item_Gold(Clone)"), 1);
    // Brings the total to 3.25 s after the death, beyond the 3 s at which the corpse is removed.
    Run(3.0);
    EXPECT_FALSE(ref) << "the task manager destroyed it 3 s after death";
    EXPECT_EQ(CountByName(h.scene(), "Item_Gold(Clone)") + CountByName(h.scene(), "Item_Key(Clone)"), 0)
        << "the coin flew to the hero";
}

TEST_F(EnemyTest, KeyDropsFromLastEnemyOfKeyRowOnce)
{
    ASSERT_TRUE(LoadLevel(ket::kKey));
    TaskStruct* row = taskMgr()->taskCfg;
    ASSERT_TRUE(row && row->hasKey);
    ASSERT_FALSE(row->isKeyOut());
    // The key count is compared with this starting value, so the test does not depend on how many
    // keys the user data begins with.
    int keys = gm().tables.userCfg.Key();
    enemy(0)->OnDead(true, DieType::None, 0, 0);
    Run(0.3);
    EXPECT_EQ(CountByName(h.scene(), "Item_Gold(Clone)"), 1);
    EXPECT_EQ(CountByName(h.scene(), "Item_Key(Clone)"), 0);
    // The first death shortened the list, so index 0 now means the second enemy, the last one
    // alive. A hazard kill is used here to show that the key does not need a kill by the hero.
    enemy(0)->OnDead(false, DieType::gravity, 0, -1);
    // Checked without running a frame: the key is marked as out, added to the user's count and
    // spawned inside OnDead, whereas a coin waits 0.2 s.
    EXPECT_TRUE(row->isKeyOut());
    EXPECT_EQ(gm().tables.userCfg.Key(), keys + 1);
    EXPECT_EQ(CountByName(h.scene(), "Item_Key(Clone)"), 1);
    ASSERT_NE(hero(), nullptr);
    EXPECT_EQ(ket::CountChildrenNamed(hero()->transform(), "PlayerKey(Clone)"), 1);
    // Long enough for a second coin to appear. The count staying at 1, the first enemy's coin,
    // shows that the last enemy dropped none.
    Run(0.3);
    EXPECT_EQ(CountByName(h.scene(), "Item_Gold(Clone)"), 1) << "the key replaces the coin";

    // The same row played again: the key is out, the last enemy drops a coin.
    gm().SwitchToGameStatus(GameStatus::Hall);
    ASSERT_TRUE(LoadLevel(ket::kKey));
    // Both calls use index 0 because each death removes the front entry. Together they clear the
    // level, which would release the key if the row had not already given it.
    enemy(0)->OnDead(true, DieType::None, 0, 0);
    enemy(0)->OnDead(true, DieType::None, 0, 0);
    Run(0.3);
    EXPECT_EQ(CountByName(h.scene(), "Item_Key(Clone)"), 0);
    EXPECT_EQ(gm().tables.userCfg.Key(), keys + 1);
}

TEST_F(EnemyTest, HitStopsPatrolFlashesAndKillsAsPlayerKill)
{
    ASSERT_TRUE(LoadLevel(ket::kOne));
    KestEnemy* e = enemy();
    // Lets the patrol get going first, so that standing still afterwards is due to the hit.
    Run(0.2);
    ke::Vec3 at = e->transform()->position();
    e->OnWillAttacked();
    // The flash is a child of the enemy and is switched off rather than destroyed, so this pointer
    // is still good after the 0.1 s.
    ke::Transform* flash = e->transform()->Find("AttackSprite(Clone)");
    ASSERT_NE(flash, nullptr) << "the attack flash over the enemy";
    EXPECT_FLOAT_EQ(flash->localPosition().y, 1.5f);
    EXPECT_TRUE(flash->gameObject()->activeSelf());
    EXPECT_FALSE(e->EnemyCanMove);
    // No frame has run since the hit, so the death, the trigger collider and the removal from the
    // list all happen within OnWillAttacked.
    EXPECT_EQ(e->status, EnemyStatus::Dead);
    EXPECT_TRUE(e->m_collider2D->isTrigger());
    EXPECT_TRUE(taskMgr()->kestEnemiList.empty());
    Run(0.15);
    EXPECT_FALSE(flash->gameObject()->activeSelf()) << "hidden 0.1 s later";
    // 0.65 s after the hit, well before the corpse is destroyed at 3 s, so its position can still
    // be compared.
    Run(0.5);
    EXPECT_NEAR(e->transform()->position().x, at.x, 1e-4f);
}
