/*
 * Runs one dart-mode level from its row to its result. CreatTask builds the level and collects its
 * ropes, Update gives those ropes the dart's transform each frame, and LevelResult and Kills read
 * the state of the manager and hero when asked. OnExit takes it all down, and OnDestroy calls it
 * if a level is still held.
 */
#include "level/game_logic_fb.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "hero/kest_player_fb.h"
#include "hero/kest_player_fb_fb.h"
#include "interfaces/i_game_main.h"
#include "level/rope_item.h"
#include "tasks/kest_task_mgr_fb.h"

namespace kest
{

GameLogic_FB* GameLogic_FB::Current()
{
    IGameMain* gm = IGameMain::Ins();
    return gm ? dynamic_cast<GameLogic_FB*>(gm->GameLogic_FB.Get()) : nullptr;
}

void GameLogic_FB::Awake()
{
    gm_ = IGameMain::Take(*this);
}

void GameLogic_FB::CreatTask(TaskStruct_FB& row)
{
    taskCfg_FB = &row;
    KestTaskMgr_FB = gm_->CreateGameObjectPath<kest::KestTaskMgr_FB>(row.TaskPath);
    if (kest::KestTaskMgr_FB* mgr = KestTaskMgr_FB.Get())
    {
        mgr->InitTask(row);
        // The ropes are gathered once, here; one created later would not receive the dart from
        // Update.
        for (RopeItem* rope : mgr->GetComponentsInChildren<RopeItem>(true)) ropes_.emplace_back(rope);
    }
    else
        ke::LogError(ke::Str("GameLogic_FB: level ", row.key, " (", row.TaskPath, ") has no level to play"));
}

void GameLogic_FB::Update()
{
    if (ropes_.empty()) return;
    const kest::KestTaskMgr_FB* mgr = KestTaskMgr_FB.Get();
    const KestPlayerFB_FB* dart = mgr ? mgr->playerFB_FB.Get() : nullptr;
    // With no dart this is null, and writing it to the ropes clears the transform of a dart that
    // is gone.
    ke::Transform* at = dart ? dart->transform() : nullptr;
    for (const ke::Ref<RopeItem>& r : ropes_)
        if (RopeItem* rope = r.Get()) rope->PlayerFBTrans = at;
}

ThrowLevelResult GameLogic_FB::LevelResult() const
{
    ThrowLevelResult r;
    const kest::KestTaskMgr_FB* mgr = KestTaskMgr_FB.Get();
    const KestPlayer_FB* hero = mgr ? mgr->player_FB.Get() : nullptr;
    // A hero who died lost the level, whatever died after her.
    r.enemiesLeft = !mgr || mgr->LivingEnemyCount() > 0 || (hero && hero->isDead());
    // Without a hero there are no throws left; without a manager the line above also reports
    // enemies left, so a level that failed to build does not read as cleared.
    r.throwsLeft = hero ? hero->FB_Timice : 0;
    return r;
}

ke::GameObject* GameLogic_FB::TaskMgrObject() const
{
    const kest::KestTaskMgr_FB* mgr = KestTaskMgr_FB.Get();
    return mgr ? mgr->gameObject() : nullptr;
}

ke::GameObject* GameLogic_FB::HeroObject() const
{
    const kest::KestTaskMgr_FB* mgr = KestTaskMgr_FB.Get();
    const KestPlayer_FB* hero = mgr ? mgr->player_FB.Get() : nullptr;
    return hero ? hero->gameObject() : nullptr;
}

int GameLogic_FB::Kills() const
{
    const kest::KestTaskMgr_FB* mgr = KestTaskMgr_FB.Get();
    return mgr ? mgr->killNumInThisLevel : 0;
}

void GameLogic_FB::OnExit()
{
    if (kest::KestTaskMgr_FB* mgr = KestTaskMgr_FB.Get())
    {
        if (KestPlayerFB_FB* dart = mgr->playerFB_FB.Get()) dart->OnDes();
        // The reference is emptied so that nothing reaches the removed dart through the manager.
        mgr->playerFB_FB.Reset();
    }
    // This follows the dart's OnDes, so a routine that call might start on this logic is stopped
    // too, before the level is destroyed.
    StopAllRoutines();
    if (kest::KestTaskMgr_FB* mgr = KestTaskMgr_FB.Get()) scene().Destroy(mgr->gameObject());
    KestTaskMgr_FB = {};
    // An empty list makes Update return at once.
    ropes_.clear();
}

void GameLogic_FB::OnDestroy()
{
    // A logic replaced without an Over (a level chosen inside a level) still owns its level.
    if (KestTaskMgr_FB) OnExit();
}

} // namespace kest
