// Coins, the key and the homing effect, in the shipped level 1 and a coin level (tests/items/assets).
#include "enemies/kest_enemy.h"
#include "engine/physics/capsule_collider2d.h"
#include "engine/physics/circle_collider2d.h"
#include "game/game_main.h"
#include "hero/kest_player.h"
#include "items/gold_item.h"
#include "items/kest_player_key.h"
#include "items/key_item.h"
#include "items/move_to_player.h"
#include "level_fixture.h"
#include "tasks/kest_task_mgr.h"

namespace klt
{

// Checks what gold items, the key item and the homing effect do on reaching the hero, and what
// they add to the stored gold. Instant cases call the trigger callback by hand and compare the
// gold before and after; the flying cases run frames until a ke::Ref to the object goes false,
// which marks its removal. A test boots, then starts a level, and runs frames before it reads what
// the items have set up for themselves.
class PickupTest : public LevelTest
{
protected:
    PickupTest() : LevelTest(KEST_ITEM_TEST_ASSETS) {}
    ke::Collider2D* heroCollider() { return hero()->m_collider2D.Get(); }
    kest::GoldItem* Spawn(const char* path, ke::Vec3 at, bool dropped)
    {
        auto* g = gm().CreateGameObjectPath<kest::GoldItem>(path);
        g->transform()->SetPosition(at);
        // Position and flag are set before the caller runs a frame, so the coin's first frame
        // already finds itself a dropped one.
        g->isDropCoin = dropped;
        return g;
    }
    static constexpr const char* kCoin = "Assets/KestGame/Resources/Game/Effect/Item_Gold.prefab";
};

TEST_F(PickupTest, APlacedCoinCreditsItsGoldOnceEvenForTwoContactsInOneStep)
{
    Boot();
    StartLevel(1);
    h.RunFrames(1);
    kest::GoldItem* coin = mgr()->GetComponentInChildren<kest::GoldItem>();
    ASSERT_NE(coin, nullptr);
    int gold = gm().tables.userCfg.Gold();
    ke::Ref<kest::GoldItem> ref(coin);
    // No frame runs between the two calls, so they stand for two contacts of one physics step. The
    // gold must rise by one goldOffset, not two.
    coin->OnTriggerEnter2D(heroCollider());
    coin->OnTriggerEnter2D(heroCollider());
    EXPECT_EQ(gm().tables.userCfg.Gold(), gold + coin->goldOffset);
    EXPECT_FALSE(ref);
}

TEST_F(PickupTest, OnlyTheHeroPicksACoinUp)
{
    Boot();
    StartLevel(1);
    h.RunFrames(1);
    kest::GoldItem* coin = mgr()->GetComponentInChildren<kest::GoldItem>();
    int gold = gm().tables.userCfg.Gold();
    auto* enemyCollider = mgr()->kestEnemiList.at(0)->GetComponent<ke::CapsuleCollider2D>();
    coin->OnTriggerEnter2D(enemyCollider);
    // A contact without a collider must be ignored as well, not dereferenced.
    coin->OnTriggerEnter2D(nullptr);
    EXPECT_EQ(gm().tables.userCfg.Gold(), gold);
    // The flag must stay clear, or a later touch by the hero could find the coin already taken.
    EXPECT_FALSE(coin->picked);
}

TEST_F(PickupTest, ADroppedCoinRisesUntouchableThenFliesToHerAndCreditsNothing)
{
    Boot();
    StartAndPlay(1);
    int gold = gm().tables.userCfg.Gold();
    ke::Vec3 start{2, -1, 0};
    ke::Ref<kest::GoldItem> coin(Spawn(kCoin, start, true));
    h.RunFrames(2);
    EXPECT_EQ(coin->transform()->parent(), mgr()->transform());
    // The drop flag has cleared the value, which is why the gold at the end equals the gold at the
    // start.
    EXPECT_EQ(coin->goldOffset, 0);
    EXPECT_FALSE(coin->collider->enabled()) << "no pickup while it rises";
    EXPECT_GT(coin->transform()->position().y, start.y);
    // Spawned at z 0, the coin has moved itself to z -1.
    EXPECT_FLOAT_EQ(coin->transform()->position().z, -1);
    // The test for a vanished coin comes first, so the collider is not read through an empty
    // reference.
    ASSERT_TRUE(RunUntil([&] { return !coin || coin->collider->enabled(); }, 1));
    ASSERT_TRUE(RunUntil([&] { return !coin; }, 3)) << "it never reached her";
    EXPECT_EQ(gm().tables.userCfg.Gold(), gold);
}

TEST_F(PickupTest, InACoinLevelEachPickupLowersTheGoldLeftAndTheStarsCountIt)
{
    Boot();
    StartLevel(2);
    h.RunFrames(1);
    ASSERT_TRUE(logic()->isCoinLevel);
    EXPECT_EQ(logic()->coinNum, 3);
    EXPECT_EQ(logic()->coinStill, 3);
    std::vector<kest::GoldItem*> coins = mgr()->GetComponentsInChildren<kest::GoldItem>();
    // With 3 of 3 coins left the level scores one star. After two pickups 1 of 3 is left, and the
    // same call gives three.
    EXPECT_EQ(table().SetCurrentStarCount(logic()->LevelResult()), 1);
    coins[0]->OnTriggerEnter2D(heroCollider());
    coins[1]->OnTriggerEnter2D(heroCollider());
    EXPECT_EQ(logic()->coinStill, 1);
    EXPECT_EQ(table().SetCurrentStarCount(logic()->LevelResult()), 3);
}

TEST_F(PickupTest, TheKeyHomesInAndFillsHerKeyDisplay)
{
    Boot();
    StartAndPlay(1);
    gm().tables.userCfg.SetKey(1);
    // The display hangs under the hero before the key arrives, so the last check can look for it
    // among her children.
    gm().CreateGameObjectPath("Assets/KestGame/Resources/Game/Info/PlayerKey.prefab", hero()->transform(),
                              0.067f, 1.059f, 0);
    auto* key =
        gm().CreateGameObjectPath<kest::KeyItem>("Assets/KestGame/Resources/Game/Effect/Item_Key.prefab");
    key->transform()->SetPosition({2, 0, 0});
    ke::Ref<kest::KeyItem> ref(key);
    h.RunFrames(2);
    // The key becomes a sibling of the hero, not her child.
    EXPECT_EQ(key->transform()->parent(), hero()->transform()->parent());
    EXPECT_FALSE(key->collider->enabled());
    ASSERT_TRUE(RunUntil([&] { return !ref; }, 4)) << "the key never reached her";
    h.RunSeconds(1);
    EXPECT_EQ(hero()->GetComponentInChildren<kest::KestPlayerKey>(), nullptr) << "the display pops and goes";
}

TEST_F(PickupTest, TheHomingEffectShrinksIntoTheHeroAndIsRemoved)
{
    Boot();
    StartAndPlay(1);
    ke::GameObject* fx = h.scene().CreateObject("Fx", mgr()->transform());
    fx->transform()->SetPosition({3, 3, -1});
    fx->AddComponent<kest::MoveToPlayer>();
    ke::Ref<ke::GameObject> ref(fx);
    h.RunFrames(10);
    // Ten frames are enough to see the shrinking begin while the effect still exists.
    EXPECT_LT(fx->transform()->localScale().x, 1);
    ASSERT_TRUE(RunUntil([&] { return !ref; }, 3));
}

} // namespace klt
