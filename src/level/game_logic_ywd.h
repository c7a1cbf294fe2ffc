// GameLogic_YWD: the knife mode's level logic. The controller makes one in Loading_YWD (a component on
// the object "GameLogic_YWD" under "GameScene"), gives it the current row and tears its level down in
// Over_YWD. It builds the level from the row's template, whose root carries the KestTaskMgr_YWD.
#pragma once

#include "data/task_cfg.h"
#include "interfaces/level_logic.h"

namespace kest
{

class IGameMain;
class KestTaskMgr_YWD;

class GameLogic_YWD : public IGameLogic_YWD
{
public:
    /// The knife-mode level logic of the current game instance, or null.
    static GameLogic_YWD* Current();

    /// The task manager on the root of the level made from the row.
    ke::Ref<kest::KestTaskMgr_YWD> KestTaskMgr_YWD;
    /// The row being played (a row of the controller's table, alive for the run).
    TaskStruct_YWD* taskCfg_YWD = nullptr;

    void CreatTask(TaskStruct_YWD& row) override;
    ThrowLevelResult LevelResult() const override;
    ke::GameObject* TaskMgrObject() const override;
    ke::GameObject* HeroObject() const override;
    int Kills() const override;
    /// Removes her knife, stops the logic's routines, destroys the level.
    void OnExit() override;

    void Awake() override;
    void OnDestroy() override;

private:
    ke::Ref<IGameMain> gm_;
};

} // namespace kest
