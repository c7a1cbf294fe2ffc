// Level tables: index setters, the highest level, level status, star rules, chapters, clamped reads.
#include <functional>

#include "data/stored_keys.h"
#include "data_fixture.h"

using namespace kest;

namespace
{

// Three level tables, for the main, dart and knife levels, are driven over the store that the
// fixture provides. Setters write the current index and raise the highest one, and getters read
// both back clamped to the rows. As these indexes live in the store and not in the table objects,
// a test can write a raw value through prefs() and see what a getter makes of it. The star rules,
// the values kept per row and the chapter lookup are checked against small tables built in code.
class LevelTables : public kdt::DataTest
{
protected:
    void SetUp() override
    {
        // Indexes count from 0 and keys from 1: rows 0 to 14 have the keys L1 to L15. Each table
        // has its own prefix because a row's key is also where its values are stored.
        main.taskStructs = kdt::LevelRows<TaskStruct>(15, "L");
        dart.taskStructs_FB = kdt::LevelRows<TaskStruct_FB>(4, "F");
        knife.taskStructs_YWD = kdt::LevelRows<TaskStruct_YWD>(4, "Y");
    }
    TaskCfg main;
    TaskCfg_FB dart;
    TaskCfg_YWD knife;
};

} // namespace

TEST_F(LevelTables, ContinuingFromTheLastMainLevelReplaysIt)
{
    main.SetCurrentTaskIndex(14);
    // Asks for index 15 in a table whose last index is 14; the setter holds it at 14.
    main.SetCurrentTaskIndex(main.CurrentTaskIndex() + 1);
    EXPECT_EQ(main.CurrentTaskIndex(), 14);
    EXPECT_EQ(main.GetCurrentTaskCfg(), &main.taskStructs[14]);
    EXPECT_EQ(main.BiggestLevel(), 14);
    EXPECT_EQ(main.biggestLevel, 14); // reading copies it
}

TEST_F(LevelTables, ChoosingAnEarlierLevelKeepsTheHighest)
{
    main.SetCurrentTaskIndex(9);
    main.SetCurrentTaskIndex(2);
    EXPECT_EQ(main.CurrentTaskIndex(), 2);
    EXPECT_EQ(main.BiggestLevel(), 9);
    for (int i = 0; i < 15; ++i)
    {
        // With 2 chosen and 9 the highest, row 2 is current, rows 10 to 14 are locked and the
        // others are open, row 9 included. Current is tested first, as row 2 also lies below the
        // highest.
        const int want = i == 2 ? kTaskCurrent : i > 9 ? kTaskLocked : kTaskOpen;
        EXPECT_EQ(main.GetTaskStatus(i), want) << i;
    }
}

TEST_F(LevelTables, DartAndKnifeTablesFlagTheRealLastLevel)
{
    // The flag marks a request past the end, not a stay on the last row: 3 is the last of four
    // rows and leaves it false, while 4 is held at 3 and sets it. The next valid choice clears it
    // again.
    dart.SetCurrentTaskIndex_FB(3);
    EXPECT_FALSE(dart.realLastLevel_FB);
    dart.SetCurrentTaskIndex_FB(4);
    EXPECT_TRUE(dart.realLastLevel_FB);
    EXPECT_EQ(dart.CurrentTaskIndex_FB(), 3);
    EXPECT_EQ(dart.BiggestLevel_FB(), 3);
    dart.SetCurrentTaskIndex_FB(1);
    EXPECT_FALSE(dart.realLastLevel_FB);
    EXPECT_EQ(dart.GetTaskStatus(1), kTaskCurrent);
    EXPECT_EQ(dart.GetTaskStatus(3), kTaskOpen);

    knife.SetCurrentTaskIndex_YWD(10);
    EXPECT_TRUE(knife.realLastLevel_YWD);
    EXPECT_EQ(knife.CurrentTaskIndex_YWD(), 3);
    EXPECT_EQ(knife.GetCurrentTaskCfg_YWD(), &knife.taskStructs_YWD[3]);
}

