/*
 * Runs a dart-mode level: InitTask swaps the placed enemies for fresh ones and stores the row, and
 * TaskKillEnemy takes them off the list one by one. The kill that empties the list leads to Win,
 * unless the level is already won or the hero is dead. Win ends the dart, credits the result and
 * schedules the change of game state. Awake has to run first, because enemy creation, the HUD
 * lookup and Win go through gm_.
 */
#include "tasks/kest_task_mgr_fb.h"

#include "data/stored.h"
#include "data/stored_keys.h"
#include "enemies/kest_enemy_fb.h"
#include "engine/anim/animator.h"
#include "engine/core/game.h"
#include "engine/physics/edge_collider2d.h"
#include "engine/physics/terrain.h"
#include "framework/mono_behavier_ex.h"
#include "hero/kest_player_fb.h"
#include "hero/kest_player_fb_fb.h"
#include "hero/kest_skin.h"
#include "interfaces/flow_screens.h"
#include "interfaces/i_game_main.h"
#include "ui/ui_base.h"

namespace kest
{

void KestTaskMgr_FB::Awake()
{
    gm_ = IGameMain::Take(*this);
}

// [SECTION] InitTask

void KestTaskMgr_FB::PrepareTerrain()
{
    // A negative index means the scene has no "Grid" layer, and the terrain then keeps its own.
    int grid = scene().layers().NameToLayer("Grid");
    for (ke::Terrain* terrain : GetComponentsInChildren<ke::Terrain>(true))
    {
        std::vector<ke::EdgeCollider2D*> edges = terrain->GetComponents<ke::EdgeCollider2D>();
        // The first edge collider survives and the extra ones are destroyed before the terrain is
        // baked again.
        for (size_t i = 1; i < edges.size(); ++i) scene().Destroy(edges[i]);
        terrain->Rebake();
        if (grid >= 0) terrain->gameObject()->SetLayer(grid);
    }
}

void KestTaskMgr_FB::ReplaceEnemies()
{
    kestEnemiList_FB.clear();
    for (KestEnemy_FB* placed : GetComponentsInChildren<KestEnemy_FB>(true))
    {
        ke::Transform* t = placed->transform();
        // Copied out before the placed enemy is destroyed, because the replacement needs these
        // values afterwards.
        const ke::Vec3 position = t->position();
        const ke::Vec3 posB = placed->posB;
        const float x = t->localScale().x;
        const float sign = x < 0 ? -1.0f : (x > 0 ? 1.0f : 0.0f);
        scene().Destroy(placed->gameObject());
        auto* fresh = gm_->CreateGameObjectPath<KestEnemy_FB>(kEnemyTemplatePath_FB, transform());
        if (!fresh) continue; // the loader has named the missing template
        fresh->transform()->SetPosition(position);
        const ke::Vec3 s = fresh->transform()->localScale();
        // The sign turns the template's width to the placed facing: placed x -2 and template x 1.5
        // give -1.5, so the placed size is dropped.
        fresh->Init(posB, {sign * s.x, s.y, s.z});
        kestEnemiList_FB.emplace_back(fresh);
    }
}

void KestTaskMgr_FB::InitTask(TaskStruct_FB& row)
{
    PrepareTerrain();
    player_FB = GetComponentInChildren<KestPlayer_FB>(true);
    ReplaceEnemies();
    // Counts the replacements that were really created, not the enemies placed in the template.
    enemyListCount_notBoss = int(kestEnemiList_FB.size());
    taskCfg_FB = &row;
}

// [SECTION] Kills and the win

void KestTaskMgr_FB::RefreshKillBar(int needAdd)
{
    // Looks the HUD up on the first counted kill and tries again on later ones while none has been
    // found.
    if (!uihall_FB && gm_->UIMgr) uihall_FB = gm_->UIMgr->GetUIByPath(ui_paths::UIHall_FB);
    // Only an open HUD shows the bar.
    ZevBasic::UI::UIBase* hud = uihall_FB.Get();
    if (!hud || !hud->gameObject()->activeInHierarchy()) return;
    if (auto* bar = dynamic_cast<IModeHud*>(hud)) bar->RefreshCountSlider(needAdd);
}

// The second argument is unnamed because a win here does not depend on who made the kill.
void KestTaskMgr_FB::TaskKillEnemy(KestEnemy_FB* enemy, bool)
{
    if (taskCfg_FB && !taskCfg_FB->isEnemyCounted())
    {
        killNumInThisLevel = SaturatingAdd(killNumInThisLevel, 1);
        RefreshKillBar(killNumInThisLevel);
    }
    // Also clears references to objects already gone, which would otherwise block the empty-list
    // test below.
    std::erase_if(kestEnemiList_FB,
                  [enemy](const ke::Ref<KestEnemy_FB>& e) { return !e || e.Get() == enemy; });
    if (enemy)
    {
        ke::Ref<ke::GameObject> corpse(enemy->gameObject());
        ZevBasic::MonoBehavierEx::Wait(this, kCorpseSeconds,
                                       [corpse]
                                       {
                                           if (ke::GameObject* go = corpse.Get()) go->scene().Destroy(go);
                                       });
    }
    // Counting and corpse removal have run by now, so a kill reported after the win is still
    // tidied up but cannot win twice.
    if (!kestEnemiList_FB.empty() || isWon_) return;
    KestPlayer_FB* hero = player_FB.Get();
    // Once she is dead the level ends through her death, whatever dies after.
    if (hero && hero->isDead()) return;
    Win();
}

// Reached solely from TaskKillEnemy, so a level that starts with an empty list is not won until a
// kill is reported.
void KestTaskMgr_FB::Win()
{
    // Set before anything else, so a kill reported during the steps below stops at the isWon_
    // test.
    isWon_ = true;
    IGameMain& gm = *gm_.Get();
    // The dart is ended first and the reference then cleared, so no later code reaches it through
    // this manager.
    if (KestPlayerFB_FB* dart = playerFB_FB.Get()) dart->OnDes();
    playerFB_FB.Reset();
    // A dart screen still open (a hazard won the level while she aimed) has no throw left to make.
    if (gm.UIMgr) gm.UIMgr->CloseByPath(hero_paths::UIMouseCtrl_FB);
    if (KestPlayer_FB* hero = player_FB.Get())
    {
        hero->FBInHandShow(true);
        if (KestSkin* s = hero->skin.Get(); s && s->animator) s->animator->Play("VictoryFB");
    }
    // Credited now instead of in the delayed callback, so the win does not depend on the wait
    // running to its end.
    gm.CreditDartWin();
    // The callback captures this reference and tests it, as the game object may be gone when the
    // wait ends.
    ke::Ref<IGameMain> ref = gm_;
    ZevBasic::MonoBehavierEx::Wait(this, kWinSeconds,
                                   [ref]
                                   {
                                       if (IGameMain* g = ref.Get())
                                           g->SwitchToGameStatus(GameStatus::OverLoading_FB);
                                   });
}

// [SECTION] Stored flags

bool KestTaskMgr_FB::isWeaponKeys() const
{
    // The row's key is part of the stored name, so levels with different keys have separate flags.
    // Without a row nothing is read.
    return taskCfg_FB && GetStoredBool(keys::Prefixed(keys::IsWeaponKeysPrefix, taskCfg_FB->key), false);
}
void KestTaskMgr_FB::SetIsWeaponKeys(bool v)
{
    if (taskCfg_FB) SetStoredBool(keys::Prefixed(keys::IsWeaponKeysPrefix, taskCfg_FB->key), v);
}
bool KestTaskMgr_FB::isWeaponSolderShowed() const
{
    return taskCfg_FB &&
           GetStoredBool(keys::Prefixed(keys::IsWeaponSolderShowedPrefix, taskCfg_FB->key), false);
}
void KestTaskMgr_FB::SetIsWeaponSolderShowed(bool v)
{
    if (taskCfg_FB) SetStoredBool(keys::Prefixed(keys::IsWeaponSolderShowedPrefix, taskCfg_FB->key), v);
}

} // namespace kest
