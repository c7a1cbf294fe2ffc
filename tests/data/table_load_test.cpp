// Loading tables from JSON: defaults for missing fields, and errors that name file, row and field.
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "data_fixture.h"
#include "engine/assets/asset_loader.h"

namespace fs = std::filesystem;
using namespace kest;

namespace
{

// Gives each test a folder of its own with a loader rooted in it, so the tables come from text
// written by the test and not from shipped files.
class TableLoad : public kdt::DataTest
{
protected:
    void SetUp() override
    {
        // The process id separates parallel runs, and the test name separates the tests within one
        // run.
        dir = fs::path(::testing::TempDir()) /
              ("kest_data_load_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
        loader = std::make_unique<ke::AssetLoader>(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    void Write(const std::string& path, const std::string& text)
    {
        // A path such as `Cfg/TaskCfg.json` needs its folder first, since opening a stream for
        // writing does not create one.
        fs::create_directories((dir / path).parent_path());
        // The temporary stream is destroyed at the end of the statement, which flushes and closes
        // the file. A loader called next therefore sees the complete text. An existing file is
        // replaced, so a path can be used again.
        std::ofstream(dir / path) << text;
    }
    // Writes the text, loads it into a fresh table of type T and returns the message. The load has
    // to fail; if it succeeds, the test fails here and shows the text that got through.
    template <class T>
    std::string LoadError(const std::string& path, const std::string& text)
    {
        Write(path, text);
        T table;
        std::string error;
        EXPECT_FALSE(ke::LoadJsonAsset(*loader, path, table, error)) << text;
        return error;
    }

    fs::path dir;
    std::unique_ptr<ke::AssetLoader> loader;
};

} // namespace

TEST_F(TableLoad, UserRecordKeepsItsDefaultsForMissingFields)
{
    // Three fields are given and the rest are left out. The 3 has no decimal point although it
    // goes into a float field, which has to be accepted.
    Write("UserCfg.json", R"({"ThrowSpeed": 4.5, "segmentDistance": 3, "AfterBossRewardStr": ["Skin_01"]})");
    UserCfg user;
    std::string error;
    ASSERT_TRUE(ke::LoadJsonAsset(*loader, "UserCfg.json", user, error)) << error;
    EXPECT_FLOAT_EQ(user.ThrowSpeed, 4.5f);
    EXPECT_FLOAT_EQ(user.segmentDistance, 3);
    // From here on, fields that the JSON leaves out are checked. They have to keep the values the
    // record was constructed with, such as 12, and must not be reset to zero.
    EXPECT_EQ(user.segmentCount, 12);
    EXPECT_FLOAT_EQ(user.segmentScaleMutiply, 1);
    EXPECT_FLOAT_EQ(user.shakeVelocity, 0.5f);
    EXPECT_FLOAT_EQ(user.FBSpeed_FB, 15);
    EXPECT_FLOAT_EQ(user.FBTime_FB, 4);
    EXPECT_EQ(user.AfterBossRewardStr, (std::vector<std::string>{"Skin_01"}));
    EXPECT_FLOAT_EQ(user.DistanceMax, 0);
}

TEST_F(TableLoad, RowsReadEnumsByName)
{
    // One enum is given by name and the other by number. Both forms have to load, and 0 stands for
    // `Smoke`.
    Write("Task.json",
          R"({"taskStructs": [{"key": "T1", "TaskPath": "a.prefab", "hasKey": true, "countTime": 30,
                                            "PlayerIn": "Jump", "PlayerOut": 0}]})");
    Write("Dart.json", R"({"taskStructs_FB": [{"key": "F1"}]})");
    TaskCfg main;
    TaskCfg_FB dart;
    std::string error;
    ASSERT_TRUE(ke::LoadJsonAsset(*loader, "Task.json", main, error)) << error;
    ASSERT_TRUE(ke::LoadJsonAsset(*loader, "Dart.json", dart, error)) << error;
    // An assertion, because the lines after it index row 0 and would read past the end of an empty
    // list.
    ASSERT_EQ(main.taskStructs.size(), 1u);
    EXPECT_EQ(main.taskStructs[0].PlayerIn, TransitionKest::Jump);
    EXPECT_EQ(main.taskStructs[0].PlayerOut, TransitionKest::Smoke);
    EXPECT_TRUE(main.taskStructs[0].hasKey);
    EXPECT_EQ(dart.taskStructs_FB[0].FB_Timice, 3); // construction default
}

