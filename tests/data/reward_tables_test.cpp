// Count rewards, the after-boss reward queue and the guides.
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "data/stored_keys.h"
#include "data_fixture.h"
#include "engine/storage/memory_store.h"
#include "engine/storage/sqlite_store.h"

namespace fs = std::filesystem;
using namespace kest;

namespace
{

/// Passes everything to another store and records the writes, with the transactions around them.
class RecordingStore : public ke::PrefsStore
{
public:
    // Takes ownership of the inner store but just borrows the log, which has to outlive every
    // write made through this object. A null log turns the recording off and leaves the forwarding
    // as it is.
    explicit RecordingStore(std::unique_ptr<ke::PrefsStore> inner, std::vector<std::string>* log,
                            std::string killAt = "")
        : inner_(std::move(inner)), log_(log), killAt_(std::move(killAt))
    {
    }
    std::optional<ke::PrefValue> Get(std::string_view key) override { return inner_->Get(key); }
    bool Set(std::string_view key, const ke::PrefValue& value) override
    {
        // `_exit` runs no destructors and no exit handlers, so a transaction that is open at this
        // point gets no chance to finish, as in a real kill. The kill test looks for exit code 42
        // to tell this death from a normal end.
        if (key == killAt_) ::_exit(42); // the process dies before this write lands
        // The key is noted before the inner write, so the log gives the order of attempts,
        // whatever the inner store returns.
        if (log_) log_->push_back(std::string(key));
        return inner_->Set(key, value);
    }
    bool Has(std::string_view key) override { return inner_->Has(key); }
    bool Delete(std::string_view key) override { return inner_->Delete(key); }
    bool DeleteAll() override { return inner_->DeleteAll(); }
    bool Transaction(const std::function<void()>& body) override
    {
        // Writes made by the body come back through `Set` of this object, so their keys land
        // between the two markers. That is how a test can tell which writes share a transaction.
        if (log_) log_->push_back("BEGIN");
        bool ok = inner_->Transaction(body);
        if (log_) log_->push_back("END");
        return ok;
    }

private:
    std::unique_ptr<ke::PrefsStore> inner_;
    std::vector<std::string>* log_;
    std::string killAt_;
};

class RewardTables : public kdt::DataTest
{
protected:
    // Swaps the preferences service for an empty in-memory store that logs into `writes`. Values
    // stored before the call are no longer visible, and the log keeps growing until the test
    // clears it.
    std::vector<std::string>& Record()
    {
        h.game().SetService(std::make_unique<ke::Prefs>(
            std::make_unique<RecordingStore>(std::make_unique<ke::MemoryPrefsStore>(), &writes)));
        return writes;
    }
    std::vector<std::string> writes;
};

} // namespace

TEST_F(RewardTables, CountRewardLookupSetsTheModesIndex)
{
    CountRewardCfg cfg;
    cfg.CountRewards = {kdt::Span("M1", 1, 5), kdt::Span("M2", 6, 10)};
    cfg.CountRewards_FB = {kdt::Span("F1", 1, 8), kdt::Span("F2", 5, 12)}; // overlapping: the later wins

    // Levels 5 and 6 sit on either side of the border between the spans 1-5 and 6-10, which shows
    // that both ends of a span belong to it.
    EXPECT_EQ(cfg.GetCurrentCountRewardsItem(5), &cfg.CountRewards[0]);
    EXPECT_EQ(cfg.CurrentCountRewardIndex(), 0);
    EXPECT_EQ(cfg.GetCurrentCountRewardsItem(6), &cfg.CountRewards[1]);
    EXPECT_EQ(cfg.CurrentCountRewardIndex(), 1);
    EXPECT_EQ(cfg.CurrentCountRewardsItem(), &cfg.CountRewards[1]);

    // Level 11 lies past the last span. The lookup then returns null and logs an error, and the
    // index found for level 6 has to survive it.
    EXPECT_EQ(cfg.GetCurrentCountRewardsItem(11), nullptr);
    EXPECT_TRUE(h.log().Contains("读取CountRewardItem出错"));
    EXPECT_EQ(cfg.CurrentCountRewardIndex(), 1); // a miss leaves the index

    // Level 6 fits both F1 (1-8) and F2 (5-12). Taking the first match would give row 0 here.
    EXPECT_EQ(cfg.GetCurrentCountRewardsItem_FB(6), &cfg.CountRewards_FB[1]);
    EXPECT_EQ(cfg.CurrentCountRewardIndex_FB(), 1);
    EXPECT_EQ(cfg.CurrentCountRewardIndex(), 1); // modes keep their own index
    EXPECT_EQ(cfg.GetCurrentCountRewardsItem_FB(0), nullptr);
    EXPECT_TRUE(h.log().Contains("读取CountRewardItem_FB出错"));

    // The teleport-knife list is empty: every lookup misses, the current row is none.
    EXPECT_EQ(cfg.GetCurrentCountRewardsItem_YWD(1), nullptr);
    EXPECT_TRUE(h.log().Contains("读取CountRewardItem_YWD出错"));
    EXPECT_EQ(cfg.CurrentCountRewardsItem_YWD(), nullptr);
    EXPECT_EQ(cfg.CurrentCountRewardIndex_YWD(), 0);
}

