// The effect trial after the last level of a count span, and the keep-or-give-back screen after the
// next level, over scored levels: which effect is lent, what OK, Get and No store, and the over screen
// that follows either way.
#include <gtest/gtest-spi.h>

#include "data/stored.h"
#include "data/stored_keys.h"
#include "engine/ui/button.h"
#include "screens_fixture.h"
#include "ui/screens/ui_weapon_effect_get.h"

namespace kst
{
namespace
{

using kest::GameStatus;

class TrialTest : public ScreensTest
{
protected:
    void SetUp() override
    {
        Boot();
        Run(0.3); // past the start's default unlocks
    }
    kest::WeaponEffectCfg& effects() { return gm().tables.weaponEffectCfg; }
    kest::UIWeaponEffectGet* trial()
    {
        return Screen<kest::UIWeaponEffectGet>(kest::ui_paths::UIWeaponEffectGet);
    }
    /// Wins level 9, the last of the first span: the trial opens.
    void WinSpanEnd()
    {
        FinishScoredLevel(true, 8, 8, false);
        Run(0.1);
        ASSERT_NE(trial(), nullptr);
        ASSERT_EQ(over(), nullptr);
    }
    /// Wins level 10: the keep screen opens.
    void WinNext()
    {
        FinishScoredLevel(true, 9, 9, false);
        Run(0.1);
        ASSERT_NE(trial(), nullptr);
        ASSERT_FALSE(trial()->isTry);
    }
    bool Shown(const char* path) { return Active(std::string("UIWeaponEffectGet(Clone)/Panel/") + path); }
};

TEST_F(TrialTest, TheLeastDeclinedLockedEffectIsLentAndOkOpensTheOverScreen)
{
    // Row 1 was declined twice; rows 2 and 3 never: the tie goes to the lower index.
    effects().SkinStructs[1].SetTimes(2);
    effects().SetCurrentWeaponEffectIndex(0);
    WinSpanEnd();
    EXPECT_TRUE(trial()->isTry);
    EXPECT_EQ(trial()->needCheck, 2);
    EXPECT_TRUE(Shown("OK"));
    EXPECT_FALSE(Shown("Get"));
    EXPECT_FALSE(Shown("No"));
    ASSERT_TRUE(ui.Click("OK"));
    EXPECT_EQ(effects().CurrentWeaponEffectIndex(), 2);
    EXPECT_EQ(kest::GetStoredInt(kest::keys::OnTry, -1), 0);
    EXPECT_FALSE(effects().SkinStructs[2].isUnLock()) << "lent, not given";
    Run(0.1);
    EXPECT_EQ(trial(), nullptr);
    EXPECT_NE(over(), nullptr);
}

TEST_F(TrialTest, GivingItBackRestoresTheEffectAndCountsTheDecline)
{
    effects().SetCurrentWeaponEffectIndex(4);
    effects().SkinStructs[4].SetIsUnLock(true);
    WinSpanEnd();
    const int lent = trial()->needCheck;
    ASSERT_TRUE(ui.Click("OK"));
    ASSERT_EQ(effects().CurrentWeaponEffectIndex(), lent);
    WinNext();
    EXPECT_EQ(trial()->needCheck, lent) << "the same effect comes back to be kept";
    EXPECT_EQ(ui.Text("UIWeaponEffectGet(Clone)/Panel/Ribbon/Title"), "NEW EFFECT");
    EXPECT_FALSE(Shown("OK"));
    EXPECT_NONFATAL_FAILURE(ui.Click("No"), "is not interactable"); // for a moment and a half
    Run(1.5);
    ASSERT_TRUE(ui.Click("No"));
    EXPECT_EQ(effects().CurrentWeaponEffectIndex(), 4);
    EXPECT_EQ(effects().SkinStructs[size_t(lent)].times(), 1);
    EXPECT_FALSE(effects().SkinStructs[size_t(lent)].isUnLock());
    Run(0.1);
    EXPECT_NE(over(), nullptr);
}

TEST_F(TrialTest, KeepingItNeedsAWatchedVideoAndThenItIsOwned)
{
    WinSpanEnd();
    const int lent = trial()->needCheck;
    ASSERT_TRUE(ui.Click("OK"));
    WinNext();
    ASSERT_TRUE(ui.Click("Get")); // ads on, none loaded
    EXPECT_FALSE(effects().SkinStructs[size_t(lent)].isUnLock());
    gm().OnADPlayResult.Invoke(0, "failed");
    EXPECT_FALSE(effects().SkinStructs[size_t(lent)].isUnLock());
    EXPECT_NE(trial(), nullptr);
    gm().OnADPlayResult.Invoke(0, "");
    EXPECT_TRUE(effects().SkinStructs[size_t(lent)].isUnLock());
    EXPECT_EQ(effects().CurrentWeaponEffectIndex(), lent);
    Run(0.1);
    EXPECT_EQ(trial(), nullptr);
    EXPECT_NE(over(), nullptr);
}

TEST_F(TrialTest, WithEveryFittingEffectOwnedTheOverScreenComesAtOnce)
{
    for (auto& row : effects().SkinStructs) row.SetIsUnLock(true);
    FinishScoredLevel(true, 8, 8, false);
    Run(0.1);
    EXPECT_EQ(trial(), nullptr);
    EXPECT_NE(over(), nullptr);
}

TEST_F(TrialTest, EachModeIsOfferedItsOwnKind)
{
    struct Case
    {
        kest::GameMode mode;
        int first; // the lowest locked row of a kind the mode takes
    };
    // Rows 1-8 are the main hand's, 9 and 10 the darts', 11 the teleport knife's; 9 is owned at start.
    const Case cases[] = {
        {kest::GameMode::Main, 1}, {kest::GameMode::FBmode, 10}, {kest::GameMode::YWDmode, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(kest::UIWeaponEffectGet::ChooseEffect(effects(), c.mode), c.first) << int(c.mode);
    for (int i = 1; i <= 8; ++i) effects().SkinStructs[size_t(i)].SetIsUnLock(true);
    EXPECT_EQ(kest::UIWeaponEffectGet::ChooseEffect(effects(), kest::GameMode::YWDmode), 11);
    EXPECT_EQ(kest::UIWeaponEffectGet::ChooseEffect(effects(), kest::GameMode::Main), -1);
}

} // namespace
} // namespace kst
