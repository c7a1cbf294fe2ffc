// The skin screen from the hall and from a level: the three tabs of each mode, silhouettes that do not
// react, and a choice worn at once.
#include <gtest/gtest-spi.h>

#include "engine/ui/image.h"
#include "hero/kest_player.h"
#include "hero/kest_skin.h"
#include "screens_fixture.h"
#include "ui/screens/ui_skin.h"

namespace kst
{
namespace
{

using kest::GameMode;

// The helpers below read skin()->Items() afresh on each call, so they follow a tab switch. Apart
// from skin() and OpenFromHall, they need the screen to be open, as they use the pointer
// unchecked.
class SkinTest : public ScreensTest
{
protected:
    void SetUp() override
    {
        Boot();
        Run(0.3);
    }
    kest::UISkin* skin() { return Screen<kest::UISkin>(kest::ui_paths::UISkin); }
    // A failed ASSERT here ends this helper but not the test that called it.
    void OpenFromHall()
    {
        ASSERT_TRUE(ui.Click("UIHall_Real(Clone)/Skin"));
        Run(0.6);
        ASSERT_NE(skin(), nullptr);
    }
    /// The rows listed now, in order, and which are locked.
    std::vector<int> Rows()
    {
        std::vector<int> out;
        // A locked entry keeps its place but gives -1 for its row: row 0 owned and row 1 locked
        // read as {0, -1}.
        for (kest::UISkinItem* i : skin()->Items()) out.push_back(i->locked ? -1 : i->number);
        return out;
    }
    size_t Count() { return skin()->Items().size(); }
    kest::UISkinItem* Item(const std::string& name)
    {
        for (kest::UISkinItem* i : skin()->Items())
            if (i->gameObject()->name() == name) return i;
        return nullptr;
    }
    bool Chosen(const std::string& name)
    {
        kest::UISkinItem* i = Item(name);
        // The choice shows as a frame of full opacity; an absent entry or frame counts as not
        // chosen.
        return i && i->bgFrame && i->bgFrame->color.a == 1;
    }
};

TEST_F(SkinTest, EachTabListsItsRowsOfTheModeWithSilhouettesForLockedOnes)
{
    struct Case
    {
        GameMode mode;
        const char* tab;
        size_t count;
        // Dart rows follow the others in the same numbering: 9 classic effects take rows 0-8, so
        // the dart effects start at 9, as the darts start at 40 after weapons 0-39.
        int firstRow; // of the first entry
    };
    // 10 skins; 40 main-hand weapons (rows 0-39) or 5 darts (40-44); 9 classic effects or 2 dart ones.
    const Case cases[] = {{GameMode::Main, "Skin", 10, 0},    {GameMode::Main, "Weapon", 40, 0},
                          {GameMode::Main, "Effect", 9, 0},   {GameMode::FBmode, "Weapon", 5, 40},
                          {GameMode::FBmode, "Effect", 2, 9}, {GameMode::YWDmode, "Weapon", 40, 0}};
    OpenFromHall();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.tab) + " " + kest::GameModeName(c.mode));
        gm().gameMode = c.mode;
        // The mode is set first because the rows listed depend on it. Refreshing directly lets one
        // open screen go through all the cases.
        skin()->RefreshContent(c.tab);
        Run(0.05);
        // This must stop the test on a wrong count, since front() below is undefined on an empty
        // list.
        ASSERT_EQ(Count(), c.count);
        // Rows() gives -1 for a locked entry, so this also checks that the first entry is
        // unlocked: the dart weapon case passes only if row 40 is owned.
        EXPECT_EQ(skin()->Items().front()->number == -1 ? -1 : Rows().front(), c.firstRow);
        for (kest::UISkinItem* i : skin()->Items())
            if (i->locked)
            {
                EXPECT_FALSE(i->button->interactable());
                EXPECT_EQ(i->role->color.r + i->role->color.g + i->role->color.b, 0.f) << "a silhouette";
            }
    }
}

