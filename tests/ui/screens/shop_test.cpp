// The weapon shop over the real room and screen: what it puts on sale, buying with gold or a video,
// not enough gold, the other hand, and the price raised for what was left behind.
#include <gtest/gtest-spi.h>

#include "engine/ui/button.h"
#include "screens_fixture.h"
#include "ui/screens/ui_show_reward.h"
#include "ui/screens/ui_weapon_shop.h"

namespace kst
{
namespace
{

using kest::GameMode;
using kest::GameStatus;

class ShopTest : public ScreensTest
{
protected:
    void SetUp() override
    {
        Boot();
        Run(0.3); // past the start's default unlocks
    }
    kest::WeaponCfg& weapons() { return gm().tables.weaponCfg; }
    /// Enters the weapon room of `mode` from the hall and lets the shop start.
    void EnterShop(GameMode mode = GameMode::Main)
    {
        gm().gameMode = mode;
        gm().SwitchToGameStatus(GameStatus::RewardWeapon);
        ASSERT_EQ(gm().gameStatus(), GameStatus::RewardWeapon);
        Run(0.1);
        ASSERT_NE(shop(), nullptr);
    }
    kest::UIWeaponShop* shop() { return Screen<kest::UIWeaponShop>(kest::ui_paths::UIWeaponShop); }
    kest::UIShowReward* shown() { return Screen<kest::UIShowReward>(kest::ui_paths::UIShowReward); }
    std::string Slot(int i) { return "UIWeaponShop(Clone)/Slots/Slot" + std::to_string(i) + "/Buy"; }
    /// The slots as (weapon row, sold for a video).
    std::vector<std::pair<int, bool>> Slots()
    {
        std::vector<std::pair<int, bool>> out;
        for (const kest::UIWeaponItem& s : shop()->UIWeaponItems) out.push_back({s.weaponCfgIndex, s.isAD});
        return out;
    }
    int Price(const std::vector<kest::WeaponCfg::SkinGoldSkinIndex>& list, int row)
    {
        for (const auto& e : list)
            if (e.Index == row) return e.GoldOffset();
        return -1;
    }
    size_t Toasts(const std::string& msg) { return toasts() ? toasts()->ShownCount(msg) : 0; }
};

TEST_F(ShopTest, TwoCheapestForGoldAndTheRestForAVideo)
{
    EnterShop();
    // Main-mode gold list: rows 1 (150), 2 (300), 3 (600), 5 (900); video list: 6, 7.
    EXPECT_EQ(Slots(), (std::vector<std::pair<int, bool>>{{1, false}, {2, false}, {6, true}}));
    EXPECT_EQ(ui.Text(Slot(0) + "/Price"), "150");
    EXPECT_EQ(ui.Text(Slot(2) + "/Price"), "");
    EXPECT_FALSE(Active("BtnNext"));
    Run(3.0);
    EXPECT_TRUE(Active("BtnNext"));
}

TEST_F(ShopTest, OneGoldEntryFillsSlotZeroAndTheOthersByVideo)
{
    for (int row : {2, 3, 5}) weapons().SkinStructs[size_t(row)].SetIsUnLock(true);
    EnterShop();
    EXPECT_EQ(Slots(), (std::vector<std::pair<int, bool>>{{1, false}, {6, true}, {7, true}}));
}

TEST_F(ShopTest, BuyingTakesTheGoldAndNotEnoughGoldChangesNothing)
{
    gm().tables.userCfg.SetGold(200);
    EnterShop();
    ASSERT_TRUE(ui.Click(Slot(1))); // 300
    EXPECT_EQ(gm().tables.userCfg.Gold(), 200);
    EXPECT_FALSE(weapons().SkinStructs[2].isUnLock());
    EXPECT_EQ(shown(), nullptr);
    Run(0.1);
    EXPECT_EQ(Toasts("Not Enough Gold"), 1u);

    ASSERT_TRUE(ui.Click(Slot(0))); // 150
    EXPECT_EQ(gm().tables.userCfg.Gold(), 50);
    EXPECT_TRUE(weapons().SkinStructs[1].isUnLock());
    EXPECT_EQ(weapons().CurrentWeaponSkinIndex(), 1);
    ASSERT_NE(shown(), nullptr);
    EXPECT_EQ(ui.Text("UIShowReward(Clone)/Panel/Ribbon/Title"), "NEW WEAPON");
    EXPECT_FALSE(Active(Slot(0))) << "a taken weapon's button goes";
    Run(1.0);
    EXPECT_EQ(ui.Text("UIWeaponShop(Clone)/Gold/GoldText"), "50");
}

TEST_F(ShopTest, AVideoWeaponNeedsAWatchedVideo)
{
    EnterShop();
    ASSERT_TRUE(ui.Click(Slot(2))); // ads on, none loaded
    Run(0.1);
    EXPECT_EQ(Toasts(kest::kAdNotReady), 1u);
    EXPECT_FALSE(weapons().SkinStructs[6].isUnLock());
    gm().OnADPlayResult.Invoke(0, "failed");
    EXPECT_FALSE(weapons().SkinStructs[6].isUnLock());
    gm().OnADPlayResult.Invoke(0, "");
    EXPECT_TRUE(weapons().SkinStructs[6].isUnLock());
    EXPECT_EQ(weapons().CurrentWeaponSkinIndex(), 6);
    gm().tables.weaponCfg.SetCurrentWeaponSkinIndex(0);
    gm().OnADPlayResult.Invoke(0, ""); // a stray result grants nothing more
    EXPECT_EQ(weapons().CurrentWeaponSkinIndex(), 0);
}

TEST_F(ShopTest, ADartGoesToTheOtherHandOnly)
{
    gm().tables.userCfg.SetGold(5000);
    weapons().SetCurrentWeaponSkinIndex(0);
    EnterShop(GameMode::FBmode);
    // Dart-mode lists: gold 41; video 42.
    ASSERT_EQ(Slots(), (std::vector<std::pair<int, bool>>{{41, false}, {42, true}, {-1, false}}));
    EXPECT_FALSE(Active(Slot(2)));
    ASSERT_TRUE(ui.Click(Slot(0)));
    EXPECT_EQ(weapons().CurrentWeaponSkinIndex_OtherHand(), 41);
    EXPECT_EQ(weapons().CurrentWeaponSkinIndex(), 0);
    EXPECT_EQ(gm().tables.userCfg.Gold(), 5000 - 150);
}

TEST_F(ShopTest, LeavingRaisesThePriceOfWhatWasOfferedAndNotTaken)
{
    gm().noAD = true;
    gm().tables.userCfg.SetGold(0);
    EnterShop(GameMode::FBmode);    // two slots filled, one empty
    ASSERT_TRUE(ui.Click(Slot(1))); // the video dart, granted at once with ads off
    EXPECT_TRUE(weapons().SkinStructs[42].isUnLock());
    gm().UIMgr->CloseByPath(kest::ui_paths::UIShowReward);
    Run(3.0);
    states.clear();
    ASSERT_TRUE(ui.Click("BtnNext"));
    EXPECT_EQ(Price(weapons().GoldRewardSkins, 41), 350) << "left behind: 150 + 200";
    EXPECT_EQ(Price(weapons().ADRewardSkins, 42), 0) << "taken: not raised";
    EXPECT_EQ(Price(weapons().GoldRewardSkins, 45), 300) << "never on offer here: not raised";
    ASSERT_TRUE(RunUntil([&] { return gm().gameStatus() == GameStatus::Loading_FB; }, 5));
    EXPECT_EQ(std::count(states.begin(), states.end(), GameStatus::RewardOver), 1);
}

} // namespace
} // namespace kst
