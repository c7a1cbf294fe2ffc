// The stored values on a fresh device, across a restart on the device store, and their encoding.
#include <unistd.h>

#include <filesystem>

#include "data/after_boss_reward_cfg.h"
#include "data/stored.h"
#include "data/stored_keys.h"
#include "data_fixture.h"
#include "engine/storage/sqlite_store.h"
#include "framework/event_dispatch.h"

namespace fs = std::filesystem;
using namespace kest;

namespace
{

/// Tables the size of the shipped ones, built in code.
GameTables FullTables()
{
    // Row keys must differ, because rows with equal keys share their stored state; hence a prefix
    // for each table and a number for each row. The sizes matter too: the other hand starts at
    // weapon 40 and effect 9, and the restart test stores weapon 42, which are all valid indices
    // in 48 and 12 rows.
    GameTables t;
    t.taskCfg.taskStructs = kdt::LevelRows<TaskStruct>(15, "L");
    t.taskCfg_FB.taskStructs_FB = kdt::LevelRows<TaskStruct_FB>(5, "F");
    t.taskCfg_YWD.taskStructs_YWD = kdt::LevelRows<TaskStruct_YWD>(5, "Y");
    t.chapterCfg.Chapters.resize(2);
    t.countRewardCfg.CountRewards = {kdt::Span("C1", 1, 20)};
    t.weaponCfg.SkinStructs.resize(48);
    for (size_t i = 0; i < 48; ++i) t.weaponCfg.SkinStructs[i].key = "Weapon" + std::to_string(i);
    t.weaponEffectCfg.SkinStructs.resize(12);
    for (size_t i = 0; i < 12; ++i) t.weaponEffectCfg.SkinStructs[i].key = "Effect" + std::to_string(i);
    t.skinCfg.SkinStructs.resize(10);
    for (size_t i = 0; i < 10; ++i) t.skinCfg.SkinStructs[i].key = "Skin" + std::to_string(i);
    return t;
}

// The test framework builds a new fixture object for each test, so each one starts with its own
// empty in-memory store.
class StoredValues : public kdt::DataTest
{
};

} // namespace

TEST_F(StoredValues, FreshDeviceDefaults)
{
    GameTables t = FullTables();
    EXPECT_EQ(t.userCfg.Gold(), 0);
    EXPECT_EQ(t.userCfg.Key(), 0);
    EXPECT_TRUE(t.userCfg.IsMusic());
    EXPECT_TRUE(t.userCfg.IsHaptic());
    EXPECT_EQ(t.taskCfg.CurrentTaskIndex(), 0);
    EXPECT_EQ(t.taskCfg.BiggestLevel(), 0);
    EXPECT_EQ(t.taskCfg_FB.CurrentTaskIndex_FB(), 0);
    EXPECT_EQ(t.taskCfg_YWD.BiggestLevel_YWD(), 0);
    for (const TaskStruct& row : t.taskCfg.taskStructs)
    {
        EXPECT_EQ(row.startCount(), 0);
        EXPECT_FALSE(row.isKeyOut());
        EXPECT_FALSE(row.isEnemyCounted());
        EXPECT_FALSE(row.isWeaponEffectTryed());
    }
    EXPECT_EQ(t.chapterCfg.CurrentChapterIndex(), 0);
    EXPECT_EQ(t.countRewardCfg.CurrentCountRewardIndex(), 0);
    EXPECT_EQ(t.countRewardCfg.CountRewards[0].killedNumberNow(), 0);
    // False means that the first reward queue has not been taken over yet; RestoreAfterBossRewards
    // sets this mark.
    EXPECT_FALSE(t.afterBossRewardCfg.isLoadCfg());
    EXPECT_EQ(t.afterBossRewardCfg.keysListCount(), 0);
    EXPECT_EQ(t.skinCfg.CurrentSkinIndex(), 0);
    EXPECT_EQ(t.weaponCfg.CurrentWeaponSkinIndex(), 0);
    // The other hand has defaults of its own, 40 here and 9 for the effects, so the two hands do
    // not start on the same row.
    EXPECT_EQ(t.weaponCfg.CurrentWeaponSkinIndex_OtherHand(), 40);
    EXPECT_EQ(t.weaponEffectCfg.CurrentWeaponEffectIndex(), 0);
    EXPECT_EQ(t.weaponEffectCfg.CurrentWeaponEffectIndex_OtherHand(), 9);
    EXPECT_EQ(t.weaponEffectCfg.SkinStructs[3].times(), 0);
    EXPECT_FALSE(t.weaponCfg.SkinStructs[5].isUnLock());
    // Reading wrote nothing: defaults are not stored.
    EXPECT_FALSE(prefs().HasKey(keys::CurrentWeaponSkinIndex_OtherHand));
    EXPECT_FALSE(prefs().HasKey(keys::IsMusic));
}

