/*
 * Runs a main-mode level from its set-up to its last kill. InitTask must come after Awake, which
 * sets gm_, and it fills the enemy list, the hero and the task row that the later calls rely on.
 * TaskKillEnemy shrinks that list, and an empty list with the hero not dead sends the LevelOver
 * event. The stored flags are kept under the task row's key, so they read false and ignore writes
 * until InitTask has set the row. RegisterTaskTypes makes the managers and the reward known to the
 * component registry by name.
 */
#include "tasks/kest_task_mgr.h"

#include <mutex>

#include "data/stored.h"
#include "data/stored_keys.h"
#include "enemies/kest_enemy.h"
#include "engine/assets/registry.h"
#include "engine/core/game.h"
#include "engine/core/log.h"
#include "engine/physics/edge_collider2d.h"
#include "engine/physics/terrain.h"
#include "engine/render/sprite_renderer.h"
#include "framework/event_dispatch.h"
#include "framework/mono_behavier_ex.h"
#include "hero/kest_player.h"
#include "interfaces/flow_screens.h"
#include "interfaces/i_game_main.h"
#include "tasks/enemy_dressing.h"
#include "tasks/kest_task_mgr_fb.h"
#include "tasks/kest_task_mgr_ywd.h"
#include "tasks/kest_task_reward.h"
#include "ui/ui_base.h"

