/*
 * Runs a knife-mode level in which enemies and guards are replaced alike but kept in separate
 * lists. Both pass through PlacementOf, which saves what must survive the placed object, and
 * Replace, which builds the fresh one from it. TaskKillEnemy looks at the enemy list alone, and
 * emptying it with the hero not dead calls Win once. Win clears away the aiming screen and the
 * knife, credits the result and lets the state change follow after a wait. Awake must have set gm_
 * before InitTask, since Replace is handed the game by reference.
 */
#include "tasks/kest_task_mgr_ywd.h"

#include <string>

#include "data/stored.h"
#include "data/stored_keys.h"
#include "enemies/kest_enemy_guard_ywd.h"
#include "enemies/kest_enemy_ywd.h"
#include "engine/core/game.h"
#include "engine/physics/edge_collider2d.h"
#include "engine/physics/terrain.h"
#include "framework/mono_behavier_ex.h"
#include "hero/kest_player_ywd.h"
#include "hero/kest_player_ywd_ywd.h"
#include "interfaces/flow_screens.h"
#include "interfaces/i_game_main.h"
#include "ui/ui_base.h"

namespace kest
{

namespace
{

/// What a placed enemy or guard hands its fresh replacement.
struct Placement
{
    // Values and not pointers, so a Placement stays usable after its enemy has been destroyed.
    ke::Vec3 position, posB;
    float sign = 1;
};

// Reduces the x scale to a facing: -0.7 gives -1, 1.3 gives 1 and 0 gives 0. Taking the KestEnemy
// base lets enemies and guards share it.
Placement PlacementOf(const KestEnemy& placed)
{
    const ke::Transform* t = placed.transform();
    const float x = t->localScale().x;
    return {t->position(), placed.posB, x < 0 ? -1.0f : (x > 0 ? 1.0f : 0.0f)};
}

// T must offer transform() and an Init that takes posB and a scale. Returns null when the template
// cannot be created, and the caller then leaves that one out of its list.
template <class T>
T* Replace(IGameMain& gm, ke::Transform* root, std::string_view path, const Placement& p)
{
    auto* fresh = gm.CreateGameObjectPath<T>(path, root);
    if (!fresh) return nullptr; // the loader has named the missing template
    fresh->transform()->SetPosition(p.position);
    const ke::Vec3 s = fresh->transform()->localScale();
    // Facing is the placed one and size the template's: sign -1 with a template x of 1.2 gives
    // -1.2.
    fresh->Init(p.posB, {p.sign * s.x, s.y, s.z});
    return fresh;
}

} // namespace

void KestTaskMgr_YWD::Awake()
{
    gm_ = IGameMain::Take(*this);
}

// [SECTION] InitTask

void KestTaskMgr_YWD::PrepareTerrain()
{
    int grid = scene().layers().NameToLayer("Grid");
    for (ke::Terrain* terrain : GetComponentsInChildren<ke::Terrain>(true))
    {
        std::vector<ke::EdgeCollider2D*> edges = terrain->GetComponents<ke::EdgeCollider2D>();
        for (size_t i = 1; i < edges.size(); ++i) scene().Destroy(edges[i]);
        terrain->Rebake();
        if (grid >= 0) terrain->gameObject()->SetLayer(grid);
    }
}

void KestTaskMgr_YWD::ReplaceEnemies()
{
    kestEnemiList_YWD.clear();
    // Advances with successful replacements only, so a failed template leaves no gap in the
    // numbers.
    int i = 0;
    for (KestEnemy_YWD* placed : GetComponentsInChildren<KestEnemy_YWD>(true))
    {
        const Placement p = PlacementOf(*placed);
        scene().Destroy(placed->gameObject());
        KestEnemy_YWD* fresh = Replace<KestEnemy_YWD>(*gm_.Get(), transform(), kEnemyTemplatePath_YWD, p);
        if (!fresh) continue;
        std::string name = fresh->gameObject()->name();
        // The 7 is the length of "(Clone)". With i at 2, "Enemy_YWD(Clone)" becomes "Enemy_YWD_2";
        // a name without that mark stays as it is and gets no number.
        if (size_t at = name.find("(Clone)"); at != std::string::npos)
            name.replace(at, 7, "_" + std::to_string(i));
        fresh->gameObject()->SetName(name);
        kestEnemiList_YWD.emplace_back(fresh);
        ++i;
    }
}

// The guard list is filled here but not read by the win test in TaskKillEnemy.
void KestTaskMgr_YWD::ReplaceGuards()
{
    kestEnemyGuardList_YWD.clear();
    for (KestEnemyGuard_YWD* placed : GetComponentsInChildren<KestEnemyGuard_YWD>(true))
    {
        const Placement p = PlacementOf(*placed);
        scene().Destroy(placed->gameObject());
        if (auto* fresh = Replace<KestEnemyGuard_YWD>(*gm_.Get(), transform(), kGuardTemplatePath_YWD, p))
            kestEnemyGuardList_YWD.emplace_back(fresh);
    }
}

void KestTaskMgr_YWD::InitTask(TaskStruct_YWD& row)
{
    PrepareTerrain();
    player_YWD = GetComponentInChildren<KestPlayer_YWD>(true);
    ReplaceEnemies();
    // Taken from the enemy list, so guards are not part of the number.
    enemyListCount_notBoss = int(kestEnemiList_YWD.size());
    ReplaceGuards();
    // The address is kept, so the row must stay alive while kills and flags still use it. Until it
    // is set, kills are not counted.
    taskCfg_YWD = &row;
}

// [SECTION] Kills and the win

void KestTaskMgr_YWD::RefreshKillBar(int needAdd)
{
    if (!uihall_YWD && gm_->UIMgr) uihall_YWD = gm_->UIMgr->GetUIByPath(ui_paths::UIHall_YWD);
    // Only an open HUD shows the bar.
    ZevBasic::UI::UIBase* hud = uihall_YWD.Get();
    // The kill total has already risen when this returns early, so the next call with an open HUD
    // passes the full number.
    if (!hud || !hud->gameObject()->activeInHierarchy()) return;
    if (auto* bar = dynamic_cast<IModeHud*>(hud)) bar->RefreshCountSlider(needAdd);
}

void KestTaskMgr_YWD::TaskKillEnemy(KestEnemy_YWD* enemy, bool)
{
    if (taskCfg_YWD && !taskCfg_YWD->isEnemyCounted())
    {
        killNumInThisLevel = SaturatingAdd(killNumInThisLevel, 1);
        RefreshKillBar(killNumInThisLevel);
    }
    // Removes stale references along with the killed enemy. A null enemy removes just the stale
    // ones and schedules no corpse.
    std::erase_if(kestEnemiList_YWD,
                  [enemy](const ke::Ref<KestEnemy_YWD>& e) { return !e || e.Get() == enemy; });
    if (enemy)
    {
        // Held as a reference so that the callback finds nothing to do when the object has gone
        // earlier by another way.
        ke::Ref<ke::GameObject> corpse(enemy->gameObject());
        ZevBasic::MonoBehavierEx::Wait(this, kCorpseSeconds,
                                       [corpse]
                                       {
                                           if (ke::GameObject* go = corpse.Get()) go->scene().Destroy(go);
                                       });
    }
    // The first test keeps the level running while enemies remain, and the second stops a later
    // kill from crediting the win and scheduling the state change again.
    if (!kestEnemiList_YWD.empty() || isWon_) return;
    KestPlayer_YWD* hero = player_YWD.Get();
    // Once she is dead the level ends through her death, whatever dies after.
    if (hero && hero->isDead()) return;
    Win();
}

void KestTaskMgr_YWD::Win()
{
    // Comes first because the steps below call into other objects, and a kill reported from there
    // must find the level already decided.
    isWon_ = true;
    IGameMain& gm = *gm_.Get();
    // A knife screen still open (a hazard won the level while she aimed) has no throw left to make.
    if (gm.UIMgr) gm.UIMgr->CloseByPath(hero_paths::UIMouseCtrl_YWD);
    // A missing hero skips the line and knife clean-up, but the win is still credited and the
    // state change still scheduled.
    if (KestPlayer_YWD* hero = player_YWD.Get())
    {
        hero->HiddenRigLine();
        // A knife still in her hand or in flight goes: nothing follows a decided level.
        if (KestPlayerYWD_YWD* knife = hero->YWD.Get(); knife && !knife->isBoom) knife->OnDes();
    }
    // Credited before the wait begins, so leaving the level during those three seconds does not
    // lose the win.
    gm.CreditKnifeWin();
    ke::Ref<IGameMain> ref = gm_;
    // The game is tested again when the wait ends, because it may have gone in the meantime.
    ZevBasic::MonoBehavierEx::Wait(this, kWinSeconds,
                                   [ref]
                                   {
                                       if (IGameMain* g = ref.Get())
                                           g->SwitchToGameStatus(GameStatus::OverLoading_YWD);
                                   });
}

// [SECTION] Stored flags

bool KestTaskMgr_YWD::isWeaponKeys() const
{
    // The stored name is built from the prefix and the row's key, which separates one level's flag
    // from another's. It is false without a row.
    return taskCfg_YWD && GetStoredBool(keys::Prefixed(keys::IsWeaponKeysPrefix, taskCfg_YWD->key), false);
}
void KestTaskMgr_YWD::SetIsWeaponKeys(bool v)
{
    if (taskCfg_YWD) SetStoredBool(keys::Prefixed(keys::IsWeaponKeysPrefix, taskCfg_YWD->key), v);
}
bool KestTaskMgr_YWD::isWeaponSolderShowed() const
{
    return taskCfg_YWD &&
           GetStoredBool(keys::Prefixed(keys::IsWeaponSolderShowedPrefix, taskCfg_YWD->key), false);
}
void KestTaskMgr_YWD::SetIsWeaponSolderShowed(bool v)
{
    // Does nothing before InitTask, as there is no key yet to store the flag under.
    if (taskCfg_YWD) SetStoredBool(keys::Prefixed(keys::IsWeaponSolderShowedPrefix, taskCfg_YWD->key), v);
}

} // namespace kest