TEST_F(RewardTables, CountRewardIndexIsClampedOnWriteAndRead)
{
    CountRewardCfg cfg;
    cfg.CountRewards = {kdt::Span("M1", 1, 5), kdt::Span("M2", 6, 10)};
    // Two rows allow the indexes 0 and 1, so 9 is cut to 1 before it is stored. The raw read below
    // checks the stored number itself, not the getter's view of it.
    cfg.SetCurrentCountRewardIndex(9);
    EXPECT_EQ(prefs().GetInt(keys::CurrentCountRewardIndex, -1), 1);
    // This goes past the setter and leaves 30 in the store, so the getter has to do its own
    // clamping to arrive at 1.
    prefs().SetInt(keys::CurrentCountRewardIndex, 30);
    EXPECT_EQ(cfg.CurrentCountRewardIndex(), 1);
    EXPECT_EQ(cfg.CurrentCountRewardsItem(), &cfg.CountRewards[1]);
    // The row's count is stored under the prefix `CountRewardsItem` followed by the row key, here
    // M2. Changing a row key in the table would therefore lose its stored count.
    cfg.CountRewards[1].SetKilledNumberNow(4);
    EXPECT_EQ(prefs().GetInt("CountRewardsItemM2", -1), 4);
}

TEST_F(RewardTables, FirstStartStoresTheQueueAndLaterStartsReloadIt)
{
    {
        // The inner scope ends this object before the next one starts, so the second can know the
        // two skins from the store alone.
        AfterBossRewardCfg q;
        q.RestoreAtStart({"Skin1", "Skin2"});
        EXPECT_TRUE(q.isLoadCfg());
        EXPECT_EQ(q.keysListCount(), 2);
        EXPECT_EQ(prefs().GetString("keysList_0"), "Skin1");
        EXPECT_EQ(prefs().GetString("keysList_1"), "Skin2");
    }
    AfterBossRewardCfg later;
    later.RestoreAtStart({"WeaponX"}); // already loaded: the initial list is not looked at
    EXPECT_EQ(later.skinKey, (std::vector<std::string>{"Skin1", "Skin2"}));
    EXPECT_EQ(later.GetFirst(), "Skin1");
}

TEST_F(RewardTables, FirstStartWritesEverythingInOneTransactionFlagLast)
{
    // Recording has to start before the restore, or the log would miss its first writes.
    auto& w = Record();
    AfterBossRewardCfg q;
    q.RestoreAtStart({"Skin1", "Weapon2", "Skin3"});
    // The loaded flag comes after the entries and the count, so the flag can't be stored ahead of
    // the data it vouches for. The single BEGIN and END pair puts all five writes into one
    // transaction.
    EXPECT_EQ(w, (std::vector<std::string>{"BEGIN", "keysList_0", "keysList_1", "keysList_2", "keysListCount",
                                           "AfterBossRewardCfgIsLoad", "END"}));
    w.clear();
    q.ListAdd("Skin4");
    EXPECT_EQ(w.front(), "BEGIN");
    EXPECT_EQ(w.back(), "END");
    EXPECT_EQ(std::count(w.begin(), w.end(), "BEGIN"), 1);
    // Adding one entry rewrites the whole list: two markers, the count and four entries make 7 log
    // lines. The loaded flag is not written again.
    EXPECT_EQ(w.size(), 2u + 1 + 4); // the count and all four entries
}

TEST_F(RewardTables, AStartKilledMidwayLeavesTheQueueUnloaded)
{
    const fs::path dir = fs::path(::testing::TempDir()) / ("kest_data_kill_" + std::to_string(::getpid()));
    // The kill points are a write in the middle of the entries, the count after them, and the flag
    // at the very end.
    for (std::string killAt : {"keysList_1", "keysListCount", "AfterBossRewardCfgIsLoad"})
    {
        // Each kill point needs a store with nothing in it, or the queue saved in the previous
        // round would make this start look like a later one.
        fs::remove_all(dir);
        const std::string file = (dir / "prefs.db").string();
        // The statement runs in a child process, so `_exit` ends the child and the test goes on.
        // If the chosen key were not written, the child would reach `_exit(0)` and the expected
        // code 42 would not match.
        EXPECT_EXIT(
            {
                kt::Harness child;
                child.game().SetService(std::make_unique<ke::Prefs>(
                    std::make_unique<RecordingStore>(ke::SqlitePrefsStore::Open(file), nullptr, killAt)));
                AfterBossRewardCfg().RestoreAtStart({"Skin1", "Skin2", "Skin3"});
                ::_exit(0);
            },
            ::testing::ExitedWithCode(42), "")
            << killAt;

        // The parent now opens the file the child left behind. The entries written before the kill
        // belonged to a transaction that did not finish, so the flag and the count both read as
        // unset.
        kt::Harness next;
        next.game().SetService(std::make_unique<ke::Prefs>(ke::SqlitePrefsStore::Open(file)));
        AfterBossRewardCfg q;
        EXPECT_FALSE(q.isLoadCfg()) << killAt;
        EXPECT_EQ(q.keysListCount(), 0) << killAt;
        // With the flag unset this counts as a first start again and stores the full list. A
        // separate object then reads it back, so the check covers the store and not just the
        // memory of `q`.
        q.RestoreAtStart({"Skin1", "Skin2", "Skin3"});
        AfterBossRewardCfg reloaded;
        reloaded.LoadList();
        EXPECT_EQ(reloaded.skinKey, (std::vector<std::string>{"Skin1", "Skin2", "Skin3"})) << killAt;
    }
    fs::remove_all(dir);
}