namespace kest
{

using EventDispatchSync::EventConst;
using EventDispatchSync::EventDispatch;

void KestTaskMgr::Awake()
{
    gm_ = IGameMain::Take(*this);
}

IKestPlayer* KestTaskMgr::Hero() const
{
    return player.Get();
}

// [SECTION] InitTask

void KestTaskMgr::PrepareTerrain()
{
    int grid = scene().layers().NameToLayer("Grid");
    for (ke::Terrain* terrain : GetComponentsInChildren<ke::Terrain>(true))
    {
        std::vector<ke::EdgeCollider2D*> edges = terrain->GetComponents<ke::EdgeCollider2D>();
        // Starts at 1 to keep the first edge collider: of three, the second and third go. This
        // comes before Rebake.
        for (size_t i = 1; i < edges.size(); ++i) scene().Destroy(edges[i]);
        terrain->Rebake();
        if (grid >= 0) terrain->gameObject()->SetLayer(grid);
    }
}

// Loads the wall sprite once and gives it to one renderer per terrain, searched from the terrain's
// parent downwards, inactive objects included. Without a chapter, a path or a loaded sprite the
// walls stay as they are.
void KestTaskMgr::DressWalls(const ChapterItem* chapter)
{
    if (!chapter || chapter->wall.empty()) return;
    ke::SpriteHandle wall = ke::Game::Current()->Service<ke::AssetLoader>().Load<ke::Sprite>(chapter->wall);
    if (!wall) return;
    for (ke::Terrain* terrain : GetComponentsInChildren<ke::Terrain>(true))
    {
        ke::Transform* parent = terrain->transform()->parent();
        if (!parent) continue;
        if (auto* sr = parent->gameObject()->GetComponentInChildren<ke::SpriteRenderer>(true))
            sr->sprite = wall;
    }
}

/// -1, 1, or 0 for a zero scale.
static float ScaleSign(float x)
{
    return x < 0 ? -1.0f : (x > 0 ? 1.0f : 0.0f);
}

// Elites are kept and rescaled, while other enemies are destroyed and made anew from the template.
// The loop's range is evaluated once, before the first fresh enemy is created under this same
// root.
void KestTaskMgr::ReplaceEnemies(const ChapterItem* chapter)
{
    kestEnemiList.clear();
    for (KestEnemy* placed : GetComponentsInChildren<KestEnemy>(true))
    {
        ke::Transform* t = placed->transform();
        if (placed->IsElite())
        {
            ke::Vec3 s = t->localScale();
            // Keeps the facing but not the placed size: an x of -0.8 becomes -1.1, and 0.8 or 0
            // becomes 1.1.
            ke::Vec3 scale{s.x < 0 ? -1.1f : 1.1f, 1.1f, s.z};
            t->SetLocalScale(scale);
            placed->Init(placed->posB, scale);
            if (chapter) DressEnemy(*placed, *chapter, true);
            kestEnemiList.emplace_back(placed);
            continue;
        }
        // Place, posB and facing are read before the placed object is destroyed, as nothing may be
        // taken from it afterwards.
        ke::Vec3 position = t->position();
        ke::Vec3 posB = placed->posB;
        float sign = ScaleSign(t->localScale().x);
        scene().Destroy(placed->gameObject());
        KestEnemy* fresh = gm_->CreateGameObjectPath<KestEnemy>(kEnemyTemplatePath, transform());
        if (!fresh) continue; // the loader has named the missing template
        fresh->transform()->SetPosition(position);
        ke::Vec3 s = fresh->transform()->localScale();
        // Size comes from the template and facing from the placed enemy: a placed x of -0.7 and a
        // template x of 1.2 give -1.2. A placed x of 0 gives a width of 0.
        fresh->Init(posB, {sign * s.x, s.y, s.z});
        if (chapter) DressEnemy(*fresh, *chapter, false);
        kestEnemiList.emplace_back(fresh);
    }
}

void KestTaskMgr::RefreshHud()
{
    // The lookup is repeated on later calls while uihall is empty, and a screen that is not an
    // IMainHud is not kept.
    if (!uihall && gm_->UIMgr)
        if (ZevBasic::UI::UIBase* hud = gm_->UIMgr->GetUIByPath(ui_paths::UIHall);
            dynamic_cast<IMainHud*>(hud))
            uihall = hud;
    RefreshKillBar(0);
}

void KestTaskMgr::RefreshKillBar(int needAdd)
{
    // Only an open HUD shows the bar.
    ZevBasic::UI::UIBase* hud = uihall.Get();
    if (!hud || !hud->gameObject()->activeInHierarchy()) return;
    if (auto* bar = dynamic_cast<IMainHud*>(hud)) bar->RefreshCountSlider(needAdd);
}

void KestTaskMgr::InitTask(TaskStruct& row)
{
    PrepareTerrain();
    // No chapter for the level (logged by the table) keeps the template's art.
    GameTables& tables = gm_->tables;
    // The chapter lookup takes the task index plus one, so index 0 asks for 1.
    ChapterItem* chapter = tables.chapterCfg.GetCurrentChapterItem(tables.taskCfg.CurrentTaskIndex() + 1);
    DressWalls(chapter);
    player = GetComponentInChildren<KestPlayer>(true);
    ReplaceEnemies(chapter);
    // Taken after the replacement, so an enemy whose template failed to load is not in the count.
    enemyListCount_notBoss = int(kestEnemiList.size());
    // Keeps the address of the caller's row, which must therefore outlive its use by this manager.
    taskCfg = &row;
    RefreshHud();
}

// [SECTION] Kills

void KestTaskMgr::TaskKillEnemy(KestEnemy* enemy, bool isPlayerKill)
{
    if (taskCfg && !taskCfg->isEnemyCounted())
    {
        killNumInThisLevel += 1;
        RefreshKillBar(killNumInThisLevel);
    }
    // Drops the killed enemy together with references whose object is already gone; a stale one
    // left in the list would keep it from ever becoming empty.
    std::erase_if(kestEnemiList, [enemy](const ke::Ref<KestEnemy>& e) { return !e || e.Get() == enemy; });
    if (enemy)
    {
        // The delayed callback holds a reference instead of a raw pointer, so it does nothing if
        // the object has been destroyed within the three seconds.
        ke::Ref<ke::GameObject> corpse(enemy->gameObject());
        ZevBasic::MonoBehavierEx::Wait(this, kCorpseSeconds,
                                       [corpse]
                                       {
                                           if (ke::GameObject* go = corpse.Get()) go->scene().Destroy(go);
                                       });
    }
    if (!kestEnemiList.empty()) return;
    KestPlayer* hero = player.Get();
    if (hero && hero->playerStatus == PlayerStatus::Dead) return; // the level ends through her death
    // Weapons are told to close before the level is declared over. LevelOver carries the flag of
    // the kill that emptied the list; a missing hero does not hold it back.
    EventDispatch::Dispatch<bool>(EventConst::CloseAllWeapon, false);
    EventDispatch::Dispatch<bool>(EventConst::LevelOver, isPlayerKill);
}

// Counts the live references without removing the stale ones, so the result can be smaller than
// the list.
int KestTaskMgr::LivingEnemyCount() const
{
    int n = 0;
    for (const ke::Ref<KestEnemy>& e : kestEnemiList)
        if (e) ++n;
    return n;
}

// [SECTION] Stored flags

bool KestTaskMgr::isWeaponKeys() const
{
    return taskCfg && GetStoredBool(keys::Prefixed(keys::IsWeaponKeysPrefix, taskCfg->key), false);
}
void KestTaskMgr::SetIsWeaponKeys(bool v)
{
    if (taskCfg) SetStoredBool(keys::Prefixed(keys::IsWeaponKeysPrefix, taskCfg->key), v);
}
bool KestTaskMgr::isWeaponSolderShowed() const
{
    return taskCfg && GetStoredBool(keys::Prefixed(keys::IsWeaponSolderShowedPrefix, taskCfg->key), false);
}
void KestTaskMgr::SetIsWeaponSolderShowed(bool v)
{
    if (taskCfg) SetStoredBool(keys::Prefixed(keys::IsWeaponSolderShowedPrefix, taskCfg->key), v);
}

void RegisterTaskTypes()
{
    // The once flag makes repeated calls harmless, and a concurrent caller waits until the first
    // has finished registering.
    static std::once_flag once;
    std::call_once(once,
                   []
                   {
                       ke::ComponentRegistry& r = ke::ComponentRegistry::Global();
                       r.Register<KestTaskMgr>("KestTaskMgr");
                       r.Register<KestTaskMgr_FB>("KestTaskMgr_FB");
                       r.Register<KestTaskMgr_YWD>("KestTaskMgr_YWD");
                       r.Register<KestTaskReward>("KestTaskReward")
                           .Field("player", &KestTaskReward::player)
                           .Field("keyPar", &KestTaskReward::keyPar)
                           .Field("pointPar", &KestTaskReward::pointPar);
                   });
}

} // namespace kest
