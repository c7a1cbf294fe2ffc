/*
 * Runs the game's real scene inside a test harness, against a scratch asset folder and with
 * recording components in place of the level logic, some screens and the statistics. Constructing
 * a GameTest copies the assets, registers the component types and points the game's loader at the
 * copy; only then can Boot load the scene, and EnterMainLevel take it to the Loading status. The
 * recording parts write text lines into one FlowLog kept as a service of the game, while status
 * changes collect in a separate list.
 */
#include "game_fixture.h"

#include <algorithm>
#include <mutex>
#include <unistd.h>

#include "enemies/enemy_types.h"
#include "engine/app/app.h"
#include "engine/assets/registry.h"
#include "engine/core/game.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "framework/event_dispatch.h"
#include "framework/framework_types.h"
#include "game/game_start.h"
#include "game/game_types.h"
#include "interfaces/game_parts.h"
#include "interfaces/interface_types.h"
#include "level/level_types.h"
#include "ui/ui_mgr.h"

namespace kgt
{

namespace fs = std::filesystem;

void FlowLog::Add(std::string line)
{
    // The line goes to whichever game is current at the call, so one must exist.
    ke::Game::Current()->Service<FlowLog>().lines.push_back(std::move(line));
}

// [SECTION] Level logics

/// A level root with one dynamic body and its collider.
static ke::GameObject* MakeLevel(ke::Component* owner, const std::string& name)
{
    ke::Scene& s = owner->scene();
    ke::GameObject* level = s.CreateObject(name, owner->transform());
    ke::GameObject* body = s.CreateObject("Body", level->transform());
    body->AddComponent<ke::Rigidbody2D>();
    body->AddComponent<ke::BoxCollider2D>();
    return level;
}

/// "collider=on|off body=dynamic|kinematic" of a level made by MakeLevel.
static std::string LevelState(ke::GameObject* level)
{
    // A null level is reported, but a level that exists must hold both a collider and a body, as
    // MakeLevel's do.
    if (!level) return "no level";
    auto* col = level->GetComponentInChildren<ke::BoxCollider2D>();
    auto* body = level->GetComponentInChildren<ke::Rigidbody2D>();
    return std::string("collider=") + (col->enabled() ? "on" : "off") +
           " body=" + (body->isKinematic() ? "kinematic" : "dynamic");
}

void FixtureLogic::OnEnter(ke::AssetLoader&)
{
    FlowLog::Add("main OnEnter");
}

void FixtureLogic::CreatTask(kest::TaskStruct& row)
{
    rowKey = row.key;
    level = MakeLevel(this, "Level_" + row.key);
    FlowLog::Add("main CreatTask " + row.key);
}

void FixtureLogic::OnExit()
{
    // Logged before the destroy, so the line shows the state the level was left in, such as "main
    // OnExit collider=off body=kinematic".
    FlowLog::Add("main OnExit " + LevelState(level.Get()));
    if (level) scene().Destroy(level.Get());
}

void FixtureLogicFB::CreatTask(kest::TaskStruct_FB& row)
{
    level = MakeLevel(this, "Level_" + row.key);
    FlowLog::Add("dart CreatTask " + row.key);
}

void FixtureLogicFB::OnExit()
{
    FlowLog::Add("dart OnExit " + LevelState(level.Get()));
    if (level) scene().Destroy(level.Get());
}

// [SECTION] Screens and statistics

void FixtureHall::UnlockModeCall(kest::GameMode mode)
{
    FlowLog::Add(std::string("unlock ") + kest::GameModeName(mode));
}

void FixtureGuid::Awake()
{
    CusUIBase::Awake();
    FlowLog::Add("open guide");
}

void RecordingStatistics::SendEvent(const std::string& name, const std::map<std::string, std::string>& params)
{
    // The map iterates in key order, so the line doesn't depend on insertion order: event "x" with
    // b=2 and a=1 gives "stat x a=1 b=2".
    std::string line = "stat " + name;
    for (auto& [k, v] : params) line += " " + k + "=" + v;
    FlowLog::Add(line);
}

void RecordingStatistics::SendEvent(const std::string& text)
{
    FlowLog::Add("stat " + text);
}

void RegisterControllerTypes()
{
    ke::RegisterEngineTypes();
    ZevBasic::RegisterFrameworkTypes();
    ZevBasic::UI::RegisterUiManagerTypes();
    kest::RegisterInterfaceTypes();
    kest::RegisterEnemyTypes();
    kest::RegisterGameTypes();
    kest::RegisterScenePropTypes(); // the scene's OverCam carries a CMOver
}

void RegisterFixtureTypes()
{
    // The registry is global to the process while a GameTest is built for each test, so
    // registration runs only the first time.
    static std::once_flag once;
    std::call_once(once,
                   []
                   {
                       RegisterControllerTypes();
                       auto& r = ke::ComponentRegistry::Global();
                       r.Register<FixtureLogic>(kest::kGameLogicName);
                       r.Register<FixtureLogicFB>(kest::kGameLogicName_FB);
                       r.Register<FixtureScreen>("FixtureScreen").Field("tag", &FixtureScreen::tag);
                       r.Register<FixtureHall>("FixtureHall")
                           .Inherit<FixtureScreen>()
                           .Field("scroll", &FixtureHall::scroll);
                       r.Register<FixtureHud>("FixtureHud").Inherit<FixtureScreen>();
                       r.Register<FixtureEffectGet>("FixtureEffectGet").Inherit<FixtureScreen>();
                       r.Register<FixtureGuid>("FixtureGuid")
                           .Inherit<ZevBasic::UI::CusUIBase>()
                           .Field("image", &FixtureGuid::image)
                           .Field("text", &FixtureGuid::text);
                   });
}

// [SECTION] The scratch asset folder

fs::path MakeAssetRoot(const std::string& name)
{
    // The process id keeps test programs running at the same time out of each other's folders; for
    // process 42 and test Foo the folder is kest_game_42_Foo.
    fs::path root = fs::path(::testing::TempDir()) / ("kest_game_" + std::to_string(::getpid()) + "_" + name);
    fs::remove_all(root);
    const fs::path shipped = KEST_SOURCE_ASSETS;
    const char* dirs[] = {"KestGame/Scene", "KestGame/Resources/Game/Cfg", "KestGame/Resources/Game/Sprite"};
    for (const char* d : dirs)
    {
        // fs::copy creates only the last folder of its target, not missing parents.
        fs::create_directories(root / d);
        fs::copy(shipped / d, root / d, fs::copy_options::recursive);
    }
    // Comes after the shipped files so that a test asset with the same path replaces the shipped
    // one. Without overwrite_existing such a clash would throw.
    fs::copy(KEST_GAME_TEST_ASSETS, root, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    return root;
}

// Must run before BootGame. The receiver keeps a reference to `states`, so the list has to outlive
// the events sent to it.
void PrepareGame(kt::Harness& h, const fs::path& root, std::vector<kest::GameStatus>& states)
{
    RegisterFixtureTypes();
    h.game().SetService(std::make_unique<ke::AssetLoader>(root));
    h.game().Service<kest::GameParts>().makeStatistics = [](ke::Game&)
    { return std::make_unique<RecordingStatistics>(); };
    EventDispatchSync::EventDispatch::RegisterReceiver<kest::GameStatus>(
        EventDispatchSync::EventConst::UpGameStatus, &states,
        [&states](const kest::GameStatus& s) { states.push_back(s); });
}

bool BootGame(kt::Harness& h)
{
    if (!kest::LoadGameScene()) return false;
    h.RunFrames(1);
    return kest::GameMain::Ins() != nullptr;
}

// [SECTION] GameTest

GameTest::GameTest() : root(MakeAssetRoot(::testing::UnitTest::GetInstance()->current_test_info()->name()))
{
    PrepareGame(h, root, states);
}

GameTest::~GameTest()
{
    // The error_code overload reports a failed removal without throwing, which a destructor must
    // not do.
    std::error_code ec;
    fs::remove_all(root, ec);
}

void GameTest::Boot()
{
    // A failed ASSERT returns from Boot alone; the calling test carries on unless it checks for
    // the failure.
    ASSERT_TRUE(BootGame(h));
}

void GameTest::RemoveAsset(std::string_view resourcePath)
{
    // Cuts the first seven characters without comparing them, so pass a full path:
    // "Assets/KestGame/a.json" becomes "KestGame/a.json".
    std::string rel(resourcePath.substr(std::string_view("Assets/").size()));
    // remove gives false for a file that isn't there, so a mistyped path fails the test.
    ASSERT_TRUE(fs::remove(root / rel)) << resourcePath;
}

bool GameTest::Logged(const std::string& line)
{
    // Matches whole lines only: "main CreatTask" doesn't find "main CreatTask 3".
    return std::find(flow().begin(), flow().end(), line) != flow().end();
}

void GameTest::EnterMainLevel(int index)
{
    // Task and mode are set first, so they are in place for anything the switch to Loading sets
    // off.
    gm().tables.taskCfg.SetCurrentTaskIndex(index);
    gm().gameMode = kest::GameMode::Main;
    gm().SwitchToGameStatus(kest::GameStatus::Loading);
    ASSERT_EQ(gm().gameStatus(), kest::GameStatus::Loading);
    gm().UIMgr->CloseByPath(kest::ui_paths::UIHall_Real); // as the hall's start button does
    // Drops what booting and the switch recorded, leaving the test only what happens from Loading
    // onward.
    flow().clear();
    states.clear();
}

} // namespace kgt
