// The weapon offer at the start of a level (level 3 of the shipped tables) over a real level: what is
// offered, taking it for a video, declining it, and that it is not offered again in that level.
#include <gtest/gtest-spi.h>

#include "hero/kest_player.h"
#include "hero/kest_skin.h"
#include "screens_fixture.h"
#include "ui/hud/ui_hall.h"
#include "ui/screens/ui_show_reward.h"
#include "ui/screens/ui_weapon_solder.h"

namespace kst
{
namespace
{

using kest::GameStatus;

class SolderTest : public ScreensTest
{
protected:
    void SetUp() override
    {
        skipOffers = false;
        Boot();
        Run(0.3);
    }
    kest::UIWeaponSolder* offer() { return Screen<kest::UIWeaponSolder>(kest::ui_paths::UIWeaponSolder); }
    kest::WeaponCfg& weapons() { return gm().tables.weaponCfg; }
    /// Starts level 3 and runs until the offer is open.
    void StartOfferLevel()
    {
        StartLevel(3);
        ASSERT_TRUE(RunUntil([this] { return offer() != nullptr; }, 8));
        Run(0.1);
    }
    int Price(const std::string& key)
    {
        for (const auto& e : weapons().weaponSolderSkins)
            if (e.key == key) return e.GoldOffset();
        return -1;
    }
};

TEST_F(SolderTest, TheCheapestUnownedMainHandWeaponIsOfferedOverAHiddenHud)
{
    StartOfferLevel();
    ASSERT_NE(offer()->info, nullptr);
    EXPECT_EQ(offer()->info->key, "Solder_01"); // row 8 at 500; the dart at 500 does not fit the main mode
    EXPECT_EQ(offer()->weaponIndex, 8);
    EXPECT_FALSE(hud()->gameObject()->activeSelf());
    EXPECT_FALSE(gm().sceneReflection->GetObject("Light")->activeSelf());
    EXPECT_NE(offer()->model.Get(), nullptr) << "a hero model shows the weapon";
}

TEST_F(SolderTest, DecliningRaisesThePriceAndTheLevelGoesOnWithoutIt)
{
    StartOfferLevel();
    ASSERT_TRUE(ui.Click("No"));
    Run(0.1);
    EXPECT_EQ(offer(), nullptr);
    EXPECT_EQ(Price("Solder_01"), 700);
    EXPECT_FALSE(weapons().SkinStructs[8].isUnLock());
    EXPECT_TRUE(hud()->gameObject()->activeSelf());
    EXPECT_TRUE(gm().sceneReflection->GetObject("Light")->activeSelf());
    EXPECT_TRUE(RunUntil([this] { return CanAim(); }, 3));
    // A replay of the level does not offer it again.
    gm().ResetGame();
    ASSERT_TRUE(RunUntil([this] { return gm().gameStatus() == GameStatus::Play; }, 6));
    Run(1.0);
    EXPECT_EQ(offer(), nullptr);
}

TEST_F(SolderTest, TakingItForAVideoPutsItInTheHeroHandAndShowsIt)
{
    StartOfferLevel();
    ke::Ref<kest::KestSkin> before = hero()->skin;
    ASSERT_TRUE(ui.Click("AD")); // ads on, none loaded: nothing yet
    EXPECT_FALSE(weapons().SkinStructs[8].isUnLock());
    EXPECT_NE(offer(), nullptr);
    gm().OnADPlayResult.Invoke(0, "");
    EXPECT_TRUE(weapons().SkinStructs[8].isUnLock());
    EXPECT_EQ(weapons().CurrentWeaponSkinIndex(), 8);
    Run(0.1);
    EXPECT_EQ(offer(), nullptr);
    ASSERT_NE(Screen<kest::UIShowReward>(kest::ui_paths::UIShowReward), nullptr);
    EXPECT_EQ(ui.Text("UIShowReward(Clone)/Panel/Ribbon/Title"), "NEW WEAPON");
    ASSERT_NE(hero()->skin.Get(), nullptr);
    EXPECT_NE(hero()->skin.Get(), before.Get()) << "she wears it at once";
    EXPECT_EQ(Price("Solder_01"), 500) << "a taken weapon's price stays";
    ASSERT_TRUE(ui.Click("BtnOk"));
    EXPECT_TRUE(RunUntil([this] { return CanAim(); }, 3));
}

} // namespace
} // namespace kst
