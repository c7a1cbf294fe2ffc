// kest-stats over two fixture files (a device's events and an overlapping copy with a broken line):
// three players, one of them over two sessions, and a dart-mode level. The numbers below are worked out
// by hand from the fixtures (see each row's comment).
#include <gtest/gtest.h>

#include <filesystem>

#include "stats_cli.h"
#include "stats_db.h"

namespace
{

const std::string kDir = KEST_STATS_FIXTURES;

kstats::StatsCommandLine Files()
{
    kstats::StatsCommandLine cl;
    cl.files = {kDir + "/events_device.jsonl", kDir + "/events_copy.jsonl"};
    return cl;
}

TEST(KestStats, TheReportGivesTheFunnelAndTheOffersOfEachMode)
{
    std::string out, err;
    ASSERT_EQ(kstats::RunStats(Files(), out, err), 0) << err;
    const std::string main = "Mode Main\n\n"
                             "level  started  won  skipped  quit  attempts  wins  win rate  mean attempts\n"
                             // a, b, c won; c started it twice (two sessions)
                             "    1        3    3        0     0         4     3     75.0%           1.33\n"
                             // a won, b restarted then skipped, c quit there
                             "    2        3    1        1     1         4     1     25.0%           1.33\n"
                             // a won, b quit there
                             "    3        2    1        0     1         2     1     50.0%           1.00\n"
                             "\n"
                             "video offer       presses  players  watched  failed  chances  take-up\n"
                             // one triple gold, watched, over five wins
                             "Click_Trible            1        1        1       0        5    20.0%\n"
                             // b's two skips: one failed video, one watched; three answered losses
                             "Click_Skip              2        1        1       1        3    66.7%\n"
                             "Click_GetKeys           0        0        0       0        -        -\n"
                             "Click_GetWeapon         0        0        0       0        -        -\n"
                             "Click_Get               0        0        0       0        -        -\n"
                             "Click_FreeEffect        0        0        0       0        -        -\n"
                             "Click_NewMode           0        0        0       0        -        -\n";
    ASSERT_NE(out.find("Mode FBmode"), std::string::npos) << out;
    EXPECT_LT(out.find("Mode FBmode"), out.find("Mode Main"));
    EXPECT_EQ(out.substr(out.find("Mode Main")), main);
    EXPECT_NE(out.find("    1        1    1        0     0         1     1    100.0%           1.00\n"),
              std::string::npos)
        << "the dart level";
    EXPECT_NE(out.find("Click_NewMode           1        1        0       0        -        -\n"),
              std::string::npos);
    // The broken line is named; the records both files hold count once.
    EXPECT_NE(err.find("events_copy.jsonl:13: not an event record"), std::string::npos) << err;
    EXPECT_NE(err.find("2 records read twice were counted once"), std::string::npos) << err;
}

TEST(KestStats, CsvAndADesignersOwnQuery)
{
    auto cl = Files();
    cl.csv = true;
    std::string out, err;
    ASSERT_EQ(kstats::RunStats(cl, out, err), 0) << err;
    EXPECT_EQ(out.substr(0, out.find('\n')),
              "mode,level,started,won,skipped,quit,attempts,wins,win_rate,mean_attempts");
    EXPECT_NE(out.find("\nMain,2,3,1,1,1,4,1,25.0,1.33\n"), std::string::npos) << out;
    EXPECT_NE(out.find("\n\nmode,offer,presses,players,watched,failed,chances,take_up\n"), std::string::npos);
    EXPECT_NE(out.find("\nMain,Click_Skip,2,1,1,1,3,66.7\n"), std::string::npos);

    cl.sql =
        "SELECT player, COUNT(DISTINCT session) AS sessions, SUM(event = 'GameStart') AS starts FROM events "
        "GROUP BY player ORDER BY player";
    ASSERT_EQ(kstats::RunStats(cl, out, err), 0) << err;
    EXPECT_EQ(out, "player,sessions,starts\npa,1,4\npb,1,4\npc,2,3\n");
    cl.csv = false;
    cl.sql = "SELECT value FROM params WHERE key = 'Reason'";
    ASSERT_EQ(kstats::RunStats(cl, out, err), 0) << err;
    EXPECT_EQ(out, "value\nAdNoFill\n");
}

TEST(KestStats, SaysWhatIsWrongWithItsInput)
{
    struct Case
    {
        std::vector<std::string> args;
        int code;
        std::string says;
    };
    const Case cases[] = {
        {{"/no/such/events.jsonl"}, 2, "cannot read /no/such/events.jsonl"},
        {{"--sql", "SELECT nope FROM events", kDir + "/events_device.jsonl"},
         1,
         "--sql: no such column: nope"},
    };
    for (const Case& c : cases)
    {
        kstats::StatsCommandLine cl;
        std::string error, out, err;
        ASSERT_TRUE(kstats::ParseStatsCommandLine(c.args, cl, error)) << error;
        EXPECT_EQ(kstats::RunStats(cl, out, err), c.code) << c.args[0];
        EXPECT_NE(err.find(c.says), std::string::npos) << err;
    }
    for (const std::vector<std::string>& bad : {std::vector<std::string>{}, {"--sql"}, {"--bogus", "f"}})
    {
        kstats::StatsCommandLine cl;
        std::string error;
        EXPECT_FALSE(kstats::ParseStatsCommandLine(bad, cl, error));
        EXPECT_FALSE(error.empty());
    }
}

TEST(KestStats, TheDatabaseCanBeSavedForTheSqliteShell)
{
    const std::string db = (std::filesystem::path(::testing::TempDir()) / "kest_stats_saved.db").string();
    std::filesystem::remove(db);
    auto cl = Files();
    cl.saveDb = db;
    std::string out, err;
    ASSERT_EQ(kstats::RunStats(cl, out, err), 0) << err;
    // The saved file is a real SQLite database with the same rows.
    kstats::EventsDb check;
    kstats::Table t;
    std::string error;
    ASSERT_TRUE(check.Query("ATTACH '" + db + "' AS saved", t, error)) << error;
    ASSERT_TRUE(check.Query("SELECT COUNT(*) FROM saved.events", t, error)) << error;
    EXPECT_EQ(t.rows.at(0).at(0), "32");
    std::filesystem::remove(db);
}

} // namespace
