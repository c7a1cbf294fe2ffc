// The reward screens' statistics events — chest room, weapon shop, weapon offer, effect keep screen,
// wardrobe — sent by the real screens opened as the game opens them and pressed through the real hit
// test: each reaches the analytics SDK with exactly its parameters, in order, and no text form arrives.
#include <gtest/gtest.h>

#include "analytics/analytics_install.h"
#include "engine/ui/button.h"
#include "screens_fixture.h"
#include "sdk/analytics_line.h"
#include "sdk/analytics_sdk.h"
#include "ui/screens/ui_reward.h"
#include "ui/screens/ui_skin.h"
#include "ui/screens/ui_weapon_effect_get.h"
#include "ui/screens/ui_weapon_shop.h"
#include "ui/screens/ui_weapon_solder.h"

namespace kst
{
namespace
{

using kest::GameMode;
using kest::GameStatus;

class RewardEventsTest;

struct EventsCase
{
    const char* name;
    void (RewardEventsTest::*play)();
    std::vector<std::string> expected; ///< "event k=v …", keys in order
};

void PrintTo(const EventsCase& c, std::ostream* os)
{
    *os << c.name;
}

class RewardEventsTest : public ScreensTest, public ::testing::WithParamInterface<EventsCase>
{
public:
    RewardEventsTest() { kest::InstallAnalytics(h.game(), {}); } // the events in memory

    /// Every record but the activation, as "event k=v …".
    std::vector<std::string> Sent()
    {
        std::vector<std::string> out;
        for (const std::string& line : ksdk::AnalyticsSdk::Current()->memoryLines())
        {
            ksdk::AnalyticsRecord r;
            std::string why;
            EXPECT_TRUE(ksdk::ParseRecordLine(line, r, why)) << why << ": " << line;
            if (r.type == "activate") continue;
            std::string s = r.type == "event" ? r.event : r.type + " " + r.event;
            for (const auto& [k, v] : r.params) s += " " + k + "=" + v;
            out.push_back(s);
        }
        return out;
    }

    void BootHall()
    {
        Boot();
        Run(0.3); // past the start's default unlocks
        auto& sdk = *ksdk::AnalyticsSdk::Current();
        if (!RunUntil([&] { return sdk.IsInitialized(); }, 1)) sdk.FinishInit();
        Run(0.05); // what was queued before initialisation is delivered
    }
    /// Main level `index` (0-based) won through the controller, its over screen left for a reward room
    /// as the hero would: the current level has moved on past it.
    void WinThenLeaveOver(int index)
    {
        FinishScoredLevel(true, index, index);
        Run(0.1);
        gm().UIMgr->CloseAll(false);
    }
    void Enter(GameStatus room)
    {
        gm().SwitchToGameStatus(room);
        ASSERT_EQ(gm().gameStatus(), room);
        Run(0.1);
    }
    std::string Slot(int i) { return "UIWeaponShop(Clone)/Slots/Slot" + std::to_string(i) + "/Buy"; }

    // [SECTION] The cases