TEST_F(LevelTables, StoredIndexesReadClampedIntoTheTable)
{
    // As if the table shrank between versions, or the store was edited.
    struct Case
    {
        std::string_view key;
        int stored;
        int want;
        // Each case reads through a different getter. The lambdas run only when called, so they
        // see the value written just before.
        std::function<int()> read;
    };
    const Case cases[] = {
        {keys::CurrentTaskIndex, 40, 14, [&] { return main.CurrentTaskIndex(); }},
        {keys::CurrentTaskIndex, -3, 0, [&] { return main.CurrentTaskIndex(); }},
        {keys::BiggestLevel, 99, 14, [&] { return main.BiggestLevel(); }},
        {keys::CurrentTaskIndex_FB, 7, 3, [&] { return dart.CurrentTaskIndex_FB(); }},
        {keys::BiggestLevel_FB, -1, 0, [&] { return dart.BiggestLevel_FB(); }},
        {keys::CurrentTaskIndex_YWD, 4, 3, [&] { return knife.CurrentTaskIndex_YWD(); }},
        {keys::BiggestLevel_YWD, 1000, 3, [&] { return knife.BiggestLevel_YWD(); }},
    };
    for (const Case& c : cases)
    {
        // Writes to the store directly, because the setters would clamp the value and leave the
        // getters nothing to correct.
        prefs().SetInt(c.key, c.stored);
        EXPECT_EQ(c.read(), c.want) << c.key << " = " << c.stored;
    }
    prefs().SetInt(keys::CurrentTaskIndex, 40);
    // The row lookup must use the clamped index as well: 40 would lie far outside the 15 rows.
    EXPECT_EQ(main.GetCurrentTaskCfg(), &main.taskStructs[14]);
}

TEST_F(LevelTables, AnEmptyTableReadsIndexZeroAndHasNoRow)
{
    TaskCfg_FB empty;
    prefs().SetInt(keys::CurrentTaskIndex_FB, 5);
    // Without rows there is no valid index, yet the stored 5 must read as 0 and not as -1, the
    // last index of an empty table.
    EXPECT_EQ(empty.CurrentTaskIndex_FB(), 0);
    EXPECT_EQ(empty.GetCurrentTaskCfg_FB(), nullptr);
    empty.SetCurrentTaskIndex_FB(0);
    // Even index 0 is past the end of an empty table, so the flag is set. The setter still stores
    // 0 over the earlier 5.
    EXPECT_TRUE(empty.realLastLevel_FB);
    EXPECT_EQ(prefs().GetInt(keys::CurrentTaskIndex_FB, -1), 0);
    TaskCfg none;
    EXPECT_EQ(none.GetCurrentTaskCfg(), nullptr);
    EXPECT_EQ(none.BiggestLevel(), 0);
}

TEST_F(LevelTables, MainStarRule)
{
    struct Case
    {
        MainLevelResult r;
        int stars;
    };
    // Each helper fills the fields that its rule should ignore with fixed values, so a row below
    // shows only what matters to it.
    auto coins = [](int num, int still) { return MainLevelResult{true, num, still, false, 1}; };
    auto fight = [](bool enemiesLeft, int playTimice) {
        return MainLevelResult{false, 0, 0, enemiesLeft, playTimice};
    };
    // Coin levels are graded in thirds with integer division. For 9 coins, up to 3 left give three
    // stars, up to 6 give two and more give one. In the fight rows the result is PlayTimice, plus
    // one when no enemies are left: 1 becomes 2, and -2 with enemies left stays -2.
    const Case cases[] = {
        {coins(9, 0), 3},      {coins(9, 3), 3}, {coins(9, 4), 2},  {coins(9, 6), 2},
        {coins(9, 7), 1},      {coins(9, 9), 1}, {coins(10, 3), 3}, {coins(10, 4), 2}, // 10/3 = 3, 20/3 = 6
        {fight(false, 0), 1},                                                          // won after one launch
        {fight(true, 0), 0},   // lost after one launch
        {fight(false, 1), 2},  // won before any launch
        {fight(true, -2), -2}, // not clamped: 0 or less reads as lost
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(main.SetCurrentStarCount(c.r), c.stars)
            << "coin " << c.r.isCoinLevel << " " << c.r.coinNum << "/" << c.r.coinStill << " left "
            << c.r.enemiesLeft << " play " << c.r.PlayTimice;
        // The result is returned and also kept in the table, and the two must agree.
        EXPECT_EQ(main.curStarCount, c.stars);
    }
}

