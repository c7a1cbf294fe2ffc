// A headless game instance started from the shipped scene, over a scratch asset folder: the shipped
// scene, tables, sprites and click sound, overlaid by tests/game/assets (level tables of 21 main rows,
// count spans, guides, and small stand-ins for the screens and rooms the flow opens). The stand-ins,
// a level logic per mode (main and dart) and a statistics recorder write what happens to them into a
// per-instance log.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/image.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "game/game_main.h"
#include "interfaces/flow_screens.h"
#include "interfaces/level_logic.h"
#include "support/harness.h"
#include "support/ui_driver.h"
#include "ui/ui_base.h"

namespace kgt
{

/// What the stand-ins did, in order (a service of the game instance).
struct FlowLog
{
    std::vector<std::string> lines;
    static void Add(std::string line);
};

/// The main mode's level logic: a level with one body and one collider, built in code.
class FixtureLogic : public kest::IGameLogic
{
public:
    kest::MainLevelResult result; ///< what the next LevelResult reports (a won level by default)
    std::string rowKey;
    ke::Ref<ke::GameObject> level;

    void OnEnter(ke::AssetLoader& assets) override;
    void CreatTask(kest::TaskStruct& row) override;
    kest::MainLevelResult LevelResult() const override { return result; }
    ke::GameObject* TaskMgrObject() const override { return level.Get(); }
    ke::GameObject* HeroObject() const override { return nullptr; }
    void StartCountTime() override {}
    void ReCreatTask() override {}
    void OnCoinPicked() override {}
    void OnExit() override;
};

/// The dart mode's level logic.
class FixtureLogicFB : public kest::IGameLogic_FB
{
public:
    kest::ThrowLevelResult result{false, 2};
    ke::Ref<ke::GameObject> level;

    void CreatTask(kest::TaskStruct_FB& row) override;
    kest::ThrowLevelResult LevelResult() const override { return result; }
    ke::GameObject* TaskMgrObject() const override { return level.Get(); }
    ke::GameObject* HeroObject() const override { return nullptr; }
    int Kills() const override { return 0; }
    void OnExit() override;
};

/// A screen that logs "open <tag>" and "close <tag>".
class FixtureScreen : public ZevBasic::UI::UIBase
{
public:
    std::string tag;
    void Awake() override { FlowLog::Add("open " + tag); }
    void OnClose() override { FlowLog::Add("close " + tag); }
};

class FixtureHall : public FixtureScreen, public kest::IHallReal
{
public:
    ke::Ref<ke::ScrollRect> scroll;
    ke::ScrollRect* ModeScroll() override { return scroll.Get(); }
    void UnlockModeCall(kest::GameMode mode) override;
};

class FixtureHud : public FixtureScreen, public kest::IModeHud
{
public:
    void Init(int throws) override { FlowLog::Add(tag + " Init " + std::to_string(throws)); }
    void RefreshTimiceShow(int) override {}
    void RefreshCountSlider(int) override {}
};

class FixtureEffectGet : public FixtureScreen, public kest::IWeaponEffectGet
{
public:
    void Init(bool isTry) override { FlowLog::Add(std::string("effect Init ") + (isTry ? "try" : "keep")); }
};

class FixtureGuid : public ZevBasic::UI::CusUIBase, public kest::IGuid
{
public:
    ke::Ref<ke::Image> image;
    ke::Ref<ke::Text> text;
    void Awake() override;
    ke::Image* guidImg() override { return image.Get(); }
    ke::Text* guidTxt() override { return text.Get(); }
    void OnButtonClickCallBack(const std::string&, ke::Button*) override {}
};

/// Logs "stat <name> Level=<l> Mode=<m>" and "stat <text>".
class RecordingStatistics : public kest::IStatisticsManager
{
public:
    void SendEvent(const std::string& name, const std::map<std::string, std::string>& params) override;
    void SendEvent(const std::string& text) override;
};

/// Registers the game's types and the stand-ins (once per process).
void RegisterFixtureTypes();
/// The controller's types and everything below it (no level logic, hero or screen of the game).
void RegisterControllerTypes();

/// A scratch asset folder for one test (removed by the caller).
std::filesystem::path MakeAssetRoot(const std::string& name);

/// Points `h` at `root`, registers the types, records every state change into `states` and makes
/// the statistics recorder. The game is not loaded yet.
void PrepareGame(kt::Harness& h, const std::filesystem::path& root, std::vector<kest::GameStatus>& states);
/// Loads the shipped scene and runs the first frame (the controller's start). False on failure.
bool BootGame(kt::Harness& h);

class GameTest : public ::testing::Test
{
protected:
    GameTest();
    ~GameTest() override;

    /// Loads the scene and runs the first frame: the game is in the hall.
    void Boot();
    kest::GameMain& gm() { return *kest::GameMain::Ins(); }
    FixtureLogic* logic() { return dynamic_cast<FixtureLogic*>(gm().GameLogic.Get()); }
    /// Removes a file of the scratch asset folder (a template a test wants missing).
    void RemoveAsset(std::string_view resourcePath);
    std::vector<std::string>& flow() { return h.game().Service<FlowLog>().lines; }
    /// Whether the log holds `line`.
    bool Logged(const std::string& line);
    /// Enters the main mode's level at 0-based `index` as the hall's start button does, then clears the log
    /// and the states.
    void EnterMainLevel(int index);

    std::filesystem::path root;
    std::vector<kest::GameStatus> states;
    kt::Harness h;
    kt::UiDriver ui{h};
};

} // namespace kgt
