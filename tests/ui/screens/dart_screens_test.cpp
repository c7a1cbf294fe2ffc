// The dart mode's screens around its levels: the hall's dart page locked, unlocked on the main over
// screen at the end of its progress and presented in the hall, then played from its start button; and
// the level list of the shipped dart levels, two cards of sixteen with stars, locks and the current
// level; the weapon offer at a level's start; the over screen after a win with darts used.
#include "dart_fixture.h"
#include "data/stored.h"
#include "data/stored_keys.h"
#include "engine/core/scene.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_query.h"
#include "screens_fixture.h"
#include "tasks/kest_task_mgr_fb.h"
#include "ui/hud/ui_hall_fb.h"
#include "ui/screens/ui_over_fb.h"
#include "ui/screens/ui_task.h"
#include "ui/screens/ui_weapon_solder.h"

namespace kst
{
namespace
{

using kest::GameMode;
using kest::GameStatus;
using kest::TaskStatus;

class DartPageTest : public ScreensTest
{
};

TEST_F(DartPageTest, IsLockedUntilTheMainProgressUnlocksItThenPlaysFromTheHall)
{
    Boot();
    Run(2.5);
    ASSERT_TRUE(Active("Page1/Lock")) << "a new player's dart page is locked";
    EXPECT_TRUE(Active("Page1/Lock/Video"));
    EXPECT_FALSE(Active("Page1/Lock/Soon")) << "the mode has levels: the lock offers the video";
    // Level 20 is the furthest, the progress one step from its end: its win opens the mode. It ends a
    // count span too: the effect trial comes first, and its OK leads on to the over screen.
    kest::UIOver::SetPercent(95);
    FinishScoredLevel(true, 19, 19, false);
    Run(0.1);
    ASSERT_TRUE(ui.Click("OK"));
    Run(0.1);
    ASSERT_NE(over(), nullptr);
    Run(3.0);
    EXPECT_EQ(kest::GetStoredInt(kest::keys::ModeIsUnLock(GameMode::FBmode), 0), 1);
    EXPECT_EQ(kest::UIOver::percent(), 0);
    EXPECT_TRUE(Active("Group3")) << "GO! to the new mode";
    // Back in the hall the unlock is presented once: the strip slides to the dart page, the lock goes.
    gm().UIMgr->CloseAll(false);
    gm().SwitchToGameStatus(GameStatus::Hall);
    Run(2.0);
    EXPECT_EQ(gm().gameMode, GameMode::FBmode);
    EXPECT_FALSE(Active("Page1/Lock"));
    EXPECT_EQ(ui.Text("ModeText"), "SHURIKEN");
    Run(1.0);
    // Its start button plays its first level.
    states.clear();
    ASSERT_TRUE(ui.Click("Page1/Start"));
    EXPECT_EQ(states.front(), GameStatus::Loading_FB);
    ASSERT_TRUE(RunUntil([this] { return gm().gameStatus() == GameStatus::Play_FB; }, 4));
    EXPECT_EQ(gm().tables.taskCfg_FB.PlayedTaskIndex_FB(), 0);
    ASSERT_NE(gm().GameLogic_FB.Get(), nullptr);
    EXPECT_NE(gm().GameLogic_FB->TaskMgrObject(), nullptr);
}

class DartListTest : public klt::DartTest
{
protected:
    DartListTest() : DartTest({}) {}
    kest::UITask* list()
    {
        return dynamic_cast<kest::UITask*>(gm().UIMgr->GetUIByPath(kest::ui_paths::UITask));
    }
    TaskStatus Shown(int number)
    {
        ke::GameObject* go = h.scene().Find("Level_" + std::to_string(number));
        auto* item = go->GetComponent<kest::UITaskLevelItem>();
        if (item->current->activeSelf()) return TaskStatus::Current;
        if (item->locked->activeSelf()) return TaskStatus::Lock;
        return TaskStatus::Unlock;
    }
};

TEST_F(DartListTest, ShowsTwoCardsOfSixteenWithStarsLocksAndTheCurrentLevel)
{
    kest::SetStoredInt(kest::keys::ModeIsUnLock(GameMode::FBmode), 1);
    kest::SetStoredInt(kest::keys::BiggestLevel_FB, 17);
    kest::SetStoredInt(kest::keys::CurrentTaskIndex_FB, 17);
    Boot();
    kest::TaskCfg_FB& t = tableFB();
    ASSERT_EQ(t.taskStructs_FB.size(), 32u);
    t.taskStructs_FB[0].SetStartCount(3);
    t.taskStructs_FB[16].SetStartCount(1);
    h.RunSeconds(2.5);
    ASSERT_TRUE(ui.ClickPath("Page1/Task"));
    h.RunSeconds(0.3);
    ASSERT_NE(list(), nullptr);
    ASSERT_EQ(list()->CardCount(), 2);
    EXPECT_EQ(list()->content->GetChild(0)->Find("Panel")->childCount(), 16);
    EXPECT_EQ(list()->content->GetChild(1)->Find("Panel")->childCount(), 16);
    EXPECT_EQ(list()->curChapIndex, 1) << "the card of level 18";
    EXPECT_EQ(ui.Text("Chapter_2/Caption/FrameText"), "4/96");
    EXPECT_EQ(Shown(1), TaskStatus::Unlock);
    EXPECT_EQ(Shown(17), TaskStatus::Unlock);
    EXPECT_EQ(Shown(18), TaskStatus::Current);
    EXPECT_EQ(Shown(19), TaskStatus::Lock);
    EXPECT_EQ(Shown(32), TaskStatus::Lock);
    EXPECT_TRUE(ui.IsActive("Level_17/FB/Unlock/Stars/Star0/on"));
    EXPECT_FALSE(ui.IsActive("Level_17/FB/Unlock/Stars/Star1/on"));
    // A reached level starts from the list.
    states.clear();
    ASSERT_TRUE(ui.ClickPath("Level_17/FB/Unlock"));
    EXPECT_EQ(states.front(), GameStatus::Loading_FB);
    EXPECT_EQ(t.PlayedTaskIndex_FB(), 16);
    EXPECT_EQ(t.BiggestLevel_FB(), 17) << "an earlier level keeps the furthest";
    EXPECT_TRUE(AwaitAim(6));
}

class DartOfferTest : public klt::DartTest
{
protected:
    DartOfferTest() : DartTest({}) {}
    kest::UIWeaponSolder* offer()
    {
        return dynamic_cast<kest::UIWeaponSolder*>(gm().UIMgr->GetUIByPath(kest::ui_paths::UIWeaponSolder));
    }
};

// The offer comes over the dart HUD with the weapon it offers, and its own buttons answer it.
TEST_F(DartOfferTest, LevelThreeOffersAWeaponOverTheHudThatNoDeclines)
{
    Boot();
    StartDartAndAim(3);
    ASSERT_TRUE(RunUntil([this] { return offer() != nullptr; }, 2)) << "level 3 offers no weapon";
    h.RunSeconds(0.1);
    ASSERT_NE(offer()->info, nullptr) << "the HUD opened the offer without its row";
    ASSERT_NE(hudFB(), nullptr);
    EXPECT_FALSE(hudFB()->gameObject()->activeSelf()) << "the offer hides the dart HUD";
    const std::string offered = offer()->info->key;
    ASSERT_TRUE(ui.Click("No"));
    ASSERT_TRUE(RunUntil([this] { return offer() == nullptr; }, 2)) << "No did not close the offer";
    EXPECT_TRUE(hudFB()->gameObject()->activeSelf());
    for (const auto& row : gm().tables.weaponCfg.SkinStructs)
    {
        if (row.key == offered)
        {
            EXPECT_FALSE(row.isUnLock()) << "declined, yet " << offered << " is owned";
        }
    }
    EXPECT_TRUE(AwaitAim(3));
}

class DartOverTest : public klt::DartTest
{
protected:
    /// Why a click on the active object `name` cannot land ("" when it can).
    std::string Blocked(std::string_view name)
    {
        ke::ClickPoint p;
        std::string why;
        return ke::FindClickPoint(h.game(), name, false, p, why) ? "" : why;
    }
};

TEST_F(DartOverTest, AWinWithDartsUsedOffersRetryClaimAndNextEachWhereItTakesATouch)
{
    Boot();
    StartDartAndAim(klt::kTwo);
    ThrowAt(0); // the enemy straight across
    ASSERT_TRUE(RunUntil([this] { return mgrFB()->LivingEnemyCount() == 1; }, 2));
    ASSERT_TRUE(AwaitAim(7));
    ThrowAt(36); // up at the shelf: won with one dart left, two stars
    ASSERT_TRUE(RunUntil([this] { return Reached(GameStatus::OverLoading_FB); }, 6));
    h.RunSeconds(2.5); // the stars pop in, then the buttons come
    EXPECT_TRUE(ui.IsActive("UIOver_FB(Clone)/Panel/BtnContinue"));
    for (const char* button : {"BtnReset", "BtnTriCoin", "BtnContinue"})
        EXPECT_EQ(Blocked(button), "") << button;
    // RETRY plays the level just won again (its win has already moved the current level on).
    states.clear();
    ASSERT_TRUE(ui.Click("BtnReset"));
    ASSERT_TRUE(RunUntil([this] { return Reached(GameStatus::Loading_FB); }, 5));
    EXPECT_EQ(tableFB().PlayedTaskIndex_FB(), klt::kTwo - 1);
    EXPECT_EQ(tableFB().BiggestLevel_FB(), klt::kTwo) << "the furthest level stays";
    EXPECT_EQ(tableFB().taskStructs_FB[klt::kTwo - 1].startCount(), 2);
}

} // namespace
} // namespace kst
