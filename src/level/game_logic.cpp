/*
 * Runs one main-mode level from its row to its result. OnEnter makes the effect pool, CreatTask
 * builds the level and sets the time, and StartCountTime starts a timer whose ticks come back
 * through OnUpdateTimer, which passes them to the listeners and acts when the time is gone. A
 * level without enemies then ends or revives the hero; one with enemies has them attack, with
 * Watchdog behind them. The remaining time lives in the table's curCountTime, the attempts in
 * PlayTimice. OnExit undoes the level, and OnDestroy calls it when a level is still held.
 */
#include "level/game_logic.h"

#include <algorithm>
#include <cmath>

#include "enemies/kest_enemy.h"
#include "engine/anim/animator.h"
#include "engine/core/game.h"
#include "engine/core/log.h"
#include "framework/timer.h"
#include "hero/kest_player.h"
#include "interfaces/i_game_main.h"
#include "items/gold_item.h"
#include "tasks/kest_task_mgr.h"
#include "ui/ui_base.h"

namespace kest
{

GameLogic* GameLogic::Current()
{
    IGameMain* gm = IGameMain::Ins();
    // The cast also gives null when the controller holds some other kind of logic.
    return gm ? dynamic_cast<GameLogic*>(gm->GameLogic.Get()) : nullptr;
}

void GameLogic::Awake()
{
    gm_ = IGameMain::Take(*this);
}

TaskCfg& GameLogic::Table() const
{
    return gm_->tables.taskCfg;
}

// [SECTION] Time listeners

void GameLogic::AddTimeListener(const void* token, std::function<void(int)> call)
{
    // A replaced listener keeps its place in the calling order.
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
    // Walking the copy means a listener removed during the walk may still be called once more, and
    // one added during it waits for the next notification.
    for (TimeListener& l : copy)
        if (l.call) l.call(value);
}

// [SECTION] Building the level

void GameLogic::OnEnter(ke::AssetLoader& assets)
{
    // Inside the class the member FactoryMgr hides the type of that name, hence the kest:: prefix;
    // KestTaskMgr needs it too.
    FactoryMgr = std::make_unique<kest::FactoryMgr>(&assets);
}

void GameLogic::BuildLevel(TaskStruct& row)
{
    // With no manager the reference stays empty; the other methods test it before use, so the
    // logic goes on without a level.
    KestTaskMgr = gm_->CreateGameObjectPath<kest::KestTaskMgr>(row.TaskPath);
    if (kest::KestTaskMgr* mgr = KestTaskMgr.Get())
        mgr->InitTask(row);
    else
        ke::LogError(ke::Str("GameLogic: level ", row.key, " (", row.TaskPath, ") has no level to play"));
}

/// The row's time, read from the current row when there is one (the row being played otherwise).
static int CountTimeOf(TaskCfg& table, TaskStruct* row)
{
    if (TaskStruct* current = table.GetCurrentTaskCfg()) return current->countTime;
    return row ? row->countTime : 0;
}

void GameLogic::CreatTask(TaskStruct& row)
{
    taskCfg = &row;
    BuildLevel(row);
    kest::KestTaskMgr* mgr = KestTaskMgr.Get();
    // The enemy list is read only after BuildLevel, because InitTask has run by then.
    if (mgr && mgr->kestEnemiList.empty())
    {
        isCoinLevel = true;
        coinNum = int(mgr->GetComponentsInChildren<GoldItem>().size());
        coinStill = coinNum;
    }
    // StartCountTime takes this one attempt away, so PlayTimice is 0 when the first countdown runs
    // out.
    PlayTimice = 1;
    TimeCount = CountTimeOf(Table(), taskCfg);
    // A row of 12 seconds gives TimeCount 12, kept for resets, and curCountTime 12.0, which the
    // ticks lower.
    Table().curCountTime = float(TimeCount);
}

void GameLogic::ReCreatTask()
{
    // A watchdog left from the previous attempt could otherwise end the rebuilt level.
    StopRoutine(watchdog_);
    if (kest::KestTaskMgr* mgr = KestTaskMgr.Get())
    {
        // The hero's OnDes comes before the destruction of the level she is reached through.
        if (KestPlayer* hero = mgr->player.Get()) hero->OnDes();
        scene().Destroy(mgr->gameObject());
        KestTaskMgr = {};
    }
    if (taskCfg) BuildLevel(*taskCfg);
    TimeCount = CountTimeOf(Table(), taskCfg);
    Table().curCountTime = float(TimeCount);
}

// [SECTION] The level timer

void GameLogic::StartCountTime()
{
    StopRoutine(watchdog_);
    PlayTimice -= 1;
    // The fraction is dropped: 12.7 gives a timer of 12 seconds.
    float duration = std::trunc(Table().curCountTime);
    // The callback tests a Ref at each tick instead of capturing a bare this.
    ke::Ref<GameLogic> self(this);
    timer = std::make_shared<TimerCountDown::Timer>(
        duration,
        [self](int seconds)
        {
            if (GameLogic* logic = self.Get()) logic->OnUpdateTimer(seconds);
        },
        nullptr, true, 0, 1.0f);
    // The member keeps the timer's pointer, which OnUpdateTimer and OnDestroy need to unregister
    // it.
    TimerCountDown::Timer::Resgistar(timer);
}

void GameLogic::OnUpdateTimer(int obj)
{
    TaskCfg& table = Table();
    // One is taken per call, whatever `obj` says: from 12, the twelfth tick reaches 0 and passes
    // the test below.
    table.curCountTime -= 1;
    NotifyTime(obj);
    table.curStarCount = 0;
    // The time still falls while canTimeCount is false, so it can be at or below zero when
    // counting is allowed again.
    if (!canTimeCount || table.curCountTime > 0) return;

    kest::KestTaskMgr* mgr = KestTaskMgr.Get();
    KestPlayer* hero = mgr ? mgr->player.Get() : nullptr;
    if (isCoinLevel)
    {
        if (PlayTimice <= 0)
        {
            gm_->SwitchToGameStatus(GameStatus::OverLoading);
        }
        else if (hero)
            hero->ReLive();
    }
    else
    {
        if (hero)
            if (ZevBasic::UI::UIBase* widget = hero->uiTimeCount.Get())
                widget->gameObject()->SetActive(false);
        if (mgr)
            for (const ke::Ref<KestEnemy>& e : mgr->kestEnemiList)
                if (KestEnemy* enemy = e.Get()) enemy->FinishingAttack();
        // Overwriting the handle of a running watchdog would leave no way to stop it.
        StopRoutine(watchdog_);
        watchdog_ = StartRoutine(Watchdog());
    }
    // From here on an attempt remains: the time is refilled, the listeners get the full value, and
    // the timer is unregistered until StartCountTime makes another.
    if (PlayTimice <= 0) return;
    table.curCountTime = float(TimeCount);
    NotifyTime(TimeCount);
    TimerCountDown::Timer::UnResgistar(timer.get());
}

ke::Routine GameLogic::Watchdog()
{
    co_await ke::Seconds(kWatchdogSeconds);
    // The level may have been decided during the wait, so the status is checked again.
    if (gm_->gameStatus() != GameStatus::Play) co_return;
    ke::LogError(ke::Str("GameLogic: level ", taskCfg ? taskCfg->key : std::string("?"), " still in play ",
                         kWatchdogSeconds, " s after its time ran out; it is lost"));
    gm_->SwitchToGameStatus(GameStatus::OverLoading);
}

void GameLogic::OnCoinPicked()
{
    // The test for more than zero stops the count at 0 if pickups outnumber the gold counted at
    // creation.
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
    // Without a manager the result reports no enemies left and no kills.
    r.enemiesLeft = mgr && mgr->LivingEnemyCount() > 0;
    r.PlayTimice = PlayTimice;
    r.kills = mgr ? mgr->killNumInThisLevel : 0;
    return r;
}

ke::GameObject* GameLogic::HeroObject() const
{
    const kest::KestTaskMgr* mgr = KestTaskMgr.Get();
    const KestPlayer* hero = mgr ? mgr->player.Get() : nullptr;
    return hero ? hero->gameObject() : nullptr;
}

ke::GameObject* GameLogic::TaskMgrObject() const
{
    const kest::KestTaskMgr* mgr = KestTaskMgr.Get();
    return mgr ? mgr->gameObject() : nullptr;
}

void GameLogic::OnExit()
{
    // The hero's routines end first, then her OnDes, then the level; the pool goes last, with the
    // effects it handed out.
    if (kest::KestTaskMgr* mgr = KestTaskMgr.Get())
    {
        if (KestPlayer* hero = mgr->player.Get())
        {
            hero->StopAllRoutines();
            hero->OnDes();
        }
        scene().Destroy(mgr->gameObject());
    }
    KestTaskMgr = {};
    if (FactoryMgr) FactoryMgr->ClearAll();
    FactoryMgr.reset();
}

void GameLogic::OnDestroy()
{
    // A timer still registered would call into a logic that is gone.
    if (timer) TimerCountDown::Timer::UnResgistar(timer.get());
    // A logic replaced without an Over (a level chosen from the HUD's level list) still owns its level.
    if (KestTaskMgr) OnExit();
    // OnExit has already emptied the pool if it ran; this serves a logic that was entered but
    // holds no level.
    if (FactoryMgr) FactoryMgr->ClearAll();
    FactoryMgr.reset();
}

} // namespace kest
