// The command line and the report.
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "bot_cli.h"

namespace kbt
{

// Checks the bot's command line parsing and its reports without playing a level: the tests hand
// argument lists to the parsers and hand-filled report structs to the printers, then compare the
// results. The parameterized suites take their cases from tables, where an entry pairs an input
// with the outcome wanted, so a new case is usually one more table line. Parsing reports failure
// through its return value and an error string, and the tests match parts of that message. Report
// tests read the JSON back through a parser, so they depend on keys and values and not on layout,
// while the plain text reports are compared literally.
struct LevelsCase
{
    const char* text;
    std::vector<int> levels; ///< empty: refused
};

class LevelsTest : public ::testing::TestWithParam<LevelsCase>
{
};

// One body serves both kinds of case: an empty `levels` in the table switches to the refusal
// branch, which also wants the offending text quoted in the error and returns before the list is
// compared.
TEST_P(LevelsTest, ReadsRangesAndListsAndRefusesTheRest)
{
    std::vector<int> got;
    std::string error;
    bool ok = kbot::ParseLevels(GetParam().text, got, error);
    if (GetParam().levels.empty())
    {
        EXPECT_FALSE(ok) << GetParam().text;
        EXPECT_NE(error.find(GetParam().text), std::string::npos) << error;
        return;
    }
    ASSERT_TRUE(ok) << error;
    EXPECT_EQ(got, GetParam().levels);
}

// The large entries guard different limits. "2147483640-2147483647" holds only eight numbers, so a
// cap on the count alone would let it through, and an int loop running to that inclusive end would
// overflow. "1-6000,1-6000" adds up to 12000 numbers over two ranges.
INSTANTIATE_TEST_SUITE_P(
    Lists, LevelsTest,
    ::testing::Values(LevelsCase{"1-15", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
                      LevelsCase{"3", {3}}, LevelsCase{"1,4-6", {1, 4, 5, 6}}, LevelsCase{"2-2", {2}},
                      LevelsCase{"0", {}}, LevelsCase{"5-3", {}}, LevelsCase{"", {}}, LevelsCase{"1,", {}},
                      LevelsCase{"a-b", {}}, LevelsCase{"1-", {}}, LevelsCase{"-3", {}},
                      LevelsCase{"1-100000", {}}, LevelsCase{"2147483647", {}},
                      LevelsCase{"2147483640-2147483647", {}}, LevelsCase{"1-6000,1-6000", {}}));

TEST(BotCommandLine, ReadsEveryOption)
{
    kbot::BotCommandLine cl;
    std::string error;
    // ASSERT stops the test here when the line is refused, so the fields below are compared only
    // after a successful parse. The list also mixes in `--json`, which takes no value: the option
    // after it must not be swallowed as one.
    ASSERT_TRUE(kbot::ParseBotCommandLine({"--mode", "main", "--levels", "1-3", "--json", "--seed", "7",
                                           "--max-seconds", "2.5", "--jobs", "3", "--record", "rec",
                                           "--screenshots", "shots"},
                                          cl, error))
        << error;
    EXPECT_EQ(cl.levels, (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(cl.json);
    EXPECT_EQ(cl.seed, 7u);
    EXPECT_DOUBLE_EQ(cl.maxSeconds, 2.5);
    EXPECT_EQ(cl.jobs, 3);
    EXPECT_EQ(cl.recordDir, "rec");
    EXPECT_EQ(cl.screenshotDir, "shots");
}

struct BadLine
{
    std::vector<std::string> args;
    const char* says;
};

class BadLineTest : public ::testing::TestWithParam<BadLine>
{
};

// The error must stay on a single line as well as contain the expected words, so a message with a
// trailing newline fails too.
TEST_P(BadLineTest, IsRefusedWithOneLineThatSaysWhy)
{
    kbot::BotCommandLine cl;
    std::string error;
    EXPECT_FALSE(kbot::ParseBotCommandLine(GetParam().args, cl, error));
    EXPECT_NE(error.find(GetParam().says), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos);
}

// "inf" is text that the standard floating point parsers accept, so refusing it takes a check
// beyond "is a number" and "is positive". The last three entries pin what 1-N means with
// `--through-ui`: 2-4 starts too late, 1,3 has a gap and 3,2,1 runs backwards. They put the two
// options in either order, so the check cannot depend on which is read first.
INSTANTIATE_TEST_SUITE_P(
    Lines, BadLineTest,
    ::testing::Values(BadLine{{"--mode", "main"}, "--levels is needed"},
                      BadLine{{"--levels", "1", "--mode", "arcade"}, "--mode needs main, dart or knife"},
                      BadLine{{"--levels", "1", "--jobs", "0"}, "--jobs needs"},
                      BadLine{{"--levels", "1", "--seed", "x"}, "--seed needs a whole number"},
                      BadLine{{"--levels", "1", "--max-seconds", "-1"}, "--max-seconds needs"},
                      BadLine{{"--levels", "1", "--max-seconds", "inf"}, "--max-seconds needs"},
                      BadLine{{"--levels"}, "--levels needs a value"},
                      BadLine{{"--levels", "1", "--fast"}, "unknown option '--fast'"},
                      BadLine{{"--levels", "2-4", "--through-ui"}, "--levels must be 1-N"},
                      BadLine{{"--through-ui", "--levels", "1,3"}, "--levels must be 1-N"},
                      BadLine{{"--through-ui", "--levels", "3,2,1"}, "--levels must be 1-N"}));

TEST(BotCommandLine, OutputFoldersAreMadeAndRefusedWhenNoFileCanBeWrittenThere)
{
    namespace fs = std::filesystem;
    const fs::path root = fs::path(::testing::TempDir()) / "kest_bot_cli_folders";
    // The folder name is the same on each run, so what an aborted run left behind is cleared
    // first; otherwise the emptiness check below could see old files.
    fs::remove_all(root);
    fs::create_directories(root);
    std::ofstream(root / "a_file") << "x";
    kbot::BotCommandLine cl;
    std::string error;
    // Neither "new" nor "records" exists yet, so the check has to create the missing parent as
    // well.
    cl.recordDir = (root / "new" / "records").string();
    cl.screenshotDir = (root / "shots").string();
    EXPECT_TRUE(kbot::CheckOutputFolders(cl, error)) << error;
    EXPECT_TRUE(fs::is_directory(cl.recordDir));
    EXPECT_TRUE(fs::is_empty(cl.recordDir)) << "the probe is removed";
    // A path below a regular file cannot be created, whatever rights the user running the test
    // has. The record folder stays valid, so the error has to name the screenshots option.
    cl.screenshotDir = (root / "a_file" / "shots").string();
    EXPECT_FALSE(kbot::CheckOutputFolders(cl, error));
    EXPECT_EQ(error, "cannot write into the --screenshots folder " + cl.screenshotDir);
    fs::remove_all(root);
}

TEST(BotCommandLine, ThroughTheScreensTakesTheLevelsFromTheFirst)
{
    kbot::BotCommandLine cl;
    std::string error;
    ASSERT_TRUE(kbot::ParseBotCommandLine({"--levels", "1-3", "--through-ui"}, cl, error)) << error;
    EXPECT_TRUE(cl.throughUi);
    EXPECT_EQ(cl.levels, (std::vector<int>{1, 2, 3}));
    // A single level 1 is the shortest list that counts as 1-N.
    ASSERT_TRUE(kbot::ParseBotCommandLine({"--through-ui", "--levels", "1"}, cl, error)) << error;
    EXPECT_NE(kbot::BotHelpText().find("--through-ui"), std::string::npos);
}

// Two levels are enough to cover the counting: a missing level has no play to report, yet it goes
// into the lost total.
TEST(BotReport, SaysPerLevelWhatHappenedAndCountsEveryLevelNotWonAsLost)
{
    kbot::LevelReport won;
    won.level = 2;
    won.verdict = kbot::Verdict::Won;
    won.stars = 1;
    won.shots = 1;
    won.gameSeconds = 6.84;
    won.plan.wallSeconds = 0.25;
    won.plan.candidates = 7;
    won.plan.frames = 1290;
    won.plan.firstGuessWon = true;
    won.touchedWall = true;
    kbot::LevelReport missing;
    missing.level = 9;
    missing.verdict = kbot::Verdict::Missing;
    missing.why = "its template X does not exist";
    // The counts of one check the singular "1 star, 1 shot", and 6.84 game seconds come out as
    // 6.8.
    EXPECT_EQ(kbot::ReportLine(won),
              "level 2: won, 1 star, 1 shot, 6.8 game s, planning 0.25 s (7 candidates, 1290 frames)");
    EXPECT_EQ(kbot::ReportLine(missing), "level 9: missing (its template X does not exist)");
    EXPECT_EQ(kbot::SummaryLine({won, missing}), "1 won, 1 lost");

    kbot::BotCommandLine cl;
    nlohmann::json j = nlohmann::json::parse(kbot::ReportJson(cl, {won, missing}, 1.5));
    EXPECT_EQ(j["won"], 1);
    EXPECT_EQ(j["lost"], 1);
    EXPECT_EQ(j["levels"][0]["firstGuessWon"], true);
    EXPECT_EQ(j["levels"][0]["touchedWall"], true);
    EXPECT_EQ(j["levels"][0]["simulatedFrames"], 1290);
    EXPECT_EQ(j["levels"][1]["result"], "missing");
    EXPECT_FALSE(j["levels"][1].contains("stars"));
    // The road's state list belongs to the JSON only when a road is passed as the last argument,
    // and this call passes none.
    EXPECT_FALSE(j.contains("states"));
}

struct VerdictCase
{
    const char* name;
    kbot::Verdict verdict;
    bool planned; ///< planning ran (it does once she can be aimed)
    bool played;  ///< the planned shot was fired
};

class ReportVerdictTest : public ::testing::TestWithParam<VerdictCase>
{
};

TEST_P(ReportVerdictTest, GivesTheShotAndThePlanWheneverThereWasOne)
{
    const VerdictCase& c = GetParam();
    kbot::LevelReport r;
    r.level = 4;
    r.verdict = c.verdict;
    r.why = "why";
    // An unplanned case leaves the plan at its defaults, and the report must then omit "shot" and
    // "planned" entirely.
    if (c.planned)
    {
        r.plan.candidates = 12;
        // 63.5 and 2.25, like 0.75 and 2.5 below, are exact in binary, so they survive the way
        // through float, JSON text and double and can be compared with plain equality.
        r.plan.shot = {63.5f, 2.25f, 18};
        r.plan.outcome.kills = 1;
        r.plan.outcome.enemies = 2;
        r.plan.outcome.miss = 0.75f;
        r.plan.outcome.flightSeconds = 2.5;
    }
    r.shots = c.played ? 1 : 0;
    // Set for every verdict on purpose: only a won level may show it at the top level, while the
    // planned flight time appears under "planned" whenever there was a plan.
    r.flightSeconds = 2.5;
    kbot::BotCommandLine cl;
    nlohmann::json j = nlohmann::json::parse(kbot::ReportJson(cl, {r}, 1))["levels"][0];
    EXPECT_EQ(j["result"], kbot::VerdictName(c.verdict));
    ASSERT_EQ(j.contains("shot"), c.planned) << j.dump();
    ASSERT_EQ(j.contains("planned"), c.planned) << j.dump();
    EXPECT_EQ(j.contains("flightSeconds"), c.verdict == kbot::Verdict::Won) << j.dump();
    if (!c.planned) return;
    EXPECT_EQ(j["candidates"], 12);
    EXPECT_EQ(j["shot"]["angle"], 63.5);
    EXPECT_EQ(j["shot"]["power"], 2.25);
    EXPECT_EQ(j["shot"]["delayFrames"], 18);
    EXPECT_EQ(j["shot"]["played"], c.played);
    EXPECT_EQ(j["planned"]["kills"], 1);
    EXPECT_EQ(j["planned"]["enemies"], 2);
    EXPECT_EQ(j["planned"]["miss"], 0.75);
    EXPECT_EQ(j["planned"]["flightSeconds"], 2.5);
}

// Stuck appears both with and without a plan, so the report cannot derive the presence of a shot
// from the verdict. FailedToFire is the case with a plan but no shot played. The names become test
// name suffixes, which must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Verdicts, ReportVerdictTest,
                         ::testing::Values(VerdictCase{"Won", kbot::Verdict::Won, true, true},
                                           VerdictCase{"Lost", kbot::Verdict::Lost, true, true},
                                           VerdictCase{"StuckInFlight", kbot::Verdict::Stuck, true, true},
                                           VerdictCase{"StuckBeforeTheAim", kbot::Verdict::Stuck, false,
                                                       false},
                                           VerdictCase{"FailedToFire", kbot::Verdict::Failed, true, false},
                                           VerdictCase{"Missing", kbot::Verdict::Missing, false, false}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(BotReport, ARoadListsTheStatesOfEachLevelAndWhereItArrived)
{
    using S = kest::GameStatus;
    kbot::RoadReport road;
    road.levels.resize(1);
    road.levels[0].level = 1;
    road.levels[0].verdict = kbot::Verdict::Won;
    road.levels[0].states = {S::Hall, S::Loading, S::Play, S::OverLoading, S::Over};
    road.next = 2;
    road.loaded = 2;
    road.reachedNext = true;
    road.nextStates = {S::Loading, S::Play};
    // The whole road's states are the five of level 1 followed by the two of the next level, which
    // gives the 7 checked in the JSON.
    road.states = {S::Hall, S::Loading, S::Play, S::OverLoading, S::Over, S::Loading, S::Play};
    road.screens = {"UIWeaponSolder"};
    road.gold = 30;
    road.unlocked = {"Skin_00", "Weapon_00"};
    EXPECT_EQ(kbot::RoadLines(road), "level 2: loaded, the hero can be aimed\n"
                                     "  states: Loading → Play\n"
                                     "states: Hall → Loading → Play → OverLoading → Over → Loading → Play\n"
                                     "screens: UIWeaponSolder\n"
                                     "gold: 30\nowned: Skin_00, Weapon_00");
    kbot::BotCommandLine cl;
    nlohmann::json j = nlohmann::json::parse(kbot::ReportJson(cl, road.levels, 1, &road));
    EXPECT_EQ(j["levels"][0]["states"],
              (std::vector<std::string>{"Hall", "Loading", "Play", "OverLoading", "Over"}));
    EXPECT_EQ(j["next"]["level"], 2);
    EXPECT_EQ(j["next"]["reached"], true);
    EXPECT_EQ(j["states"].size(), 7u);
    EXPECT_EQ(j["screens"], std::vector<std::string>{"UIWeaponSolder"});
    EXPECT_EQ(j["gold"], 30);
    EXPECT_EQ(j["unlocked"], (std::vector<std::string>{"Skin_00", "Weapon_00"}));

    // `next` stays 2, so the level wanted and the level loaded now differ, and the first line has
    // to tell both.
    road.loaded = 1; // past the end of a table of one level
    // 71 is the length of the expected first line, so the comparison leaves out the lines after
    // it.
    EXPECT_EQ(kbot::RoadLines(road).substr(0, 71),
              "level 2: none in the table; level 1 loaded again, the hero can be aimed");
    // `loaded` is still 1 here, so this also checks that not arriving takes precedence over the
    // "loaded again" wording.
    road.reachedNext = false;
    road.why = "level 2: the hero could not be aimed within 15 s";
    road.nextStates = {S::Loading};
    // 72 characters take in the newline, which proves that nothing follows the closing bracket on
    // that line.
    EXPECT_EQ(kbot::RoadLines(road).substr(0, 72),
              "level 2: not reached (level 2: the hero could not be aimed within 15 s)\n");
}

} // namespace kbt