TEST_F(StoredValues, SurviveARestartOnTheDeviceStore)
{
    const fs::path dir = fs::path(::testing::TempDir()) / ("kest_data_restart_" + std::to_string(::getpid()));
    // A folder left by an earlier process with the same id would bring its old values into this
    // run.
    fs::remove_all(dir);
    const std::string file = (dir / "prefs.db").string();
    {
        // Each harness lives in its own block, so the first game and its store are gone before the
        // second one opens the file. What the second reads can only have come from disk.
        kt::Harness first;
        // The store has to be replaced before the tables are used, since they keep no copy of the
        // values and go to the current store on each read and write.
        first.game().SetService(std::make_unique<ke::Prefs>(ke::SqlitePrefsStore::Open(file)));
        GameTables t = FullTables();
        t.userCfg.SetGold(1234);
        t.userCfg.SetKey(2);
        t.userCfg.SetIsMusic(false);
        t.taskCfg.SetCurrentTaskIndex(6);
        t.taskCfg.taskStructs[4].SetStartCount(3);
        t.taskCfg.taskStructs[4].SetIsKeyOut(true);
        t.weaponCfg.SetCurrentWeaponSkinIndex_OtherHand(42);
        t.weaponEffectCfg.SkinStructs[2].SetTimes(5);
        t.countRewardCfg.CountRewards[0].SetKilledNumberNow(17);
        t.RestoreAfterBossRewards(); // empty first queue: marks it loaded
        t.afterBossRewardCfg.ListAdd("Skin3");
    }
    {
        kt::Harness second;
        second.game().SetService(std::make_unique<ke::Prefs>(ke::SqlitePrefsStore::Open(file)));
        GameTables t = FullTables();
        // This list would fill the queue only on a device where it was not yet marked as loaded.
        // The first run set that mark, so the restore below must bring back the stored Skin3 and
        // not this entry.
        t.userCfg.AfterBossRewardStr = {"ignored"};
        EXPECT_EQ(t.userCfg.Gold(), 1234);
        EXPECT_EQ(t.userCfg.Key(), 2);
        EXPECT_FALSE(t.userCfg.IsMusic());
        // Haptic was never written, so it still reads as its default, while music shows the stored
        // false.
        EXPECT_TRUE(t.userCfg.IsHaptic());
        EXPECT_EQ(t.taskCfg.CurrentTaskIndex(), 6);
        // The first run never set the biggest level itself; it follows from setting the current
        // index to 6.
        EXPECT_EQ(t.taskCfg.BiggestLevel(), 6);
        EXPECT_EQ(t.taskCfg.taskStructs[4].startCount(), 3);
        EXPECT_TRUE(t.taskCfg.taskStructs[4].isKeyOut());
        // Row 5 was not touched: the flag is stored under the key of row 4 alone.
        EXPECT_FALSE(t.taskCfg.taskStructs[5].isKeyOut());
        EXPECT_EQ(t.weaponCfg.CurrentWeaponSkinIndex_OtherHand(), 42);
        EXPECT_EQ(t.weaponEffectCfg.SkinStructs[2].times(), 5);
        EXPECT_EQ(t.countRewardCfg.CountRewards[0].killedNumberNow(), 17);
        t.RestoreAfterBossRewards();
        EXPECT_EQ(t.afterBossRewardCfg.skinKey, (std::vector<std::string>{"Skin3"}));
    }
    fs::remove_all(dir);
}

TEST_F(StoredValues, GoldDispatchesEveryWrite)
{
    using EventDispatchSync::EventConst;
    using EventDispatchSync::EventDispatch;
    std::vector<int> seen;
    // Only the address of this variable matters. It identifies the receiver, so the same address
    // must be given again to unregister it.
    int token = 0;
    EventDispatch::RegisterReceiver<int>(EventConst::UpdateGold, &token,
                                         [&](const int& gold) { seen.push_back(gold); });
    UserCfg user;
    user.SetGold(50);
    user.SetGold(50); // unchanged, still announced
    user.SetGold(0);
    EXPECT_EQ(seen, (std::vector<int>{50, 50, 0}));
    EXPECT_EQ(user.Gold(), 0);
    // The receiver holds a reference to the local list, so it has to be removed before the test
    // returns, or a later gold write would call into a dead object.
    EventDispatch::UnRegisterReceiver<int>(EventConst::UpdateGold, &token);
}

