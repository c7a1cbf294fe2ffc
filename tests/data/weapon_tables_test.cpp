// Weapon, effect and skin tables: choices, the offer and shop rules, the level rule, default unlocks.
#include <functional>

#include "data/stored_keys.h"
#include "data_fixture.h"

using namespace kest;

namespace
{

using Sale = WeaponCfg::SkinGoldSkinIndex;

// index names the row of SkinStructs being sold, while key belongs to the sale itself, so one
// weapon can be on sale under several keys, each with its own price.
Sale OnSale(int index, const std::string& key, int gold)
{
    Sale s;
    s.Index = index;
    s.key = key;
    s.Gold = gold;
    return s;
}

// The seven weapons mix the types, so a sale list can hold entries that a mode has to leave out
// next to ones it has to take.
class WeaponTables : public kdt::DataTest
{
protected:
    void SetUp() override
    {
        const WeaponType types[] = {WeaponType::sword, WeaponType::sword, WeaponType::knife, WeaponType::FB,
                                    WeaponType::sword, WeaponType::YWD,   WeaponType::sword};
        for (size_t i = 0; i < std::size(types); ++i)
        {
            WeaponCfg::SkinStruct w;
            w.key = "W" + std::to_string(i);
            w.type = types[i];
            weapons.SkinStructs.push_back(w);
        }
    }
    std::vector<std::string> Keys(const WeaponCfg::Candidates& list)
    {
        std::vector<std::string> out;
        for (const Sale* s : list) out.push_back(s->key);
        return out;
    }
    WeaponCfg weapons; // 0 sword, 1 sword, 2 knife, 3 dart, 4 sword, 5 teleport knife, 6 sword
};

} // namespace

TEST_F(WeaponTables, OfferIsTheCheapestUnownedWeaponOfTheMode)
{
    // Two cheaper entries have to lose here: S_dart at 300 is for the dart mode, and S_knife at
    // 400 sells row 2, which is now owned. That leaves 500 against 700.
    weapons.SkinStructs[2].SetIsUnLock(true);
    weapons.weaponSolderSkins = {OnSale(3, "S_dart", 300), OnSale(1, "S_sword", 500),
                                 OnSale(2, "S_knife", 400), OnSale(4, "S_sword2", 700)};
    Sale* offer = weapons.GetWeaponSolderShow(GameMode::Main);
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(offer->key, "S_sword");

    // Refusing twice raises the price from 500 to 900; the cheaper sword comes first from then on.
    offer->RaiseGoldOffset();
    offer->RaiseGoldOffset();
    // The offer points into weaponSolderSkins, so the raise shows up in element 1. GoldOffset
    // holds the whole raised price, not the difference, and it is also stored under the entry's
    // key followed by GoldOf.
    EXPECT_EQ(weapons.weaponSolderSkins[1].GoldOffset(), 900);
    EXPECT_EQ(prefs().GetInt("S_swordGoldOf", -1), 900);
    EXPECT_EQ(weapons.GetWeaponSolderShow(GameMode::Main)->key, "S_sword2");

    EXPECT_EQ(weapons.GetWeaponSolderShow(GameMode::FBmode)->key, "S_dart");
    // The offer goes to the main hand, so the knife mode is offered main-hand weapons as the main mode is.
    EXPECT_EQ(weapons.GetWeaponSolderShow(GameMode::YWDmode)->key, "S_sword2");
}

