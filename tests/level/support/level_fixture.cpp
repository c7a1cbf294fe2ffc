/*
 * Gives each test its own copy of the game's assets, boots the game on it and drives it frame by
 * frame. The constructor sets up types, loader and status recorder; Boot then loads the game
 * scene, and only after that can StartLevel or StartAndPlay be called. RunUntil is the common way
 * to wait, and the lookups it polls return null while their objects do not exist.
 */
#include "level_fixture.h"

#include <unistd.h>

#include "data/stored.h"
#include "data/stored_keys.h"
#include "engine/assets/asset_loader.h"
#include "framework/event_dispatch.h"
#include "game/game_start.h"
#include "game/start_level.h"
#include "hero/kest_player.h"
#include "interfaces/flow_screens.h"
#include "main/register_types.h"
#include "tasks/kest_task_mgr.h"
#include "ui/hud/ui_hall.h"

namespace klt
{

namespace fs = std::filesystem;

// Copies the source assets to a temporary folder and lays the overlay over them, replacing files
// of the same name. The process id and test name keep parallel runs apart. An empty or absent
// overlay leaves the plain source assets.
fs::path MakeLevelAssets(const std::string& name, const fs::path& overlay)
{
    fs::path root =
        fs::path(::testing::TempDir()) / ("kest_level_" + std::to_string(::getpid()) + "_" + name);
    // Leftovers must go first, since the plain copy below fails on files that already exist.
    fs::remove_all(root);
    // The name of a parameterized test holds a slash, as in "WhatPressesThePlate/Player", so more
    // than one folder level may have to be made.
    fs::create_directories(root);
    fs::copy(KEST_SOURCE_ASSETS, root, fs::copy_options::recursive);
    if (!overlay.empty() && fs::exists(overlay))
        fs::copy(overlay, root, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    return root;
}

LevelTest::LevelTest(fs::path overlay, kt::HarnessOptions options)
    : root(MakeLevelAssets(::testing::UnitTest::GetInstance()->current_test_info()->name(), overlay)),
      h(options)
{
    kest::RegisterAllTypes();
    h.game().SetService(std::make_unique<ke::AssetLoader>(root));
    // Each status the game announces is appended in order, so a test can later ask about a state
    // that lasted only briefly.
    EventDispatchSync::EventDispatch::RegisterReceiver<kest::GameStatus>(
        EventDispatchSync::EventConst::UpGameStatus, &states,
        [this](const kest::GameStatus& s) { states.push_back(s); });
}

LevelTest::~LevelTest()
{
    // The error_code form does not throw on a file system error; an exception leaving a destructor
    // would end the whole test run.
    std::error_code ec;
    fs::remove_all(root, ec);
}

void LevelTest::Boot()
{
    ASSERT_TRUE(kest::LoadGameScene());
    h.RunFrames(1);
    ASSERT_NE(kest::GameMain::Ins(), nullptr);
    // Guides and offers are marked as already seen before a level starts, so that none of them
    // opens over the drag area. A test that needs them clears the flag before calling Boot.
    if (skipGuides)
        for (kest::GuidItem& g : gm().tables.guidCfg.needGuidLevel) g.SetIsGuided(true);
    if (skipOffers)
        for (const kest::TaskStruct& row : gm().tables.taskCfg.taskStructs)
            kest::SetStoredBool(kest::keys::Prefixed(kest::keys::IsWeaponSolderShowedPrefix, row.key), true);
}

void LevelTest::StartLevel(int number)
{
    std::string why;
    ASSERT_TRUE(kest::StartLevel(kest::GameMode::Main, number, why)) << why;
    ASSERT_EQ(gm().gameStatus(), kest::GameStatus::Loading);
    ASSERT_NE(logic(), nullptr);
    ASSERT_NE(mgr(), nullptr) << "level " << number << " has no task manager";
}

void LevelTest::StartAndPlay(int number)
{
    StartLevel(number);
    // Play alone is not enough: the hero must also be ready to throw and the drag area open. Six
    // seconds give this 360 frames.
    ASSERT_TRUE(RunUntil([this] { return gm().gameStatus() == kest::GameStatus::Play && CanAim(); }, 6))
        << "the level did not become playable";
}

kest::KestTaskMgr* LevelTest::mgr()
{
    kest::GameLogic* l = logic();
    return l ? l->KestTaskMgr.Get() : nullptr;
}

kest::KestPlayer* LevelTest::hero()
{
    kest::KestTaskMgr* m = mgr();
    return m ? m->player.Get() : nullptr;
}

kest::UIHall* LevelTest::hud()
{
    auto* base = gm().UIMgr ? gm().UIMgr->GetUIByPath(kest::ui_paths::UIHall) : nullptr;
    return dynamic_cast<kest::UIHall*>(base);
}

bool LevelTest::RunUntil(const std::function<bool()>& done, double seconds)
{
    // Time is counted in frames of 1/60 second: 0.5 gives 30 frames and up to 31 checks, the last
    // one after the final frame. With 0 seconds the condition is checked once and no frame runs.
    int frames = int(seconds * 60);
    for (int i = 0; i < frames; ++i)
    {
        if (done()) return true;
        h.RunFrames(1);
    }
    return done();
}

bool LevelTest::CanAim()
{
    kest::KestPlayer* p = hero();
    if (!p || p->State() != kest::PlayerStatus::Throw) return false;
    auto* drag = gm().UIMgr ? gm().UIMgr->GetUIByPath(kest::hero_paths::UIMouseCtrl) : nullptr;
    ke::Transform* area = drag ? drag->transform()->GetChild(0) : nullptr;
    return area && area->gameObject()->activeInHierarchy();
}

void LevelTest::DragBy(float dx, float dy, double seconds)
{
    // The drag starts at a fixed point, so DragBy(-150, -120) lets go at (390, 780).
    ke::Vec2 from{540, 900};
    ui.Drag(from, {from.x + dx, from.y + dy}, seconds);
}

} // namespace klt
