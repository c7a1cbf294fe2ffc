// LevelTest: a headless game over a scratch copy of the shipped assets (overlaid by a test folder's
// own), booted to the hall; helpers to start a main-mode level as the level list does, reach the
// level's pieces, wait for the game, and drag through the real drag screen.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "game/game_main.h"
#include "level/game_logic.h"
#include "support/harness.h"
#include "support/ui_driver.h"

namespace kest
{
class KestTaskMgr;
class KestPlayer;
class KestEnemy;
class UIHall;
} // namespace kest

namespace klt
{

/// A scratch asset folder: the shipped assets, then `overlay` (may be empty) copied over them.
std::filesystem::path MakeLevelAssets(const std::string& name, const std::filesystem::path& overlay);

class LevelTest : public ::testing::Test
{
protected:
    /// `overlay`: a folder of test assets laid over the shipped ones.
    explicit LevelTest(std::filesystem::path overlay = {}, kt::HarnessOptions options = {});
    ~LevelTest() override;

    /// Loads the scene and runs the first frame: the game is in the hall. With `skipGuides` every guide
    /// counts as shown, so none covers the drag area.
    void Boot();
    /// Starts main-mode level `number` (1-based) as the level list does; asserts it loaded.
    void StartLevel(int number);
    /// Starts the level and runs until the HUD has started play and the hero can be aimed.
    void StartAndPlay(int number);

    kest::GameMain& gm() { return *kest::GameMain::Ins(); }
    kest::GameLogic* logic() { return kest::GameLogic::Current(); }
    kest::KestTaskMgr* mgr();
    kest::KestPlayer* hero();
    kest::UIHall* hud();
    kest::TaskCfg& table() { return gm().tables.taskCfg; }

    /// Runs frames until `done` holds or `seconds` of game frames have passed; true when it held.
    bool RunUntil(const std::function<bool()>& done, double seconds);
    /// Whether the hero is in the aiming state with her drag area on.
    bool CanAim();
    /// Drags from the screen's middle by (dx, dy) logical pixels over `seconds` and releases.
    void DragBy(float dx, float dy, double seconds = 0.3);

    /// Boot marks every guide shown (the guide screen has tests of its own).
    bool skipGuides = true;
    /// Boot marks every main level's weapon offer shown (the offer has tests of its own).
    bool skipOffers = true;
    std::filesystem::path root;
    std::vector<kest::GameStatus> states;
    kt::Harness h;
    kt::UiDriver ui{h};
};

} // namespace klt