TEST_F(TableLoad, ABadTableNamesFileRowAndField)
{
    // `error` is the message the load gave and `want` is the part that has to occur in it.
    struct Case
    {
        std::string error;
        const char* want;
    };
    // Three good rows come before the bad one, so the message has to say row 3, counting from 0. A
    // loader that reported the first row, or no row, would fail.
    const std::string rows = R"({"key": "T1"}, {"key": "T2"}, {"key": "T3"}, )";
    // The loads run while this array is being built, in the order written, as braces guarantee.
    // That lets two cases use the same `Cfg/WeaponCfg.json`: the first message is already taken
    // when the second text replaces the file.
    const Case cases[] = {
        {LoadError<TaskCfg>("Cfg/TaskCfg.json",
                            R"({"taskStructs": [)" + rows + R"({"key": "T4", "countTime": "x"}]})"),
         "Cfg/TaskCfg.json: /taskStructs/3/countTime: expected an integer"},
        {LoadError<WeaponCfg>("Cfg/WeaponCfg.json", R"({"SkinStructs": [{"key": "W0", "type": "axe"}]})"),
         "Cfg/WeaponCfg.json: /SkinStructs/0/type: unknown value \"axe\""},
        {LoadError<WeaponEffectCfg>("Cfg/WeaponEffectCfg.json",
                                    R"({"SkinStructs": [{"key": "E0", "type": 7}]})"),
         "Cfg/WeaponEffectCfg.json: /SkinStructs/0/type: value 7 is not one of Classic_Effect, FB_Effect, "
         "YWD_Effect"},
        {LoadError<CountRewardCfg>(
             "Cfg/CountRewardCfg.json",
             R"({"CountRewards_FB": [{"key": "C", "startLevel": 1, "finishLevl": 5}]})"),
         "Cfg/CountRewardCfg.json: /CountRewards_FB/0/finishLevl: unknown field"},
        {LoadError<WeaponCfg>("Cfg/WeaponCfg.json", R"({"GoldRewardSkins": [{"Index": 1.5}]})"),
         "Cfg/WeaponCfg.json: /GoldRewardSkins/0/Index: expected an integer"},
        {LoadError<ChapterCfg>("Cfg/ChapterCfg.json", R"({"Chapters": [{"textColor": "red"}]})"),
         "Cfg/ChapterCfg.json: /Chapters/0/textColor:"},
        {LoadError<GuidCfg>("Cfg/GuidCfg.json", R"({"needGuidLevel": {"key": "G"}})"),
         "Cfg/GuidCfg.json: /needGuidLevel: expected an array"},
        {LoadError<SkinCfg>("Cfg/SkinCfg.json", R"({"SkinStructs": [)"),
         "Cfg/SkinCfg.json: /: JSON syntax error"},
    };
    // A substring search rather than equality, because some messages go on after the wanted part.
    // The colour case, for one, fixes just the file, the row and the field.
    for (const Case& c : cases) EXPECT_NE(c.error.find(c.want), std::string::npos) << c.error;
}

TEST_F(TableLoad, AMissingTableIsAnError)
{
    // The folder is empty, so the first table to be read already fails, and its file name has to
    // appear in the message.
    GameTables t;
    std::string error;
    EXPECT_FALSE(t.Load(*loader, error));
    EXPECT_NE(error.find("UserCfg.json"), std::string::npos) << error;
}
