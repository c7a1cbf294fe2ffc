// GameLogic: the main mode's level logic. The controller makes one in the Loading state (a component
// on the object "GameLogic" under "GameScene"), gives it the current row and tears its level down in
// the Over state. It builds the level from the row's template (whose root carries the KestTaskMgr),
// runs the level timer that limits each flight, and owns the level's pool of effect objects.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "data/task_cfg.h"
#include "interfaces/level_logic.h"
#include "level/factory_mgr.h"

namespace TimerCountDown
{
class Timer;
}

namespace kest
{

class IGameMain;
class KestTaskMgr;

class GameLogic : public IGameLogic
{
public:
    /// The main-mode level logic of the current game instance, or null.
    static GameLogic* Current();

    /// The level has no enemies (a gold-collecting level).
    bool isCoinLevel = false;
    /// Gold items of a coin level when it was created.
    int coinNum = 0;
    /// Gold items still in a coin level; each pickup lowers it.
    int coinStill = 0;
    /// The level's pool of effect objects; exists between OnEnter and OnExit.
    std::unique_ptr<kest::FactoryMgr> FactoryMgr;
    /// The task manager on the root of the level made from the row.
    ke::Ref<kest::KestTaskMgr> KestTaskMgr;
    /// The row being played (a row of the controller's table, alive for the run).
    TaskStruct* taskCfg = nullptr;
    /// Called at each timer tick with the whole seconds elapsed (or the row's time when an attempt is
    /// reset). Subscribers add themselves with a token and remove themselves with it.
    struct TimeListener
    {
        const void* token;
        std::function<void(int)> call;
    };
    std::vector<TimeListener> OnTimeUpdate;
    /// The row's countTime, seconds.
    int TimeCount = 0;
    /// The level timer last started.
    std::shared_ptr<TimerCountDown::Timer> timer;

    /// Adds `call` to OnTimeUpdate under `token` (a second add with the same token replaces it).
    void AddTimeListener(const void* token, std::function<void(int)> call);
    /// Removes the listener of `token`.
    void RemoveTimeListener(const void* token);

    // IGameLogic
    /// Makes the effect pool over `assets`.
    void OnEnter(ke::AssetLoader& assets) override;
    /// Builds the level of `row`.
    void CreatTask(TaskStruct& row) override;
    MainLevelResult LevelResult() const override;
    ke::GameObject* TaskMgrObject() const override;
    /// Ends the hero's routines and OnDes, destroys the level, clears the effect pool.
    void OnExit() override;

    ke::GameObject* HeroObject() const override;
    /// PlayTimice, isCoinLevel and the gold counts keep their values.
    void ReCreatTask() override;
    void StartCountTime() override;
    /// The level timer's tick; `obj` is the whole seconds elapsed.
    void OnUpdateTimer(int obj);
    /// Lowers coinStill in a coin level.
    void OnCoinPicked() override;

    void Awake() override;
    void OnDestroy() override;

    /// Seconds a level may stay in play after its time ran out before it counts as lost.
    static constexpr int kWatchdogSeconds = 10;

private:
    /// Loses a level that is still in play kWatchdogSeconds after its time ran out (no enemy could
    /// finish her).
    ke::Routine Watchdog();
    ke::RoutineHandle watchdog_;
    ke::Ref<IGameMain> gm_;
    void BuildLevel(TaskStruct& row);
    void NotifyTime(int value);
    TaskCfg& Table() const;
};

} // namespace kest