TEST_F(RewardTables, QueueRotatesWhenTheBestPrizeIsNotWon)
{
    AfterBossRewardCfg q;
    q.RestoreAtStart({"A", "B", "C"});
    // Removing the first entry returns it, and adding it again puts it at the end: A, B, C becomes
    // B, C and then B, C, A.
    const std::string first = q.ListRemoveFirst();
    q.ListAdd(first);
    EXPECT_EQ(q.skinKey, (std::vector<std::string>{"B", "C", "A"}));
    AfterBossRewardCfg reloaded;
    reloaded.LoadList();
    EXPECT_EQ(reloaded.skinKey, q.skinKey);

    // Winning it removes it; stale entries beyond the count stay stored but are not read.
    EXPECT_EQ(q.ListRemoveFirst(), "B");
    EXPECT_EQ(q.keysListCount(), 2);
    // The store held B, C, A before this removal. Now C and A are written to slots 0 and 1, and
    // slot 2 keeps its old A. The count of 2 is what stops a reload from reading A twice.
    EXPECT_EQ(prefs().GetString("keysList_2"), "A");
    reloaded.LoadList();
    EXPECT_EQ(reloaded.skinKey, (std::vector<std::string>{"C", "A"}));
}

TEST_F(RewardTables, EmptyQueueReadsAndRemovesNothing)
{
    AfterBossRewardCfg q;
    q.RestoreAtStart({});
    // The recording starts after the restore, so the log would show just what the two reads below
    // write. It has to stay empty, without even the markers of an empty transaction.
    auto& w = Record();
    EXPECT_EQ(q.GetFirst(), "");
    EXPECT_EQ(q.ListRemoveFirst(), "");
    EXPECT_TRUE(q.skinKey.empty());
    EXPECT_TRUE(w.empty());
}

TEST_F(RewardTables, AGuideShowsOnceAtItsLevelInTableOrder)
{
    GuidCfg cfg;
    cfg.needGuidLevel.resize(3);
    // A and B share level 3 in the main mode, B also has level 2 in the dart mode, and C has a
    // level in the teleport-knife mode alone.
    cfg.needGuidLevel[0].key = "G_A", cfg.needGuidLevel[0].guidLevel = 3;
    cfg.needGuidLevel[1].key = "G_B", cfg.needGuidLevel[1].guidLevel = 3,
    cfg.needGuidLevel[1].guidLevel_FB = 2;
    cfg.needGuidLevel[2].key = "G_C", cfg.needGuidLevel[2].guidLevel_YWD = 1;

    EXPECT_EQ(cfg.GetGuide(GameMode::Main, 2), nullptr);
    GuidItem* g = cfg.GetGuide(GameMode::Main, 3);
    ASSERT_EQ(g, &cfg.needGuidLevel[0]);
    g->SetIsGuided(true);
    EXPECT_EQ(prefs().GetInt("G_A", -1), 1);
    EXPECT_EQ(cfg.GetGuide(GameMode::Main, 3), &cfg.needGuidLevel[1]); // next entry: the next guide
    cfg.needGuidLevel[1].SetIsGuided(true);
    EXPECT_EQ(cfg.GetGuide(GameMode::Main, 3), nullptr);   // a replay shows nothing
    // B is set for level 2 in this mode, but its stored flag was already set from the main mode,
    // and the modes share that flag.
    EXPECT_EQ(cfg.GetGuide(GameMode::FBmode, 2), nullptr); // shown is shown, in every mode
    EXPECT_EQ(cfg.GetGuide(GameMode::YWDmode, 1), &cfg.needGuidLevel[2]);
    // C has not been shown yet and has no level set for this mode. Comparing its 0 with the asked
    // level 0 would wrongly bring it up.
    EXPECT_EQ(cfg.GetGuide(GameMode::FBmode, 0), nullptr); // 0 keeps a guide out of a mode
    // The play states also store 1 under the key directly.
    prefs().SetInt("G_C", 1);
    EXPECT_TRUE(cfg.needGuidLevel[2].isGuided());
}
