/*
 * Runs a level's enemies from setup to the end of the level. InitTask readies terrain and walls,
 * rebuilds the enemy list and stores the level row; TaskKillEnemy then shrinks that list and
 * dispatches LevelOver once it is empty, unless the hero is dead. The stored row also decides
 * whether kills are counted and supplies the key for the saved flags, so InitTask has to come
 * before either is used.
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
#include "game/flow_screens.h"
#include "game/game_main.h"
#include "hero/kest_player.h"
#include "tasks/enemy_dressing.h"
#include "tasks/kest_task_reward.h"
#include "ui/screens/ui_hall.h"

namespace kest
{

using EventDispatchSync::EventConst;
using EventDispatchSync::EventDispatch;

// [SECTION] InitTask

void KestTaskMgr::PrepareTerrain()
{
    int grid = scene().layers().NameToLayer("Grid");
    for (ke::Terrain* terrain : GetComponentsInChildren<ke::Terrain>(true))
    {
        std::vector<ke::EdgeCollider2D*> edges = terrain->GetComponents<ke::EdgeCollider2D>();
        // Starts at 1 to keep the first edge collider: of three, the second and third are
        // destroyed.
        for (size_t i = 1; i < edges.size(); ++i) scene().Destroy(edges[i]);
        terrain->Rebake();
        if (grid >= 0) terrain->gameObject()->SetLayer(grid);
    }
}

void KestTaskMgr::DressWalls(const ChapterItem* chapter)
{
    if (!chapter || chapter->wall.empty()) return;
    ke::SpriteHandle wall = ke::Game::Current()->Service<ke::AssetLoader>().Load<ke::Sprite>(chapter->wall);
    if (!wall) return;
    for (ke::Terrain* terrain : GetComponentsInChildren<ke::Terrain>(true))
    {
        // The wall's renderer is searched from the terrain's parent, so it may sit on the parent
        // or beside the terrain. The first one found gets the sprite.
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

// Rebuilds the living list. Elites are kept and rescaled, while each other enemy is destroyed and
// recreated from the standard template with its old position, posB and facing. A null chapter
// still replaces them but leaves the template's art.
void KestTaskMgr::ReplaceEnemies(const ChapterItem* chapter)
{
    GameMain* gm = GameMain::Ins();
    kestEnemiList.clear();
    for (KestEnemy* placed : GetComponentsInChildren<KestEnemy>(true))
    {
        ke::Transform* t = placed->transform();
        if (placed->IsElite())
        {
            ke::Vec3 s = t->localScale();
            // Keeps the facing and depth but fixes the size: an x scale of -0.8 becomes -1.1.
            ke::Vec3 scale{s.x < 0 ? -1.1f : 1.1f, 1.1f, s.z};
            t->SetLocalScale(scale);
            placed->Init(placed->posB, scale);
            if (chapter) DressEnemy(*placed, *chapter, true);
            kestEnemiList.emplace_back(placed);
            continue;
        }
        // Position, posB and facing are read before the placed enemy is destroyed, as the fresh
        // one takes them over.
        ke::Vec3 position = t->position();
        ke::Vec3 posB = placed->posB;
        float sign = ScaleSign(t->localScale().x);
        scene().Destroy(placed->gameObject());
        KestEnemy* fresh =
            gm ? gm->CreateGameObjectPath<KestEnemy>(kEnemyTemplatePath, transform()) : nullptr;
        if (!fresh) continue; // the loader has named the missing template
        fresh->transform()->SetPosition(position);
        ke::Vec3 s = fresh->transform()->localScale();
        // The size comes from the template and the facing from the placed enemy: sign -1 with a
        // template x of 1.2 gives -1.2.
        fresh->Init(posB, {sign * s.x, s.y, s.z});
        if (chapter) DressEnemy(*fresh, *chapter, false);
        kestEnemiList.emplace_back(fresh);
    }
}

void KestTaskMgr::RefreshHud()
{
    // An empty reference is looked up again on the next call, so a HUD that did not exist yet can
    // still be found.
    if (!uihall)
        if (GameMain* gm = GameMain::Ins(); gm && gm->UIMgr)
            uihall = ke::Ref<UIHall>(dynamic_cast<UIHall*>(gm->UIMgr->GetUIByPath(ui_paths::UIHall)));
    if (UIHall* hud = uihall.Get(); hud && hud->gameObject()->activeInHierarchy()) hud->RefreshCountSlider(0);
}

void KestTaskMgr::InitTask(TaskStruct& row)
{
    PrepareTerrain();
    GameMain* gm = GameMain::Ins();
    // No chapter for the level (logged by the table) keeps the template's art.
    ChapterItem* chapter =
        gm ? gm->tables.chapterCfg.GetCurrentChapterItem(gm->tables.taskCfg.CurrentTaskIndex() + 1) : nullptr;
    DressWalls(chapter);
    player = GetComponentInChildren<KestPlayer>(true);
    ReplaceEnemies(chapter);
    // Counted after the replacement, so it includes elites and leaves out enemies whose template
    // did not load.
    enemyListCount_notBoss = int(kestEnemiList.size());
    // Only the address is kept, so the row must outlive this manager's use of it.
    taskCfg = &row;
    RefreshHud();
}

// [SECTION] Kills

void KestTaskMgr::TaskKillEnemy(KestEnemy* enemy, bool isPlayerKill)
{
    if (taskCfg && !taskCfg->isEnemyCounted())
    {
        killNumInThisLevel += 1;
        // Only an open HUD shows the bar.
        if (UIHall* hud = uihall.Get(); hud && hud->gameObject()->activeInHierarchy())
            hud->RefreshCountSlider(killNumInThisLevel);
    }
    // Also drops references to enemies destroyed by other means, which would otherwise keep the
    // list from becoming empty.
    std::erase_if(kestEnemiList, [enemy](const ke::Ref<KestEnemy>& e) { return !e || e.Get() == enemy; });
    if (enemy)
    {
        // The delayed call holds a reference, not a raw pointer, because the body may be gone
        // before the wait ends.
        ke::Ref<ke::GameObject> corpse(enemy->gameObject());
        ZevBasic::MonoBehavierEx::Wait(ke::Ref<ke::Component>(this), kCorpseSeconds,
                                       [corpse]
                                       {
                                           if (ke::GameObject* go = corpse.Get()) go->scene().Destroy(go);
                                       });
    }
    if (!kestEnemiList.empty()) return;
    KestPlayer* hero = player.Get();
    if (hero && hero->playerStatus == PlayerStatus::Dead) return; // the level ends through her death
    EventDispatch::Dispatch<bool>(EventConst::CloseAllWeapon, false);
    // The flag describes the last kill alone, whoever made the earlier ones.
    EventDispatch::Dispatch<bool>(EventConst::LevelOver, isPlayerKill);
}

int KestTaskMgr::LivingEnemyCount() const
{
    // Can be lower than the list's size, since dead references stay in it until the next
    // TaskKillEnemy.
    int n = 0;
    for (const ke::Ref<KestEnemy>& e : kestEnemiList)
        if (e) ++n;
    return n;
}

// [SECTION] Stored flags

bool KestTaskMgr::isWeaponKeys() const
{
    // Without a level row this reads false and the setter stores nothing. The row's key is part of
    // the stored name, so each key has its own flag.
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
    // Later calls do nothing, so the global registry receives each type once from here.
    static std::once_flag once;
    std::call_once(once,
                   []
                   {
                       ke::ComponentRegistry& r = ke::ComponentRegistry::Global();
                       r.Register<KestTaskMgr>("KestTaskMgr");
                       r.Register<KestTaskReward>("KestTaskReward")
                           .Field("player", &KestTaskReward::player)
                           .Field("keyPar", &KestTaskReward::keyPar)
                           .Field("pointPar", &KestTaskReward::pointPar);
                   });
}

} // namespace kest
