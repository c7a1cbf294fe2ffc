/*
 * Builds a separate copy of the assets for each test, boots the game scene on it and removes the
 * copy afterwards. The constructor registers the types and the asset loader before it loads the
 * scene, and LoadLevel then drives the game through its Loading state. Looking up an enemy gives
 * null while no level is up or when the index is past the list, so callers have to check.
 */
#include "enemy_fixture.h"

#include <unistd.h>

#include <atomic>

#include "engine/assets/asset_loader.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "game/game_start.h"
#include "interfaces/flow_screens.h"
#include "main/register_types.h"

namespace fs = std::filesystem;

namespace ket
{

namespace
{

fs::path MakeRoot(const std::string& name)
{
    static std::atomic<int> serial{0};
    fs::path root = fs::temp_directory_path() / ("kest_enemy_" + std::to_string(::getpid()) + "_" + name +
                                                 "_" + std::to_string(serial++));
    fs::remove_all(root);
    const char* env = std::getenv("KEST_ASSETS");
    fs::copy(env && *env ? env : KEST_SOURCE_ASSETS, root, fs::copy_options::recursive);
    // Copied second so that the test assets overwrite shipped files of the same name, the level
    // table among them.
    fs::copy(KEST_ENEMY_TEST_ASSETS, root,
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    return root;
}

} // namespace

EnemyTest::EnemyTest() : root(MakeRoot(::testing::UnitTest::GetInstance()->current_test_info()->name()))
{
    kest::RegisterAllTypes();
    h.game().SetService(std::make_unique<ke::AssetLoader>(root));
    kest::LoadGameScene();
    h.RunFrames(1);
}

EnemyTest::~EnemyTest()
{
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    fs::remove_all(root, ec);
}

bool EnemyTest::LoadLevel(int index)
{
    if (!kest::GameMain::Ins()) return false;
    // The index is set before the switch, because Loading brings up the level it names.
    gm().tables.taskCfg.SetCurrentTaskIndex(index);
    gm().SwitchToGameStatus(kest::GameStatus::Loading);
    // As the hall's start button does: the hall would cover the level.
    if (gm().UIMgr) gm().UIMgr->CloseByPath(kest::ui_paths::UIHall_Real);
    h.RunFrames(2);
    return taskMgr() != nullptr;
}

kest::KestEnemy* EnemyTest::enemy(size_t i)
{
    kest::KestTaskMgr* mgr = taskMgr();
    if (!mgr || i >= mgr->kestEnemiList.size()) return nullptr;
    return mgr->kestEnemiList[i].Get();
}

int CountChildrenNamed(ke::Transform* parent, const std::string& name)
{
    int n = 0;
    if (!parent) return 0;
    for (ke::Transform* c : parent->children())
        if (c->gameObject()->name() == name) ++n;
    return n;
}

} // namespace ket
