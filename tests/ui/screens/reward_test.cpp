// The chest room over the real room and screen: keys spent through the hit test, the one roll for the
// featured prize, the video that opens the rest, the single-use ways out, the prize queue and what is
// stored before anything is shown.
#include <gtest/gtest-spi.h>

#include <algorithm>

#include "data/stored.h"
#include "data/stored_keys.h"
#include "engine/core/game.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "framework/event_dispatch.h"
#include "hero/kest_player.h"
#include "screens_fixture.h"
#include "tasks/kest_task_reward.h"
#include "ui/screens/ui_reward.h"

namespace kst
{
namespace
{

using kest::GameStatus;

class RewardTest : public ScreensTest
{
protected:
    void SetUp() override
    {
        Boot();
        Run(0.3); // past the start's default unlocks
    }
    /// Replaces the prize queue.
    void Queue(const std::vector<std::string>& keys)
    {
        auto& q = gm().tables.afterBossRewardCfg;
        q.ListClear();
        for (const std::string& k : keys) q.ListAdd(k);
    }
    std::vector<std::string> QueueNow()
    {
        auto& q = gm().tables.afterBossRewardCfg;
        q.LoadList();
        std::vector<std::string> out;
        while (q.keysListCount() > 0) out.push_back(q.ListRemoveFirst());
        for (const std::string& k : out) q.ListAdd(k);
        return out;
    }
    /// Enters the chest room from the hall and lets the screen start.
    void EnterRoom()
    {
        gm().SwitchToGameStatus(GameStatus::Reward);
        ASSERT_EQ(gm().gameStatus(), GameStatus::Reward);
        Run(0.1);
        ASSERT_NE(reward(), nullptr);
        Run(1.2); // the keys show after a second
    }
    kest::UIReward* reward() { return Screen<kest::UIReward>(kest::ui_paths::UIReward); }
    int Gold() { return gm().tables.userCfg.Gold(); }
    bool Shown(const char* name) { return Active(std::string("UIReward(Clone)/") + name); }
    bool Usable(ke::Button* b) { return b && b->gameObject()->activeInHierarchy() && b->IsInteractable(); }
    /// Seeds the game so that its next draw from 0 to 99 wins the featured prize (below 20) or not.
    void NextRollWins(bool win)
    {
        for (uint64_t s = 1;; ++s)
            if (ke::Random r(s); (r.Range(0, 100) < 20) == win)
            {
                h.game().random.Seed(s);
                return;
            }
    }
    /// Opens chests `a` and `b` one after the other, each to its end, then clicks `c`; the next draw is
    /// the featured-prize roll.
    void OpenTwoThenClick(int a, int b, int c)
    {
        for (int i : {a, b})
        {
            ASSERT_TRUE(ui.Click("Chest" + std::to_string(i)));
            ASSERT_TRUE(RunUntil([&] { return Shown(("Rewards/Reward" + std::to_string(i)).c_str()); }, 5));
        }
        ASSERT_TRUE(ui.Click("Chest" + std::to_string(c)));
    }
    /// Runs until the video and decline buttons came back after the last key.
    void UntilChoice()
    {
        ASSERT_TRUE(RunUntil([&] { return Usable(reward()->NoThank.Get()); }, 8));
    }
    /// The sum of the gold the opened displays show.
    int ShownGold()
    {
        int sum = 0;
        for (int i = 0; i < 9; ++i)
        {
            std::string d = "Rewards/Reward" + std::to_string(i);
            if (!Shown(d.c_str()) || !Shown((d + "/Gold").c_str())) continue;
            std::string t = ui.Text("UIReward(Clone)/" + d + "/Gold/Text");
            if (t.size() > 1 && t != "x0") sum += std::stoi(t.substr(1));
        }
        return sum;
    }
};

TEST_F(RewardTest, ThreeQuickClicksSpendTheKeysAndRollForThePrizeOnce)
{
    Queue({"Skin_00"});
    EnterRoom();
    ASSERT_TRUE(ui.Click("Chest4"));
    ASSERT_TRUE(ui.Click("Chest0"));
    ASSERT_TRUE(ui.Click("Chest8"));
    EXPECT_EQ(reward()->keyNum, 0);
    EXPECT_EQ(reward()->tmp, 3);
    EXPECT_FALSE(Shown("Keys"));
    EXPECT_FALSE(Shown("Tip"));
    EXPECT_NONFATAL_FAILURE(ui.Click("Chest1"), "is not interactable"); // locked once the keys are spent
    EXPECT_FALSE(reward()->IsOpened(1));
    UntilChoice();
    EXPECT_FALSE(Shown("Rewards/Reward1"));
    // Three openings took three entries from the pool of nine; only the last one rolled.
    EXPECT_EQ(reward()->coinNum.size(), 6u);
    EXPECT_EQ(reward()->tmp, 0);
    const bool won = reward()->isSkinUnlock;
    EXPECT_EQ(Gold(), ShownGold());
    EXPECT_EQ(std::count(reward()->coinNum.begin(), reward()->coinNum.end(), kest::kFeatured), won ? 0 : 1);
    int prizes = 0;
    for (int i : {0, 4, 8}) prizes += Shown(("Rewards/Reward" + std::to_string(i) + "/Prize").c_str());
    EXPECT_EQ(prizes, won ? 1 : 0);
}

TEST_F(RewardTest, AWinningRollTakesThePrizeOutOfThePoolAndTheVideoThenPaysOnlyGold)
{
    Queue({"Skin_00", "Weapon_00"});
    gm().tables.skinCfg.SkinStructs[0].SetIsUnLock(false);
    gm().tables.userCfg.SetGold(0);
    EnterRoom();
    OpenTwoThenClick(1, 2, 3);
    NextRollWins(true);
    UntilChoice();
    ASSERT_TRUE(reward()->isSkinUnlock);
    EXPECT_TRUE(gm().tables.skinCfg.SkinStructs[0].isUnLock());
    EXPECT_EQ(QueueNow(), std::vector<std::string>{"Weapon_00"});
    EXPECT_TRUE(Shown("Rewards/Reward3/Prize"));
    EXPECT_FALSE(Shown("Rewards/Reward3/Gold"));
    EXPECT_EQ(std::count(reward()->coinNum.begin(), reward()->coinNum.end(), kest::kFeatured), 0);

    gm().noAD = true;
    ASSERT_TRUE(ui.Click("ADGetKey"));
    EXPECT_FALSE(Shown("ADGetKey"));
    EXPECT_FALSE(Shown("NoThank"));
    ASSERT_TRUE(RunUntil([&] { return Usable(reward()->close.Get()); }, 8));
    for (int i = 0; i < 9; ++i) EXPECT_TRUE(Shown(("Rewards/Reward" + std::to_string(i)).c_str())) << i;
    EXPECT_TRUE(reward()->coinNum.empty());
    // The keys took two amounts and the prize; the video paid the other six: every amount once.
    EXPECT_EQ(Gold(), 5 + 10 + 15 + 20 + 25 + 30 + 35 + 40);
    EXPECT_EQ(QueueNow(), std::vector<std::string>{"Weapon_00"}) << "the prize was won once";
}

TEST_F(RewardTest, ALosingRollLeavesThePrizeForTheVideo)
{
    Queue({"Weapon_41"}); // a dart: it goes to the other hand
    EnterRoom();
    OpenTwoThenClick(6, 7, 8);
    NextRollWins(false);
    UntilChoice();
    EXPECT_FALSE(reward()->isSkinUnlock);
    EXPECT_EQ(reward()->coinNum.size(), 6u);
    EXPECT_EQ(reward()->coinNum.back(), kest::kFeatured);
    gm().noAD = true;
    ASSERT_TRUE(ui.Click("ADGetKey"));
    ASSERT_TRUE(RunUntil([&] { return Usable(reward()->close.Get()); }, 8));
    // Nine chests, nine entries: the video always pays the prize the keys did not.
    EXPECT_TRUE(reward()->isSkinUnlock);
    const auto& w = gm().tables.weaponCfg;
    EXPECT_TRUE(w.SkinStructs[41].isUnLock());
    EXPECT_EQ(w.CurrentWeaponSkinIndex_OtherHand(), 41);
    EXPECT_EQ(w.CurrentWeaponSkinIndex(), 0) << "a dart does not go to the main hand";
    EXPECT_TRUE(QueueNow().empty());
}

TEST_F(RewardTest, AnEmptyQueueOrAKeyNamingNoRowFeaturesGold)
{
    struct Case
    {
        std::vector<std::string> queue;
        std::vector<std::string> after; // the queue when the room is left
    };
    const Case cases[] = {{{}, {}}, {{"Skin_Nobody", "Skin_00"}, {"Skin_00", "Skin_Nobody"}}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.queue.empty() ? "empty" : c.queue[0]);
        gm().SwitchToGameStatus(GameStatus::Hall);
        Run(0.1);
        Queue(c.queue);
        gm().tables.userCfg.SetGold(0);
        EnterRoom();
        EXPECT_TRUE(Shown("Best/GoldPrize"));
        EXPECT_EQ(ui.Text("UIReward(Clone)/Best/GoldPrize/Text"), "x100");
        OpenTwoThenClick(0, 1, 2);
        NextRollWins(true);
        UntilChoice();
        EXPECT_FALSE(reward()->isSkinUnlock);
        EXPECT_EQ(ui.Text("UIReward(Clone)/Rewards/Reward2/Gold/Text"), "x100");
        EXPECT_EQ(Gold(), ShownGold());
        ASSERT_TRUE(ui.Click("NoThank"));
        ASSERT_TRUE(RunUntil([&] { return gm().gameStatus() != GameStatus::Reward; }, 5));
        EXPECT_EQ(QueueNow(), c.after);
    }
}

TEST_F(RewardTest, DecliningWithoutThePrizeRotatesTheQueueAndLeavesOnce)
{
    Queue({"Skin_01", "Skin_02", "Skin_03"});
    EnterRoom();
    OpenTwoThenClick(0, 4, 8);
    NextRollWins(false);
    UntilChoice();
    states.clear();
    ASSERT_TRUE(ui.Click("NoThank"));
    EXPECT_NONFATAL_FAILURE(ui.Click("NoThank"), "is not interactable"); // spent: the hero goes once
    EXPECT_FALSE(reward()->ADGetKey->IsInteractable());
    ASSERT_TRUE(RunUntil([&] { return !states.empty() && states.back() == GameStatus::Loading; }, 5));
    EXPECT_EQ(states.front(), GameStatus::RewardOver);
    EXPECT_EQ(std::count(states.begin(), states.end(), GameStatus::RewardOver), 1);
    EXPECT_EQ(QueueNow(), (std::vector<std::string>{"Skin_02", "Skin_03", "Skin_01"}));
    EXPECT_EQ(gm().taskReward.Get(), nullptr);
}

TEST_F(RewardTest, CloseIsUsableOnlyWhenEveryOpeningFinishedAndOnlyOnce)
{
    Queue({});
    EnterRoom();
    OpenTwoThenClick(0, 1, 2);
    UntilChoice();
    gm().noAD = true;
    ASSERT_TRUE(ui.Click("ADGetKey"));
    // The chest farthest from the keys is still opening when the others are done.
    ASSERT_TRUE(RunUntil([&] { return Shown("Rewards/Reward3"); }, 8));
    EXPECT_FALSE(Usable(reward()->close.Get()));
    EXPECT_FALSE(Shown("Rewards/Reward8"));
    if (Shown("Close")) EXPECT_NONFATAL_FAILURE(ui.Click("Close"), "is not interactable");
    ASSERT_TRUE(RunUntil([&] { return Shown("Rewards/Reward8"); }, 8));
    Run(0.05);
    ASSERT_TRUE(Usable(reward()->close.Get()));
    states.clear();
    ASSERT_TRUE(ui.Click("Close"));
    EXPECT_NONFATAL_FAILURE(ui.Click("Close"), "is not interactable");
    ASSERT_TRUE(RunUntil([&] { return gm().gameStatus() == GameStatus::Loading; }, 5));
    EXPECT_EQ(std::count(states.begin(), states.end(), GameStatus::RewardOver), 1);
}

TEST_F(RewardTest, TheFingerShowsOnlyOnTheFirstVisit)
{
    kest::SetStoredInt(kest::keys::UIRewardGuid, 0);
    EnterRoom();
    EXPECT_TRUE(Shown("Finger"));
    EXPECT_EQ(kest::GetStoredInt(kest::keys::UIRewardGuid, 0), 1);
    ASSERT_TRUE(ui.Click("Chest5"));
    EXPECT_FALSE(Shown("Finger"));
    gm().SwitchToGameStatus(GameStatus::Hall);
    Run(0.1);
    EnterRoom();
    EXPECT_FALSE(Shown("Finger"));
}

TEST_F(RewardTest, AWonPrizeIsStoredBeforeItIsShown)
{
    Queue({"Weapon_00", "Skin_00"});
    gm().tables.weaponCfg.SkinStructs[0].SetIsUnLock(false);
    gm().tables.weaponCfg.SkinStructs[3].SetIsUnLock(true);
    gm().tables.weaponCfg.SetCurrentWeaponSkinIndex(3);
    EnterRoom();
    OpenTwoThenClick(3, 4, 5);
    NextRollWins(true);
    // The moment the last chest's reward shows, before its prize effect has played out.
    ASSERT_TRUE(RunUntil([&] { return Shown("Rewards/Reward5"); }, 5));
    EXPECT_TRUE(kest::GetStoredBool("Weapon_00", false));
    EXPECT_EQ(kest::GetStoredInt(kest::keys::CurrentWeaponSkinIndex, -1), 0);
    EXPECT_EQ(kest::GetStoredInt(kest::keys::KeysListCount, -1), 1);
    gm().UIMgr->CloseByPath(kest::ui_paths::UIReward);
    EXPECT_EQ(QueueNow(), std::vector<std::string>{"Skin_00"}) << "a won prize does not rotate";
}

} // namespace
} // namespace kst
