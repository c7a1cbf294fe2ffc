/*
 * Carries a main-mode level from OnEnter, which makes the effect pool, through CreatTask, which
 * builds the level and grants one timed attempt, to OnExit, which destroys both. The remaining
 * time is kept in the task table's curCountTime, not in the timer. StartCountTime spends the
 * attempt and registers a timer whose ticks reach OnUpdateTimer; there the value drops by 1,
 * listeners are told, and at zero the attempt ends in a way that depends on whether the level has
 * enemies.
 */
#include "game/game_logic.h"

#include <algorithm>
#include <cmath>

#include "enemies/kest_enemy.h"
#include "engine/anim/animator.h"
#include "engine/core/game.h"
#include "engine/core/log.h"
#include "framework/timer.h"
#include "game/game_main.h"
#include "hero/kest_player.h"
#include "items/gold_item.h"
#include "tasks/kest_task_mgr.h"
#include "ui/screens/ui_time_count.h"

namespace kest
{

// The cast also gives null when the controller holds another implementation of IGameLogic.
GameLogic* GameLogic::Current()
{
    GameMain* gm = GameMain::Ins();
    return gm ? dynamic_cast<GameLogic*>(gm->GameLogic.Get()) : nullptr;
}

TaskCfg* GameLogic::Table() const
{
    GameMain* gm = GameMain::Ins();
    return gm ? &gm->tables.taskCfg : nullptr;
}

// [SECTION] Time listeners

void GameLogic::AddTimeListener(const void* token, std::function<void(int)> call)
{
    for (TimeListener& l : OnTimeUpdate)
        if (l.token == token)
        {
            l.call = std::move(call);
            return;
        }
    OnTimeUpdate.push_back({token, std::move(call)});
}

void GameLogic::RemoveTimeListener(const void* token)
{
    std::erase_if(OnTimeUpdate, [token](const TimeListener& l) { return l.token == token; });
}

void GameLogic::NotifyTime(int value)
{
    // A listener may remove itself (a screen closing) while the list is walked.
    std::vector<TimeListener> copy = OnTimeUpdate;
    // Because a copy is walked, a listener removed by an earlier one during this walk is still
    // called once more.
    for (TimeListener& l : copy)
        if (l.call) l.call(value);
}

// [SECTION] Building the level

void GameLogic::OnEnter(ke::AssetLoader& assets)
{
    FactoryMgr = std::make_unique<kest::FactoryMgr>(&assets);
}

void GameLogic::BuildLevel(TaskStruct& row)
{
    GameMain* gm = GameMain::Ins();
    if (!gm) return;
    KestTaskMgr = gm->CreateGameObjectPath<kest::KestTaskMgr>(row.TaskPath);
    if (kest::KestTaskMgr* mgr = KestTaskMgr.Get())
        mgr->InitTask(row);
    else
        ke::LogError(ke::Str("GameLogic: level ", row.key, " (", row.TaskPath, ") has no level to play"));
}

/// The row's time, read from the current row when there is one (the row being played otherwise).
static int CountTimeOf(TaskCfg* table, TaskStruct* row)
{
    // The table's current row wins over the row being played; without either the time is 0.
    if (table)
        if (TaskStruct* current = table->GetCurrentTaskCfg()) return current->countTime;
    return row ? row->countTime : 0;
}

void GameLogic::CreatTask(TaskStruct& row)
{
    // Kept so that ReCreatTask can build the same level again.
    taskCfg = &row;
    BuildLevel(row);
    kest::KestTaskMgr* mgr = KestTaskMgr.Get();
    // A level without enemies is a coin level. With 12 gold items inside, coinNum and coinStill
    // both start at 12. If the level failed to build, this is skipped.
    if (mgr && mgr->kestEnemiList.empty())
    {
        isCoinLevel = true;
        coinNum = int(mgr->GetComponentsInChildren<GoldItem>().size());
        coinStill = coinNum;
    }
    PlayTimice = 1;
    TaskCfg* table = Table();
    TimeCount = CountTimeOf(table, taskCfg);
    if (table) table->curCountTime = float(TimeCount);
}

void GameLogic::ReCreatTask()
{
    if (kest::KestTaskMgr* mgr = KestTaskMgr.Get())
    {
        // The hero's own cleanup has to run while its level still exists.
        if (KestPlayer* hero = mgr->player.Get()) hero->OnDes();
        scene().Destroy(mgr->gameObject());
        KestTaskMgr = {};
    }
    if (taskCfg) BuildLevel(*taskCfg);
    TaskCfg* table = Table();
    TimeCount = CountTimeOf(table, taskCfg);
    if (table) table->curCountTime = float(TimeCount);
}

// [SECTION] The level timer

void GameLogic::StartCountTime()
{
    // The attempt is spent at launch, so 1 becomes 0 and the timeout finds none left.
    PlayTimice -= 1;
    TaskCfg* table = Table();
    float duration = table ? std::trunc(table->curCountTime) : 0;
    // The timer may outlive this component; the Ref turns a late tick into nothing.
    ke::Ref<GameLogic> self(this);
    timer = std::make_shared<TimerCountDown::Timer>(
        duration,
        [self](int seconds)
        {
            if (GameLogic* logic = self.Get()) logic->OnUpdateTimer(seconds);
        },
        nullptr, true, 0, 1.0f);
    TimerCountDown::Timer::Resgistar(timer);
}

void GameLogic::OnUpdateTimer(int obj)
{
    TaskCfg* table = Table();
    if (!table) return;
    // With a countTime of 30, the 30th tick brings this to 0. It goes on falling when canTimeCount
    // is false, but the attempt no longer ends.
    table->curCountTime -= 1;
    NotifyTime(obj);
    table->curStarCount = 0;
    if (!canTimeCount || table->curCountTime > 0) return;

    kest::KestTaskMgr* mgr = KestTaskMgr.Get();
    KestPlayer* hero = mgr ? mgr->player.Get() : nullptr;
    if (isCoinLevel)
    {
        if (PlayTimice <= 0)
        {
            if (GameMain* gm = GameMain::Ins()) gm->SwitchToGameStatus(GameStatus::OverLoading);
        }
        else if (hero)
            hero->ReLive();
    }
    else
    {
        if (hero)
            if (UITimeCount* widget = hero->uiTimeCount.Get()) widget->gameObject()->SetActive(false);
        if (mgr)
            for (const ke::Ref<KestEnemy>& e : mgr->kestEnemiList)
                if (KestEnemy* enemy = e.Get())
                    if (ke::Animator* anim = enemy->animator.Get()) anim->Play("Attack_Over");
    }
    // With an attempt left, the time is refilled, listeners get the full value and the timer stops
    // until the next launch.
    if (PlayTimice <= 0) return;
    table->curCountTime = float(TimeCount);
    NotifyTime(TimeCount);
    TimerCountDown::Timer::UnResgistar(timer.get());
}

void GameLogic::OnCoinPicked()
{
    // Stops at 0, and pickups in levels with enemies are not counted.
    if (isCoinLevel && coinStill > 0) --coinStill;
}

// [SECTION] Result and teardown

MainLevelResult GameLogic::LevelResult() const
{
    MainLevelResult r;
    r.isCoinLevel = isCoinLevel;
    r.coinNum = coinNum;
    r.coinStill = coinStill;
    const kest::KestTaskMgr* mgr = KestTaskMgr.Get();
    r.enemiesLeft = mgr && mgr->LivingEnemyCount() > 0;
    r.PlayTimice = PlayTimice;
    return r;
}

ke::GameObject* GameLogic::TaskMgrObject() const
{
    const kest::KestTaskMgr* mgr = KestTaskMgr.Get();
    return mgr ? mgr->gameObject() : nullptr;
}

void GameLogic::OnExit()
{
    if (kest::KestTaskMgr* mgr = KestTaskMgr.Get())
    {
        if (KestPlayer* hero = mgr->player.Get())
        {
            // Routines stop before OnDes, so none resumes on a hero already cleaned up.
            hero->StopAllRoutines();
            hero->OnDes();
        }
        scene().Destroy(mgr->gameObject());
    }
    // Cleared so that OnDestroy does not run this teardown again.
    KestTaskMgr = {};
    // The pool goes after the level, because clearing it also destroys effects already handed out.
    if (FactoryMgr) FactoryMgr->ClearAll();
    FactoryMgr.reset();
}

void GameLogic::OnDestroy()
{
    // A timer still registered would call into a logic that is gone.
    if (timer) TimerCountDown::Timer::UnResgistar(timer.get());
    // A logic replaced without an Over (a level chosen from the HUD's level list) still owns its level.
    if (KestTaskMgr) OnExit();
    // Covers a logic that got its pool but has no level; after OnExit there is nothing left to
    // clear.
    if (FactoryMgr) FactoryMgr->ClearAll();
    FactoryMgr.reset();
}

} // namespace kest
