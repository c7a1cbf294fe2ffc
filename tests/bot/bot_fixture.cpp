/*
 * Builds a scratch asset folder once per test program and hands out level starts and run options
 * that use it. The first call for the folder registers the bot's types, copies the shipped assets,
 * lays the test assets over them and appends a level without a hero to the resulting table. Both
 * other helpers get their path through that same call, so the folder exists before they use it.
 */
#include "bot_fixture.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

namespace kbt
{

namespace fs = std::filesystem;

namespace
{

/// Removes the scratch folder when the test program ends.
struct Scratch
{
    std::string root;
    ~Scratch()
    {
        // The error code form keeps a failed removal from throwing out of a destructor.
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};

std::string MakeAssets()
{
    // The process id keeps test programs that run side by side apart; a folder left under the same
    // id is removed first.
    fs::path root = fs::path(::testing::TempDir()) / ("kest_bot_" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root);
    fs::copy(KEST_SOURCE_ASSETS, root, fs::copy_options::recursive);
    // This copy must come second: it overwrites shipped files of the same name, the level table
    // included.
    fs::copy(KEST_BOT_TEST_ASSETS, root, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    // One more row: a level with ground and an enemy but no hero.
    fs::path game = root / "KestGame/Resources/Game";
    nlohmann::json level = {{"name", "BotFix_NoHero"},
                            {"components", {{{"type", "KestTaskMgr"}}}},
                            {"children",
                             {{{"template", "Assets/KestGame/Resources/Game/Character/Enemy.prefab"},
                               {"name", "Enemy"},
                               {"position", {2, -3, 0}}}}}};
    std::ofstream(game / "Task/BotFix_NoHero.prefab") << level.dump(1);
    nlohmann::json table;
    // Read after the overlay, so the new row lands at the end of the fixture table, where kNoHero
    // expects it.
    std::ifstream(game / "Cfg/TaskCfg.json") >> table;
    table["taskStructs"].push_back({{"key", "BotFix_NoHero"},
                                    {"TaskPath", "Assets/KestGame/Resources/Game/Task/BotFix_NoHero.prefab"},
                                    {"hasKey", false},
                                    {"countTime", 30},
                                    {"PlayerIn", "Smoke"},
                                    {"PlayerOut", "Jump"}});
    std::ofstream(game / "Cfg/TaskCfg.json") << table.dump(1);
    return root.string();
}

} // namespace

const std::string& FixtureAssets()
{
    // A function-local static is initialised once, on the first call, even when threads race for
    // it.
    static const Scratch scratch{[]
                                 {
                                     kbot::RegisterBotTypes();
                                     return MakeAssets();
                                 }()};
    return scratch.root;
}

kbot::LevelStart ReachFixture(kbot::BotGame& game, int level, uint64_t seed)
{
    kbot::LevelStart start;
    start.seed = seed;
    start.assets = FixtureAssets();
    std::string why;
    kbot::StartResult r = kbot::ReachAim(game, level, kbot::Limits{}, start, why);
    // A failure here is not fatal: the test is marked failed, but `start` is still returned.
    EXPECT_EQ(r, kbot::StartResult::Ready) << "fixture level " << level << ": " << why;
    return start;
}

kbot::RunOptions FixtureRun()
{
    kbot::RunOptions o;
    o.assets = FixtureAssets();
    o.plan.maxSeconds = 60;
    return o;
}

} // namespace kbt
