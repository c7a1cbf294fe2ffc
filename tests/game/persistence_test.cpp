// The controller's stored values over the device's SQLite store, across a restart of the game.
#include <unistd.h>

#include "data/stored.h"
#include "data/stored_keys.h"
#include "engine/storage/prefs.h"
#include "engine/storage/sqlite_store.h"
#include "game_fixture.h"

namespace kgt
{

using kest::GameMode;
using kest::GameStatus;

// Plays the game twice over one database file. Each run builds a new harness and controller, so
// the second run can find the first run's progress only through that file; the asset folder is
// shared and stays unchanged.
TEST(GamePersistenceTest, ValuesSurviveARestart)
{
    namespace fs = std::filesystem;
    fs::path root = MakeAssetRoot("persistence");
    std::string db =
        (fs::path(::testing::TempDir()) / ("kest_game_store_" + std::to_string(::getpid()) + ".db")).string();
    fs::remove(db);
    auto run = [&](const std::function<void(kest::GameMain&, kt::Harness&)>& body)
    {
        kt::Harness h;
        // The store has to be in place before PrepareGame and BootGame, because the controller's
        // start already reads stored values.
        h.game().SetService(std::make_unique<ke::Prefs>(ke::SqlitePrefsStore::Open(db)));
        std::vector<GameStatus> states;
        PrepareGame(h, root, states);
        // A failed assertion here returns from the lambda alone: the body is skipped, while the
        // test goes on to the next run and the removal of its files.
        ASSERT_TRUE(BootGame(h));
        body(*kest::GameMain::Ins(), h);
    };

    run(
        [](kest::GameMain& g, kt::Harness& h)
        {
            h.RunSeconds(0.3); // the default items
            // Level 2 shows its first guide; level 3 offers the trial.
            g.tables.taskCfg.SetCurrentTaskIndex(1);
            g.SwitchToGameStatus(GameStatus::Loading);
            g.SwitchToGameStatus(GameStatus::Play);
            g.tables.taskCfg.SetCurrentTaskIndex(2);
            // The over state chains to the load of index 2, so the OverLoading below ends level 3.
            // The fixture logic reports a win by default, which brings the trial offer and moves
            // the index to 3.
            g.SwitchToGameStatus(GameStatus::Over);
            g.SwitchToGameStatus(GameStatus::OverLoading);
            EXPECT_EQ(g.weaponEffectTry(), 1);
            kest::SetStoredInt(kest::keys::ModeIsUnLock(GameMode::FBmode), 1);
        });

    run(
        [](kest::GameMain& g, kt::Harness& h)
        {
            EXPECT_TRUE(g.tables.weaponCfg.SkinStructs[40].isUnLock()); // before the unlock step runs again
            EXPECT_TRUE(g.tables.weaponEffectCfg.SkinStructs[9].isUnLock());
            EXPECT_EQ(g.weaponEffectTry(), 1);
            EXPECT_EQ(g.isFBmodeUnlockChange, 1);
            EXPECT_EQ(g.tables.taskCfg.CurrentTaskIndex(), 3) << "level 3's win moved the level on";
            EXPECT_TRUE(g.tables.taskCfg.taskStructs[2].isWeaponEffectTryed());
            // The first guide of level 2 is not shown again: the second one is.
            g.tables.taskCfg.SetCurrentTaskIndex(1);
            g.SwitchToGameStatus(GameStatus::Loading);
            g.SwitchToGameStatus(GameStatus::Play);
            auto* guide = dynamic_cast<FixtureGuid*>(g.UIMgr->GetUIByPath(kest::ui_paths::UIGuid));
            ASSERT_NE(guide, nullptr);
            EXPECT_EQ(guide->text->text, "Second guide of level 2");
            (void)h;
        });
    // Both harnesses are gone by now. SQLite may leave the two side files next to the database,
    // and removing one that does not exist is no error.
    fs::remove(db);
    fs::remove(db + "-wal");
    fs::remove(db + "-shm");
    fs::remove_all(root);
}

} // namespace kgt
