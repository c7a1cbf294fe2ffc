/*
 * Runs one knife-mode level from its row to its result. CreatTask builds the level and hands the
 * row to its manager; the queries then read the manager and its hero afresh at each call, keeping
 * no copy of the counts. OnExit removes the knife, the routines and the level in that order, and
 * OnDestroy calls it if a level is still held.
 */
#include "level/game_logic_ywd.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "hero/kest_player_ywd.h"
#include "hero/kest_player_ywd_ywd.h"
#include "interfaces/i_game_main.h"
#include "tasks/kest_task_mgr_ywd.h"

namespace kest
{

GameLogic_YWD* GameLogic_YWD::Current()
{
    IGameMain* gm = IGameMain::Ins();
    return gm ? dynamic_cast<GameLogic_YWD*>(gm->GameLogic_YWD.Get()) : nullptr;
}

void GameLogic_YWD::Awake()
{
    gm_ = IGameMain::Take(*this);
}

void GameLogic_YWD::CreatTask(TaskStruct_YWD& row)
{
    taskCfg_YWD = &row;
    KestTaskMgr_YWD = gm_->CreateGameObjectPath<kest::KestTaskMgr_YWD>(row.TaskPath);
    // If the template gives no manager, the queries fall back to null objects, zero kills and an
    // unfinished level.
    if (kest::KestTaskMgr_YWD* mgr = KestTaskMgr_YWD.Get())
        mgr->InitTask(row);
    else
        ke::LogError(ke::Str("GameLogic_YWD: level ", row.key, " (", row.TaskPath, ") has no level to play"));
}

ThrowLevelResult GameLogic_YWD::LevelResult() const
{
    ThrowLevelResult r;
    const kest::KestTaskMgr_YWD* mgr = KestTaskMgr_YWD.Get();
    const KestPlayer_YWD* hero = mgr ? mgr->player_YWD.Get() : nullptr;
    // A hero who died lost the level, whatever died after her.
    r.enemiesLeft = !mgr || mgr->LivingEnemyCount() > 0 || (hero && hero->isDead());
    // For example, a living hero with 2 in YWD_Timice and one living enemy gives throwsLeft 2 and
    // enemiesLeft true.
    r.throwsLeft = hero ? hero->YWD_Timice : 0;
    return r;
}

ke::GameObject* GameLogic_YWD::TaskMgrObject() const
{
    const kest::KestTaskMgr_YWD* mgr = KestTaskMgr_YWD.Get();
    return mgr ? mgr->gameObject() : nullptr;
}

ke::GameObject* GameLogic_YWD::HeroObject() const
{
    const kest::KestTaskMgr_YWD* mgr = KestTaskMgr_YWD.Get();
    const KestPlayer_YWD* hero = mgr ? mgr->player_YWD.Get() : nullptr;
    return hero ? hero->gameObject() : nullptr;
}

int GameLogic_YWD::Kills() const
{
    const kest::KestTaskMgr_YWD* mgr = KestTaskMgr_YWD.Get();
    return mgr ? mgr->killNumInThisLevel : 0;
}

void GameLogic_YWD::OnExit()
{
    // The knife is reached through the hero, so this must come before the level is destroyed.
    if (kest::KestTaskMgr_YWD* mgr = KestTaskMgr_YWD.Get())
        if (KestPlayer_YWD* hero = mgr->player_YWD.Get())
            if (KestPlayerYWD_YWD* knife = hero->YWD.Get()) knife->OnDes();
    StopAllRoutines();
    if (kest::KestTaskMgr_YWD* mgr = KestTaskMgr_YWD.Get()) scene().Destroy(mgr->gameObject());
    // The emptied reference keeps OnDestroy from running the teardown a second time.
    KestTaskMgr_YWD = {};
}

void GameLogic_YWD::OnDestroy()
{
    // A logic replaced without an Over (a level chosen inside a level) still owns its level.
    if (KestTaskMgr_YWD) OnExit();
}

} // namespace kest
