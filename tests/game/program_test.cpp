// The game as the kest program starts it: the shipped scene and tables, --trace output, and instances
// side by side on threads.
#include <thread>
#include <unistd.h>

#include "engine/app/app.h"
#include "engine/storage/sqlite_store.h"
#include "framework/event_dispatch.h"
#include "game/game_start.h"
#include "game/game_types.h"
#include "game_fixture.h"

namespace kgt
{

using kest::GameStatus;

// Runs the real app headless for one second in an inner block, then opens its database after the
// app is destroyed. The ownership values are thus read from disk, not from the running game's
// memory.
TEST(GameProgramTest, ShippedGameStartsInTheHallAndOwnsTheDefaultItems)
{
    namespace fs = std::filesystem;
    fs::path dir = fs::path(::testing::TempDir()) / ("kest_game_program_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    RegisterControllerTypes();
    std::vector<std::string> lines;
    std::vector<std::string> keys;
    {
        ke::AppOptions options;
        options.headless = true;
        options.seconds = 1;
        options.dataDir = dir.string();
        ke::App app(options);
        {
            ke::GameScope scope(app.game());
            // Installed before the scene loads, so the trace also catches what the controller's
            // start sends.
            kest::InstallGameTrace([&](const std::string& line) { lines.push_back(line); });
            ASSERT_NE(kest::LoadGameScene(), nullptr);
        }
        EXPECT_EQ(app.Run(), 0);
        ke::GameScope scope(app.game());
        kest::GameMain* g = kest::GameMain::Ins();
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->gameStatus(), GameStatus::Hall);
        // The keys are copied out while the tables still exist; the check against the store comes
        // after the app is gone.
        keys.push_back(g->tables.skinCfg.SkinStructs.at(0).key);
        keys.push_back(g->tables.weaponCfg.SkinStructs.at(0).key);
        keys.push_back(g->tables.weaponCfg.SkinStructs.at(40).key);
        keys.push_back(g->tables.weaponEffectCfg.SkinStructs.at(0).key);
        keys.push_back(g->tables.weaponEffectCfg.SkinStructs.at(9).key);
    }
    EXPECT_EQ(lines, (std::vector<std::string>{"event 100", "state Hall"}));
    auto store = ke::SqlitePrefsStore::Open((dir / "prefs.db").string());
    ASSERT_NE(store, nullptr);
    for (const std::string& key : keys)
    {
        auto v = store->Get(key);
        ASSERT_TRUE(v.has_value()) << key;
        EXPECT_EQ(v->i, 1) << key;
    }
    // Closes the database before its folder is removed.
    store.reset();
    fs::remove_all(dir);
}

TEST_F(GameTest, TraceNamesEveryEventAndState)
{
    // EnterMainLevel clears the flow log and the states but not this vector, so the lines of the
    // boot are still there at the end.
    std::vector<std::string> lines;
    kest::InstallGameTrace([&](const std::string& line) { lines.push_back(line); });
    Boot();
    gm().tables.userCfg.SetGold(5);
    EnterMainLevel(0);
    EXPECT_EQ(lines, (std::vector<std::string>{"event 100", "state Hall", "event 111", "event 104",
                                               "event 100", "state Loading"}));
}

TEST(GameThreadsTest, InstancesOnThreadsKeepTheirOwnController)
{
    // Done before the threads start, so neither of them is the first to register the types.
    RegisterFixtureTypes();
    auto play = [](int level, std::vector<GameStatus>& states, std::string& rowKey)
    {
        kt::Harness h;
        std::filesystem::path dir = MakeAssetRoot("threads_" + std::to_string(level));
        PrepareGame(h, dir, states);
        // An early return leaves rowKey empty, and the key comparison after the joins then fails.
        if (!BootGame(h)) return;
        kest::GameMain& g = *kest::GameMain::Ins();
        for (int i = 0; i < 20; ++i)
        {
            g.tables.taskCfg.SetCurrentTaskIndex(level);
            g.SwitchToGameStatus(GameStatus::Loading);
            h.RunFrames(2);
            g.ResetGame();
            g.BackToRealHall(GameStatus::Over);
        }
        g.SwitchToGameStatus(GameStatus::Loading);
        rowKey = dynamic_cast<FixtureLogic*>(g.GameLogic.Get())->rowKey;
        std::filesystem::remove_all(dir);
    };
    std::vector<GameStatus> a, b;
    std::string keyA, keyB;
    // std::thread copies its arguments; std::ref makes each thread write into the vectors and
    // strings of this test, which are read only after both joins.
    std::thread ta(play, 3, std::ref(a), std::ref(keyA));
    std::thread tb(play, 7, std::ref(b), std::ref(keyB));
    ta.join();
    tb.join();
    // Row keys count from 1: index 3 gives 04 and index 7 gives 08. A controller shared by the
    // threads could mix them up.
    EXPECT_EQ(keyA, "GameTest_04");
    EXPECT_EQ(keyB, "GameTest_08");
    EXPECT_EQ(a, b);
    // One state for the boot's hall, five for each of the 20 rounds and one for the last load:
    // 102.
    EXPECT_EQ(a.size(), 1u + 20 * 5 + 1);
}

} // namespace kgt