TEST_F(StoredValues, BooleansAreOneAndZeroAndOnlyOneReadsTrue)
{
    WeaponCfg::SkinStruct row;
    row.key = "WeaponX";
    row.SetIsUnLock(true);
    // The row's key is itself the name of the stored unlock flag. The fallback of -1 tells a
    // missing entry from a stored 0.
    EXPECT_EQ(prefs().GetInt("WeaponX", -1), 1);
    row.SetIsUnLock(false);
    EXPECT_EQ(prefs().GetInt("WeaponX", -1), 0);
    for (int stored : {2, -1, 100})
    {
        prefs().SetInt("WeaponX", stored);
        EXPECT_FALSE(row.isUnLock()) << stored;
        prefs().SetInt(keys::IsMusic, stored);
        // Music defaults to true, but that holds only while the key is missing; a stored 2 is a
        // value, and since it is not 1 it reads as false.
        EXPECT_FALSE(UserCfg().IsMusic()) << stored;
    }
    UserCfg().SetIsHaptic(false);
    EXPECT_EQ(prefs().GetInt(keys::IsHaptic, -1), 0);
}

TEST_F(StoredValues, NothingIsCachedAboveTheStore)
{
    // Two readers of one key see each other's writes at once, and so do direct writes to the store.
    GameTables a = FullTables(), b = FullTables();
    a.weaponCfg.SetCurrentWeaponSkinIndex(7);
    EXPECT_EQ(b.weaponCfg.CurrentWeaponSkinIndex(), 7);
    prefs().SetInt(keys::Gold, 99);
    EXPECT_EQ(a.userCfg.Gold(), 99);
    // Rows with the same key share all their stored state.
    TaskStruct x, y;
    x.key = y.key = "Same";
    x.SetIsEnemyCounted(true);
    EXPECT_TRUE(y.isEnemyCounted());
}

TEST_F(StoredValues, GoldAndKeysHoldAtTheEndsOfTheirRange)
{
    struct Case
    {
        // Gold and keys are both set to start, then add is added, and both must end at the value
        // in gold.
        int start, add, gold;
    };
    // Sums stop at the largest int and at zero: 2147483600 + 100 would be 2147483700, 53 too many,
    // and 5 - 10 gives 0 instead of -5. The smallest int is written as a subtraction because
    // 2147483648 does not fit an int.
    const Case cases[] = {{2147483647, 1, 2147483647},
                          {2147483600, 100, 2147483647},
                          {5, -10, 0},
                          {-2147483647 - 1, -1, 0},
                          {10, 20, 30}};
    UserCfg user;
    for (const Case& c : cases)
    {
        user.SetGold(c.start);
        user.AddGold(c.add);
        EXPECT_EQ(user.Gold(), c.gold) << c.start << " + " << c.add;
        user.SetKey(c.start);
        user.AddKey(c.add);
        EXPECT_EQ(user.Key(), c.gold) << c.start << " + " << c.add << " keys";
    }
    // The bare addition stops at the smallest int and not at zero, so the floor of zero seen above
    // belongs to the gold and key values, not to this helper.
    EXPECT_EQ(SaturatingAdd(-2147483647 - 1, -5), -2147483647 - 1);
}

TEST_F(StoredValues, ACountThatWouldDriveALoopIsBoundedWhereItIsRead)
{
    // A hand-edited queue length of 2^31 - 1 would read that many entries at start-up.
    SetStoredInt(keys::KeysListCount, 2147483647);
    AfterBossRewardCfg queue;
    // A count out of range reads as 0, an empty queue, rather than being cut to the limit of 1024,
    // which would still ask for entries that were never stored.
    EXPECT_EQ(queue.keysListCount(), 0);
    EXPECT_TRUE(h.log().Contains("keysListCount = 2147483647 is outside 0..1024"));
    SetStoredInt(keys::KeysListCount, -3);
    EXPECT_EQ(queue.keysListCount(), 0);
    // The same object now accepts a good value, so the check is made on each read and a bad one
    // leaves no trace in it.
    SetStoredInt(keys::KeysListCount, 2);
    EXPECT_EQ(queue.keysListCount(), 2);

    // The user table's counts: one preview dot object per segment, one entry frame per step.
    UserCfg user;
    user.segmentCount = 100000000;
    user.PlayerInOutSpeed = 1e30f;
    // The name passed in only labels the log lines. Values out of range are replaced in the table
    // itself: the segment count returns to its default, and the speed, a finite float far beyond
    // any int, to 40.
    user.CheckBounds("UserCfg.json");
    EXPECT_EQ(user.segmentCount, UserCfg{}.segmentCount);
    EXPECT_EQ(user.PlayerInOutSpeed, 40);
    EXPECT_TRUE(h.log().Contains("UserCfg.json: segmentCount: 100000000 is outside 0..200"));
    EXPECT_TRUE(h.log().Contains("UserCfg.json: PlayerInOutSpeed:"));
}
