// IKestTaskMgr: the main-mode level's task manager as its enemies and its hero see it: the living
// enemies, the level's row, the hero, and the report of a death. KestTaskMgr implements it.
#pragma once

#include <vector>

#include "data/task_cfg.h"
#include "engine/core/component.h"

namespace kest
{

class IGameMain;
class IKestPlayer;
class KestEnemy;

class IKestTaskMgr : public ke::Component
{
public:
    /// Living enemies, in hierarchy order; an enemy leaves when it dies. Empty for a coin level.
    std::vector<ke::Ref<KestEnemy>> kestEnemiList;
    /// The level row (a row of the controller's table).
    TaskStruct* taskCfg = nullptr;

    /// The task manager of `gm`'s live main-mode level, or null.
    static IKestTaskMgr* Of(const IGameMain& gm);

    /// The level's hero, or null.
    virtual IKestPlayer* Hero() const = 0;
    /// An enemy died; `isPlayerKill` tells whether the hero killed it.
    virtual void TaskKillEnemy(KestEnemy* enemy, bool isPlayerKill) = 0;
};

} // namespace kest
