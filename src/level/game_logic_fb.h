// GameLogic_FB: the dart mode's level logic. The controller makes one in Loading_FB (a component on the
// object "GameLogic_FB" under "GameScene"), gives it the current row and tears its level down in
// Over_FB. It builds the level from the row's template, whose root carries the KestTaskMgr_FB. The
// hand-over a second after each dart runs on it, so that it outlives the dart.
#pragma once

#include <vector>

#include "data/task_cfg.h"
#include "interfaces/level_logic.h"

namespace kest
{

class IGameMain;
class KestTaskMgr_FB;
class RopeItem;

class GameLogic_FB : public IGameLogic_FB
{
public:
    /// The dart-mode level logic of the current game instance, or null.
    static GameLogic_FB* Current();

    /// The task manager on the root of the level made from the row.
    ke::Ref<kest::KestTaskMgr_FB> KestTaskMgr_FB;
    /// The row being played (a row of the controller's table, alive for the run).
    TaskStruct_FB* taskCfg_FB = nullptr;

    void CreatTask(TaskStruct_FB& row) override;
    ThrowLevelResult LevelResult() const override;
    ke::GameObject* TaskMgrObject() const override;
    ke::GameObject* HeroObject() const override;
    int Kills() const override;
    /// Removes the dart in flight (no turn passes), stops the hand-overs, destroys the level.
    void OnExit() override;

    void Awake() override;
    /// Shows the ropes of the level the dart in flight (a rope is cut by a dart passing it).
    void Update() override;
    void OnDestroy() override;

private:
    ke::Ref<IGameMain> gm_;
    std::vector<ke::Ref<RopeItem>> ropes_;
};

} // namespace kest
