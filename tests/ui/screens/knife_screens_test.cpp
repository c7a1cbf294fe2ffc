// The knife mode's screens around its levels, over the shipped knife levels: the hall's knife page
// ("TRANSMIT") locked, unlocked by its video (granted at once without adverts), played from its start
// button and on to the next level; level 3's weapon offer over the knife HUD, declined, and not offered
// again on a replay; and the level list of the knife table, two cards with stars, locks and the current
// level.
#include "data/stored.h"
#include "data/stored_keys.h"
#include "engine/ui/text.h"
#include "knife_fixture.h"
#include "ui/hud/ui_hall_ywd.h"
#include "ui/screens/ui_hall_real.h"
#include "ui/screens/ui_over_ywd.h"
#include "ui/screens/ui_task.h"
#include "ui/screens/ui_weapon_solder.h"

namespace kst
{
namespace
{

using kest::GameMode;
using kest::GameStatus;
using kest::TaskStatus;

class KnifeScreens : public klt::KnifeTest
{
protected:
    KnifeScreens() : KnifeTest({}) {}
    kest::UITask* list()
    {
        return dynamic_cast<kest::UITask*>(gm().UIMgr->GetUIByPath(kest::ui_paths::UITask));
    }
    kest::UIOver_YWD* over()
    {
        return dynamic_cast<kest::UIOver_YWD*>(gm().UIMgr->GetUIByPath(kest::ui_paths::UIOver_YWD));
    }
    TaskStatus Shown(int number)
    {
        ke::GameObject* go = h.scene().Find("Level_" + std::to_string(number));
        auto* item = go->GetComponent<kest::UITaskLevelItem>();
        if (item->current->activeSelf()) return TaskStatus::Current;
        if (item->locked->activeSelf()) return TaskStatus::Lock;
        return TaskStatus::Unlock;
    }
    /// A swipe across the mode strip to the next page on the right.
    void NextPage()
    {
        ke::Vec2 from{740, 300};
        ui.Drag(from, {340, 300}, 0.25);
        h.RunSeconds(0.6);
    }
};

TEST_F(KnifeScreens, TheKnifePageUnlocksByVideoAndPlaysFromTheHallOnToTheNextLevel)
{
    Boot();
    gm().noAD = true; // as kest --no-ad
    h.RunSeconds(2.5);
    ASSERT_TRUE(ui.IsActive("Page2/Lock")) << "a new player's knife page is locked";
    EXPECT_TRUE(ui.IsActive("Page2/Lock/Video"));
    EXPECT_FALSE(ui.IsActive("Page2/Lock/Soon")) << "the mode has levels: the lock offers the video";
    NextPage();
    NextPage();
    EXPECT_EQ(gm().gameMode, GameMode::YWDmode);
    EXPECT_EQ(ui.Text("ModeText"), "TRANSMIT");
    ASSERT_TRUE(ui.ClickPath("Page2/Lock"));
    h.RunSeconds(0.5);
    EXPECT_EQ(kest::GetStoredInt(kest::keys::ModeIsUnLock(GameMode::YWDmode), 0), 1) << "granted at once";
    ASSERT_TRUE(RunUntil([this] { return !ui.IsActive("Page2/Lock"); }, 3)) << "the lock stayed";
    states.clear();
    ASSERT_TRUE(ui.ClickPath("Page2/Start"));
    EXPECT_EQ(states.front(), GameStatus::Loading_YWD);
    ASSERT_TRUE(AwaitAim(6));
    EXPECT_EQ(tableYWD().PlayedTaskIndex_YWD(), 0);
    Pull(-108, -108);
    ASSERT_TRUE(RunUntil([this] { return over() && over()->started(); }, 10)) << "level 1 was not won";
    EXPECT_FALSE(over()->isLose);
    EXPECT_EQ(ui.Text("LevelTex"), "LEVEL 1");
    ASSERT_TRUE(RunUntil([this] { return ui.IsActive("BtnContinue"); }, 4));
    states.clear();
    ASSERT_TRUE(ui.Click("BtnContinue"));
    // She leaves; the next level loads, never the hall.
    ASSERT_TRUE(RunUntil([this] { return Reached(GameStatus::Loading_YWD); }, 6));
    EXPECT_FALSE(Reached(GameStatus::Hall));
    EXPECT_EQ(tableYWD().PlayedTaskIndex_YWD(), 1);
    EXPECT_TRUE(AwaitAim(6));
}

TEST_F(KnifeScreens, LevelThreeOffersAWeaponOverTheHudThatNoDeclinesAndAReplayDoesNotOfferAgain)
{
    Boot();
    const auto offer = [this]
    { return dynamic_cast<kest::UIWeaponSolder*>(gm().UIMgr->GetUIByPath(kest::ui_paths::UIWeaponSolder)); };
    StartKnifeAndAim(3);
    ASSERT_TRUE(RunUntil([&offer] { return offer() != nullptr; }, 2)) << "level 3 offers no weapon";
    h.RunSeconds(0.1);
    ASSERT_NE(offer()->info, nullptr) << "the HUD opened the offer without its row";
    EXPECT_EQ(offer()->info->key, "Solder_01"); // a main-hand weapon: the offer puts it in her hand
    ASSERT_NE(hudYWD(), nullptr);
    EXPECT_FALSE(hudYWD()->gameObject()->activeSelf()) << "the offer hides the knife HUD";
    ASSERT_TRUE(ui.Click("No"));
    ASSERT_TRUE(RunUntil([&offer] { return offer() == nullptr; }, 2)) << "No did not close the offer";
    EXPECT_TRUE(hudYWD()->gameObject()->activeSelf());
    EXPECT_FALSE(gm().tables.weaponCfg.SkinStructs[8].isUnLock());
    EXPECT_TRUE(AwaitAim(3));
    // A replay of the level does not offer it again.
    states.clear();
    gm().ResetGame_YWD();
    ASSERT_TRUE(RunUntil([this] { return Reached(GameStatus::Play_YWD); }, 6));
    ASSERT_TRUE(AwaitAim(6));
    h.RunSeconds(1.0);
    EXPECT_EQ(offer(), nullptr);
}

TEST_F(KnifeScreens, TheLevelListShowsTheKnifeTableOnCardsOfSixteen)
{
    kest::SetStoredInt(kest::keys::ModeIsUnLock(GameMode::YWDmode), 1);
    kest::SetStoredInt(kest::keys::BiggestLevel_YWD, 17);
    kest::SetStoredInt(kest::keys::CurrentTaskIndex_YWD, 17);
    Boot();
    kest::TaskCfg_YWD& t = tableYWD();
    ASSERT_EQ(t.taskStructs_YWD.size(), 24u);
    t.taskStructs_YWD[0].SetStartCount(3);
    t.taskStructs_YWD[16].SetStartCount(2);
    h.RunSeconds(2.5);
    gm().gameMode = GameMode::YWDmode;
    ASSERT_TRUE(ui.ClickPath("Page2/Task"));
    h.RunSeconds(0.3);
    ASSERT_NE(list(), nullptr);
    ASSERT_EQ(list()->CardCount(), 2);
    EXPECT_EQ(list()->content->GetChild(0)->Find("Panel")->childCount(), 16);
    EXPECT_EQ(list()->content->GetChild(1)->Find("Panel")->childCount(), 8);
    EXPECT_EQ(list()->curChapIndex, 1) << "the card of level 18";
    EXPECT_EQ(ui.Text("Chapter_2/Caption/FrameText"), "5/72");
    EXPECT_EQ(Shown(1), TaskStatus::Unlock);
    EXPECT_EQ(Shown(17), TaskStatus::Unlock);
    EXPECT_EQ(Shown(18), TaskStatus::Current);
    EXPECT_EQ(Shown(19), TaskStatus::Lock);
    EXPECT_EQ(Shown(24), TaskStatus::Lock);
    EXPECT_TRUE(ui.IsActive("Level_17/FB/Unlock/Stars/Star1/on"));
    EXPECT_FALSE(ui.IsActive("Level_17/FB/Unlock/Stars/Star2/on"));
    states.clear();
    ASSERT_TRUE(ui.ClickPath("Level_17/FB/Unlock"));
    EXPECT_EQ(states.front(), GameStatus::Loading_YWD);
    EXPECT_EQ(t.PlayedTaskIndex_YWD(), 16);
    EXPECT_EQ(t.BiggestLevel_YWD(), 17) << "an earlier level keeps the furthest";
    EXPECT_TRUE(AwaitAim(6));
}

} // namespace
} // namespace kst