TEST_F(SkinTest, TheTabsSwitchTheListAndALockedEntryIgnoresTouches)
{
    OpenFromHall();
    EXPECT_EQ(skin()->shownTab, "Skin");
    EXPECT_EQ(Rows().front(), 0);
    EXPECT_EQ(Rows()[1], -1) << "skin 1 is locked";
    EXPECT_TRUE(Chosen("SkinItem_0"));
    // Clicking a button that is not interactable makes ui.Click report a failure of its own. The
    // macro expects that failure and checks its text, so the refused touch passes the test.
    EXPECT_NONFATAL_FAILURE(ui.Click("SkinItem_1"), "is not interactable");
    EXPECT_EQ(gm().tables.skinCfg.CurrentSkinIndex(), 0);
    ASSERT_TRUE(ui.Click("Weapon"));
    EXPECT_EQ(skin()->shownTab, "Weapon");
    EXPECT_EQ(Count(), 40u);
    ASSERT_TRUE(ui.Click("Effect"));
    EXPECT_EQ(Count(), 9u);
    EXPECT_TRUE(Chosen("EffectItem_0"));
}

TEST_F(SkinTest, ChoosingAnOwnedWeaponWearsItAtOnceInTheHall)
{
    // Unlocked before the screen opens, so that the list is built with this entry open to touches.
    gm().tables.weaponCfg.SkinStructs[3].SetIsUnLock(true);
    OpenFromHall();
    // Kept from before the choice, to tell a rebuilt model from the same one still standing.
    ke::Ref<kest::KestSkin> model = hall()->kestSkin;
    ASSERT_TRUE(ui.Click("Weapon"));
    ASSERT_TRUE(ui.Click("WeaponItem_3"));
    EXPECT_EQ(gm().tables.weaponCfg.CurrentWeaponSkinIndex(), 3);
    EXPECT_TRUE(Chosen("WeaponItem_3"));
    EXPECT_FALSE(Chosen("WeaponItem_0"));
    EXPECT_NE(hall()->kestSkin.Get(), model.Get()) << "the hall's model was made again";
    // Choosing the chosen one again rebuilds the model again.
    model = hall()->kestSkin;
    ASSERT_TRUE(ui.Click("WeaponItem_3"));
    EXPECT_NE(hall()->kestSkin.Get(), model.Get());
    ASSERT_TRUE(ui.Click("UISkin(Clone)/BgDown/Close"));
    Run(0.1);
    EXPECT_EQ(skin(), nullptr);
}

TEST_F(SkinTest, InTheDartModeADartChangesOnlyTheOtherHand)
{
    gm().tables.weaponCfg.SkinStructs[41].SetIsUnLock(true);
    // Set before opening, so that the Weapon tab lists the darts, rows 40-44, instead of rows
    // 0-39.
    gm().gameMode = GameMode::FBmode;
    OpenFromHall();
    ASSERT_TRUE(ui.Click("Weapon"));
    EXPECT_TRUE(Chosen("WeaponItem_40"));
    ASSERT_TRUE(ui.Click("WeaponItem_41"));
    EXPECT_EQ(gm().tables.weaponCfg.CurrentWeaponSkinIndex_OtherHand(), 41);
    // The main hand still holds weapon 0: the dart was stored under the other hand's index alone.
    EXPECT_EQ(gm().tables.weaponCfg.CurrentWeaponSkinIndex(), 0);
}

TEST_F(SkinTest, FromALevelTheHeroWearsTheChoiceAndTheLevelGoesOn)
{
    gm().tables.weaponCfg.SkinStructs[3].SetIsUnLock(true);
    // This fixture leaves guides on, so they are all marked as done to keep one from coming up in
    // the level.
    for (kest::GuidItem& g : gm().tables.guidCfg.needGuidLevel) g.SetIsGuided(true);
    StartAndPlay(1);
    ke::Ref<kest::KestSkin> worn = hero()->skin;
    ASSERT_TRUE(ui.Click("BtnSkin"));
    Run(0.6);
    ASSERT_NE(skin(), nullptr);
    ASSERT_TRUE(ui.Click("Weapon"));
    ASSERT_TRUE(ui.Click("WeaponItem_3"));
    // Checked first because a null skin would also differ from the old one and pass the next line.
    ASSERT_NE(hero()->skin.Get(), nullptr);
    EXPECT_NE(hero()->skin.Get(), worn.Get());
    ASSERT_TRUE(ui.Click("UISkin(Clone)/BgDown/Close"));
    Run(0.1);
    EXPECT_EQ(gm().gameStatus(), kest::GameStatus::Play);
    // Aiming may take some frames to return after the screen closes, so it gets up to 3 seconds.
    EXPECT_TRUE(RunUntil([this] { return CanAim(); }, 3));
}

} // namespace
} // namespace kst