TEST_F(WeaponTables, EqualPricesKeepTableOrder)
{
    // Enough entries that an unstable sort would reorder equal prices.
    const int swords[] = {0, 1, 4, 6};
    std::vector<std::string> cheap, dear;
    for (int i = 0; i < 40; ++i)
    {
        const std::string key = "G" + std::to_string(i);
        // Since 7 leaves 1 when divided by 3, the condition holds for i = 0, 3, 6 up to 39: 14
        // entries cost 500 and 26 cost 600, interleaved through the table. The 40 entries share
        // four weapons and all are expected in the list, so entries are not merged per weapon.
        const int price = (i * 7) % 3 == 0 ? 500 : 600;
        weapons.GoldRewardSkins.push_back(OnSale(swords[i % 4], key, price));
        (price == 500 ? cheap : dear).push_back(key);
    }
    std::vector<std::string> want = cheap;
    want.insert(want.end(), dear.begin(), dear.end());
    WeaponCfg::Candidates gold, advert;
    weapons.GetWeaponTmpList(GameMode::Main, gold, advert);
    EXPECT_EQ(Keys(gold), want);
    EXPECT_TRUE(advert.empty());

    // A raised price moves the entry behind every cheaper one.
    weapons.GoldRewardSkins[0].SetGoldOffset(700);
    weapons.GetWeaponTmpList(GameMode::Main, gold, advert);
    // At 700 G0 falls behind the last 600 entry, and G3, the second of the cheap group, moves up
    // to the front.
    EXPECT_EQ(Keys(gold).back(), "G0");
    EXPECT_EQ(Keys(gold).front(), cheap[1]);
}

TEST_F(WeaponTables, ShopShowsWhileTheModeHasAnUnownedWeaponOnSale)
{
    weapons.GoldRewardSkins = {OnSale(1, "G_sword", 600), OnSale(3, "G_dart", 600)};
    weapons.ADRewardSkins = {OnSale(2, "A_knife", 0), OnSale(5, "A_ywd", 0)};
    WeaponCfg::Candidates gold, advert;
    weapons.GetWeaponTmpList(GameMode::Main, gold, advert);
    // The entries for rows 3 and 5 are filtered out, because a dart and a teleport knife are not
    // main-mode weapons. Gold and advert sales come back in separate lists.
    EXPECT_EQ(Keys(gold), (std::vector<std::string>{"G_sword"}));
    EXPECT_EQ(Keys(advert), (std::vector<std::string>{"A_knife"}));
    EXPECT_TRUE(weapons.IsShowWeaponShop(GameMode::Main));

    weapons.SkinStructs[1].SetIsUnLock(true);
    EXPECT_TRUE(weapons.IsShowWeaponShop(GameMode::Main)); // the advert knife is left
    weapons.SkinStructs[2].SetIsUnLock(true);
    // With rows 1 and 2 owned, both main lists are empty. The dart entry still on sale does not
    // keep the main shop open, but it does open the dart mode's.
    EXPECT_FALSE(weapons.IsShowWeaponShop(GameMode::Main));
    EXPECT_TRUE(weapons.IsShowWeaponShop(GameMode::FBmode));
    weapons.SkinStructs[3].SetIsUnLock(true);
    EXPECT_FALSE(weapons.IsShowWeaponShop(GameMode::FBmode));
    EXPECT_TRUE(weapons.IsShowWeaponShop(GameMode::YWDmode));
}

TEST_F(WeaponTables, SaleEntriesPastTheTableAreDropped)
{
    // Indices 70 and -1 lie outside the seven rows. Both cost 100 and would win over S_ok at 900
    // if they were not dropped before the choice.
    weapons.weaponSolderSkins = {OnSale(70, "S_gone", 100), OnSale(-1, "S_neg", 100), OnSale(4, "S_ok", 900)};
    EXPECT_EQ(weapons.GetWeaponSolderShow(GameMode::Main)->key, "S_ok");
    EXPECT_TRUE(h.log().Contains("S_gone"));
}