TEST_F(LevelTables, DartAndKnifeStarRules)
{
    struct Case
    {
        bool enemiesLeft;
        int left;
        int stars;
    };
    // With no enemies left, 2 or more left over give three stars, 1 gives two, and 0 or less gives
    // one. Any enemy left means 0, even with 3 left over. Both tables follow the same rule.
    for (Case c : {Case{false, 5, 3}, Case{false, 2, 3}, Case{false, 1, 2}, Case{false, 0, 1},
                   Case{false, -1, 1}, Case{true, 3, 0}, Case{true, 0, 0}})
    {
        EXPECT_EQ(dart.SetCurrentStarCount_FB(c.enemiesLeft, c.left), c.stars)
            << c.enemiesLeft << " " << c.left;
        EXPECT_EQ(dart.curStarCount_FB, c.stars);
        EXPECT_EQ(knife.SetCurrentStarCount_YWD(c.enemiesLeft, c.left), c.stars);
        EXPECT_EQ(knife.curStarCount_YWD, c.stars);
    }
}

TEST_F(LevelTables, RowsKeepTheirStateUnderTheirOwnKeys)
{
    TaskStruct& row = main.taskStructs[2];
    row.SetStartCount(2);
    row.SetIsKeyOut(true);
    row.SetIsEnemyCounted(true);
    row.SetIsWeaponEffectTryed(true);
    // The star count lies under the bare key and the flags under a prefix plus the key. The
    // default -1 tells a missing entry from a stored 0.
    EXPECT_EQ(prefs().GetInt("L3", -1), 2);
    EXPECT_EQ(prefs().GetInt("isKeyOutL3", -1), 1);
    EXPECT_EQ(prefs().GetInt("isEnemyCountedL3", -1), 1);
    EXPECT_EQ(prefs().GetInt("isWeaponEffectTryedL3", -1), 1);
    // The neighbouring row has the key L4, so nothing written for L3 may show up in it.
    EXPECT_EQ(main.taskStructs[3].startCount(), 0);
}

TEST_F(LevelTables, ChapterLookupLaterOverlapWinsAndAMissIsLogged)
{
    ChapterCfg chapters;
    chapters.Chapters.resize(3);
    // Start and finish both belong to the chapter, and levels count from 1. Levels 10 to 15 lie in
    // the first two chapters, so level 12 must give the second one, index 1.
    chapters.Chapters[0].startLevel = 1, chapters.Chapters[0].finishLevel = 15;
    chapters.Chapters[1].startLevel = 10, chapters.Chapters[1].finishLevel = 30;
    chapters.Chapters[2].startLevel = 31, chapters.Chapters[2].finishLevel = 45;
    EXPECT_EQ(chapters.GetCurrentChapterItem(5), &chapters.Chapters[0]);
    // The lookup has a side effect: finding a chapter also makes it the current one.
    EXPECT_EQ(chapters.CurrentChapterIndex(), 0);
    EXPECT_EQ(chapters.GetCurrentChapterItem(12), &chapters.Chapters[1]);
    EXPECT_EQ(chapters.CurrentChapterIndex(), 1);
    EXPECT_EQ(chapters.GetCurrentChapterItem(46), nullptr);
    EXPECT_TRUE(h.log().Contains("读取chapterItem出错"));
    EXPECT_EQ(chapters.CurrentChapterIndex(), 1); // a miss changes nothing

    chapters.SetCurrentChapterIndex(7);
    // The setter holds 7 at the last index, 2. The raw 50 written next shows that the getter
    // clamps on its own too.
    EXPECT_EQ(chapters.CurrentChapterIndex(), 2);
    prefs().SetInt(keys::CurrentChapterIndex, 50);
    EXPECT_EQ(chapters.CurrentChapterIndex(), 2);
    ChapterCfg empty;
    EXPECT_EQ(empty.GetCurrentChapterItem(1), nullptr);
    EXPECT_EQ(empty.CurrentChapterIndex(), 0);
}