    void ChestRoomKeysByVideo()
    {
        BootHall();
        WinThenLeaveOver(4);
        Enter(GameStatus::Reward);
        auto* room = Screen<kest::UIReward>(kest::ui_paths::UIReward);
        ASSERT_NE(room, nullptr);
        Run(1.2); // the keys show after a second
        for (const char* chest : {"Chest0", "Chest4", "Chest8"}) ASSERT_TRUE(ui.Click(chest));
        ASSERT_TRUE(RunUntil([&] { return room->NoThank && room->NoThank->IsInteractable(); }, 8));
        ASSERT_TRUE(ui.Click("ADGetKey")); // ads on, none loaded: the press counts, nothing opens
        ASSERT_TRUE(ui.Click("NoThank"));
        Run(0.1);
    }
    void ShopOfTheMainMode()
    {
        BootHall();
        WinThenLeaveOver(4);
        gm().tables.userCfg.SetGold(200);
        Enter(GameStatus::RewardWeapon);
        ASSERT_NE(Screen<kest::UIWeaponShop>(kest::ui_paths::UIWeaponShop), nullptr);
        ASSERT_TRUE(ui.Click(Slot(1))); // 300: not enough gold, nothing bought
        ASSERT_TRUE(ui.Click(Slot(0))); // 150
        gm().UIMgr->CloseByPath(kest::ui_paths::UIShowReward);
        ASSERT_TRUE(ui.Click(Slot(2))); // for a video
    }
    void ShopOfTheDartMode()
    {
        BootHall();
        gm().tables.taskCfg_FB.SetBiggestLevel_FB(1);
        gm().tables.taskCfg_FB.SetCurrentTaskIndex_FB(1);
        gm().tables.userCfg.SetGold(5000);
        gm().gameMode = GameMode::FBmode;
        Enter(GameStatus::RewardWeapon);
        ASSERT_NE(Screen<kest::UIWeaponShop>(kest::ui_paths::UIWeaponShop), nullptr);
        ASSERT_TRUE(ui.Click(Slot(0))); // the dart for gold
        gm().UIMgr->CloseByPath(kest::ui_paths::UIShowReward);
        ASSERT_TRUE(ui.Click(Slot(1))); // the dart for a video
    }
    void OfferTakenThenDeclined()
    {
        skipOffers = false;
        BootHall();
        StartLevel(3);
        ASSERT_TRUE(
            RunUntil([this] { return Screen<kest::UIWeaponSolder>(kest::ui_paths::UIWeaponSolder); }, 8));
        Run(0.1);
        ASSERT_TRUE(ui.Click("AD")); // ads on, none loaded: the press counts, the offer stays
        ASSERT_TRUE(ui.Click("No"));
        Run(0.1);
    }
    void EffectKeptThenGivenBack()
    {
        BootHall();
        FinishScoredLevel(true, 8, 8, false); // the last level of the first span: the trial
        Run(0.1);
        ASSERT_TRUE(ui.Click("OK"));
        Run(0.1);
        gm().UIMgr->CloseAll(false);
        FinishScoredLevel(true, 9, 9, false); // the next: keep it or give it back
        Run(0.1);
        ASSERT_NE(Screen<kest::UIWeaponEffectGet>(kest::ui_paths::UIWeaponEffectGet), nullptr);
        ASSERT_TRUE(ui.Click("Get")); // ads on, none loaded
        Run(1.5);
        ASSERT_TRUE(ui.Click("No"));
        Run(0.1);
    }
    void WardrobeOfTheMainMode()
    {
        BootHall();
        table().SetBiggestLevel(6);
        table().SetCurrentTaskIndex(6);
        gm().tables.weaponCfg.SkinStructs[3].SetIsUnLock(true);
        ASSERT_TRUE(ui.Click("UIHall_Real(Clone)/Skin"));
        Run(0.6);
        ASSERT_NE(Screen<kest::UISkin>(kest::ui_paths::UISkin), nullptr);
        ASSERT_TRUE(ui.Click("SkinItem_0"));
        ASSERT_TRUE(ui.Click("Weapon"));
        ASSERT_TRUE(ui.Click("WeaponItem_3"));
        ASSERT_TRUE(ui.Click("WeaponItem_3")); // the chosen one again
        ASSERT_TRUE(ui.Click("Effect"));
        ASSERT_TRUE(ui.Click("EffectItem_0"));
        ASSERT_TRUE(ui.Click("UISkin(Clone)/BgDown/Close"));
        Run(0.1);
    }
    void WardrobeFromALevel()
    {
        BootHall();
        for (kest::GuidItem& g : gm().tables.guidCfg.needGuidLevel) g.SetIsGuided(true);
        gm().tables.weaponCfg.SkinStructs[3].SetIsUnLock(true);
        StartAndPlay(2);
        ASSERT_TRUE(ui.Click("BtnSkin"));
        Run(0.6);
        ASSERT_NE(Screen<kest::UISkin>(kest::ui_paths::UISkin), nullptr);
        ASSERT_TRUE(ui.Click("Weapon"));
        ASSERT_TRUE(ui.Click("WeaponItem_3"));
        ASSERT_TRUE(ui.Click("UISkin(Clone)/BgDown/Close"));
        Run(0.1);
    }
    void WardrobeOfTheDartMode()
    {
        BootHall();
        gm().tables.weaponCfg.SkinStructs[41].SetIsUnLock(true);
        gm().gameMode = GameMode::FBmode;
        ASSERT_TRUE(ui.Click("UIHall_Real(Clone)/Skin"));
        Run(0.6);
        ASSERT_NE(Screen<kest::UISkin>(kest::ui_paths::UISkin), nullptr);
        ASSERT_TRUE(ui.Click("Weapon"));
        ASSERT_TRUE(ui.Click("WeaponItem_41"));
        ASSERT_TRUE(ui.Click("Effect"));
        ASSERT_TRUE(ui.Click("EffectItem_9"));
    }
};

TEST_P(RewardEventsTest, EachPressSendsItsEventWithExactlyItsParameters)
{
    (this->*GetParam().play)();
    EXPECT_EQ(Sent(), GetParam().expected);
}

const EventsCase kEventsCases[] = {
    // The chest room follows the over screen's continue: its level is the one after the won one.
    {"ChestRoom", &RewardEventsTest::ChestRoomKeysByVideo, {"Click_GetKeys Level=6 Mode=Main"}},
    {"ShopMain",
     &RewardEventsTest::ShopOfTheMainMode,
     {"Click_Buy Coin=150 Level=6 Mode=Main WeaponID=Weapon_01",
      "Click_GetWeapon Level=6 Mode=Main WeaponID=Weapon_06"}},
    {"ShopDart",
     &RewardEventsTest::ShopOfTheDartMode,
     {"Click_Buy Coin=150 Level=2 Mode=FBmode WeaponID=Weapon_41",
      "Click_GetWeapon Level=2 Mode=FBmode WeaponID=Weapon_42"}},
    {"Offer",
     &RewardEventsTest::OfferTakenThenDeclined,
     {"GameStart Level=3 Mode=Main", "Click_Get Level=3 Mode=Main WeaponId=Weapon_08",
      "Click_No Level=3 Mode=Main"}},
    // The keep screen comes before the over screen: its level is the won one.
    {"Effect", &RewardEventsTest::EffectKeptThenGivenBack, {"Click_FreeEffect Level=10 Mode=Main"}},
    {"WardrobeMain",
     &RewardEventsTest::WardrobeOfTheMainMode,
     {"Click_Skin Shop Level=7 Mode=Main", "Click_Skin Level=7 Mode=Main SkinId=Skin_00",
      "Click_Weapon Level=7 Mode=Main WeaponId=Weapon_03",
      "Click_Weapon Level=7 Mode=Main WeaponId=Weapon_03",
      "Click_Effect EffectId=Effect_None Level=7 Mode=Main"}},
    {"WardrobeInALevel",
     &RewardEventsTest::WardrobeFromALevel,
     {"GameStart Level=2 Mode=Main", "Click_Skin Shop Level=2 Mode=Main",
      "Click_Weapon Level=2 Mode=Main WeaponId=Weapon_03"}},
    {"WardrobeDart",
     &RewardEventsTest::WardrobeOfTheDartMode,
     {"Click_Skin Shop Level=1 Mode=FBmode", "Click_Weapon Level=1 Mode=FBmode WeaponId=Weapon_41",
      "Click_Effect EffectId=Effect_Wind Level=1 Mode=FBmode"}},
};

INSTANTIATE_TEST_SUITE_P(Screens, RewardEventsTest, ::testing::ValuesIn(kEventsCases),
                         [](const ::testing::TestParamInfo<EventsCase>& i)
                         { return std::string(i.param.name); });

} // namespace
} // namespace kst