TEST_F(WeaponTables, LevelRuleWithFirstAndInterval)
{
    struct Case
    {
        int level, first, interval;
        bool due;
    };
    // From -16 to 2147483647 is 2147483663, more than an int holds; it leaves 3 when divided by 7,
    // so that level is not due. The lowest int is written as -2147483647 - 1 because 2147483648
    // does not fit an int.
    const Case cases[] = {
        {5, 5, 3, true},
        {8, 5, 3, true},
        {11, 5, 3, true},
        {6, 5, 3, false},
        {4, 5, 3, false},
        {2, 5, 3, false}, // below the first level, even on the grid
        {5, 5, 0, true},
        {10, 5, 0, false},
        {7, 5, -2, false}, // no interval: only the first level
        {1, 1, 1, true},
        {9, 1, 1, true},
        // A table's first level and interval can be anything: the distance from the first level to the
        // last int must not overflow.
        {2147483647, -16, 7, false},
        {2147483647, -3, 5, true},
        {2147483647, -1, 2, true},
        {2147483647, -2147483647 - 1, 2147483647, false},
        {2147483647, -2147483647 - 1, 1, true},
    };
    // A level is due when it equals the first level or lies past it by a multiple of a positive
    // interval: 11 with first 5 and interval 3 is 6 past, so it is due; 6 is 1 past, so it is not.
    for (const Case& c : cases)
        EXPECT_EQ(WeaponCfg::LevelQualifies(c.level, c.first, c.interval), c.due)
            << c.level << " first " << c.first << " every " << c.interval;

    weapons.FirstShopIndex = 4, weapons.ShopInteralIndex = 4;
    weapons.FBMode_FirstShopIndex = 3, weapons.FBMode_ShopInteralIndex = 0;
    weapons.YWDMode_FirstWeaponSolderIndex = 2, weapons.YWDMode_WeaponSolderInteralIndex = 2;
    EXPECT_TRUE(weapons.IsShopLevel(GameMode::Main, 12));
    EXPECT_FALSE(weapons.IsShopLevel(GameMode::Main, 10));
    EXPECT_TRUE(weapons.IsShopLevel(GameMode::FBmode, 3));
    // With an interval of 0 the shop does not repeat, so level 6 is not due although it is twice
    // the first level.
    EXPECT_FALSE(weapons.IsShopLevel(GameMode::FBmode, 6));
    EXPECT_TRUE(weapons.IsWeaponSolderLevel(GameMode::YWDmode, 6));
    EXPECT_FALSE(weapons.IsWeaponSolderLevel(GameMode::Main, 6)); // main offer: first 0, interval 0
}

TEST_F(WeaponTables, ChoicesAreClampedIntoTheirTables)
{
    // The last valid rows are 6 for the weapons, 11 for the effects and 9 for the skins; a choice
    // past the table ends at these values.
    WeaponEffectCfg effects;
    effects.SkinStructs.resize(12);
    SkinCfg skins;
    skins.SkinStructs.resize(10);
    weapons.SetCurrentWeaponSkinIndex(20);
    EXPECT_EQ(weapons.CurrentWeaponSkinIndex(), 6);
    EXPECT_EQ(weapons.CurrentWeaponSkinIndex_OtherHand(), 6); // the stored default 40 is past this table
    weapons.SetCurrentWeaponSkinIndex_OtherHand(3);
    EXPECT_EQ(weapons.CurrentWeapon_OtherHand(), &weapons.SkinStructs[3]);
    effects.SetCurrentWeaponEffectIndex_OtherHand(15);
    // The setter clamps before it stores: 15 becomes 11 in the prefs themselves, not just when
    // read back.
    EXPECT_EQ(prefs().GetInt(keys::CurrentWeaponEffectIndex_OtherHand, -1), 11);
    skins.SetCurrentSkinIndex(10);
    EXPECT_EQ(skins.CurrentSkinIndex(), 9);

    struct Case
    {
        std::string_view key;
        int stored, want;
        std::function<int()> read;
    };
    const Case cases[] = {
        {keys::CurrentWeaponSkinIndex, 99, 6, [&] { return weapons.CurrentWeaponSkinIndex(); }},
        {keys::CurrentWeaponSkinIndex, -4, 0, [&] { return weapons.CurrentWeaponSkinIndex(); }},
        {keys::CurrentWeaponEffectIndex, 12, 11, [&] { return effects.CurrentWeaponEffectIndex(); }},
        {keys::CurrentWeaponEffectIndex_OtherHand, 30, 11,
         [&] { return effects.CurrentWeaponEffectIndex_OtherHand(); }},
        {keys::CurrentSkinIndex, 10, 9, [&] { return skins.CurrentSkinIndex(); }},
    };
    for (const Case& c : cases)
    {
        // Writing the prefs directly goes round the setters, so the getters have to clamp by
        // themselves. A stored index can be past the table or negative; -4 reads as 0.
        prefs().SetInt(c.key, c.stored);
        EXPECT_EQ(c.read(), c.want) << c.key << " = " << c.stored;
    }

    // An empty table has no row to clamp to: the pointers are null, the index is 0 and the type
    // falls back to sword.
    WeaponCfg none;
    EXPECT_EQ(none.CurrentWeapon(), nullptr);
    EXPECT_EQ(none.CurrentWeaponSkinIndex_OtherHand(), 0);
    EXPECT_EQ(none.CurrentWeaponType(), WeaponType::sword);
    EXPECT_EQ(none.GetWeaponSolderShow(GameMode::Main), nullptr);
}

// The use count is stored under Times plus the row's key, and ownership as 1 under the bare key.
// Two rows with equal keys would therefore share both.
TEST_F(WeaponTables, EffectRowsStoreOwnershipAndUseCount)
{
    WeaponEffectCfg effects;
    effects.SkinStructs.resize(2);
    effects.SkinStructs[1].key = "Effect_Fire";
    effects.SkinStructs[1].SetTimes(3);
    effects.SkinStructs[1].SetIsUnLock(true);
    EXPECT_EQ(prefs().GetInt("TimesEffect_Fire", -1), 3);
    EXPECT_EQ(prefs().GetInt("Effect_Fire", -1), 1);
    EXPECT_EQ(WeaponEffectCfg::UIPath("Assets/X/Effect_Fire.prefab"), "Assets/X/Effect_Fire_UI.prefab");
}

TEST_F(WeaponTables, DefaultItemsAreUnlockedAndMissingRowsSkipped)
{
    GameTables full;
    full.skinCfg.SkinStructs.resize(10);
    full.weaponCfg.SkinStructs.resize(41);
    full.weaponEffectCfg.SkinStructs.resize(12);
    for (size_t i = 0; i < 41; ++i) full.weaponCfg.SkinStructs[i].key = "Weapon" + std::to_string(i);
    for (size_t i = 0; i < 12; ++i) full.weaponEffectCfg.SkinStructs[i].key = "Effect" + std::to_string(i);
    full.skinCfg.SkinStructs[0].key = "Skin0";
    full.UnlockDefaultItems();
    EXPECT_TRUE(full.skinCfg.SkinStructs[0].isUnLock());
    EXPECT_TRUE(full.weaponCfg.SkinStructs[0].isUnLock());
    EXPECT_TRUE(full.weaponCfg.SkinStructs[40].isUnLock());
    EXPECT_FALSE(full.weaponCfg.SkinStructs[1].isUnLock());
    EXPECT_TRUE(full.weaponEffectCfg.SkinStructs[0].isUnLock());
    EXPECT_TRUE(full.weaponEffectCfg.SkinStructs[9].isUnLock());
    EXPECT_FALSE(full.weaponEffectCfg.SkinStructs[8].isUnLock());
    EXPECT_TRUE(h.log().records().empty());

    // These tables stop short of the defaults: no skins at all, weapons up to row 4 and effects up
    // to row 8, one short of row 9. Each missing row is logged and skipped, and row 0 of the other
    // two tables is still unlocked.
    GameTables shortTables;
    shortTables.weaponCfg.SkinStructs.resize(5);
    shortTables.weaponCfg.SkinStructs[0].key = "Weapon0";
    shortTables.weaponEffectCfg.SkinStructs.resize(9);
    shortTables.weaponEffectCfg.SkinStructs[0].key = "Effect0";
    shortTables.UnlockDefaultItems();
    EXPECT_TRUE(shortTables.weaponCfg.SkinStructs[0].isUnLock());
    EXPECT_TRUE(shortTables.weaponEffectCfg.SkinStructs[0].isUnLock());
    EXPECT_TRUE(h.log().Contains("SkinCfg has no row 0"));
    EXPECT_TRUE(h.log().Contains("WeaponCfg has no row 40"));
    EXPECT_TRUE(h.log().Contains("WeaponEffectCfg has no row 9"));
}
