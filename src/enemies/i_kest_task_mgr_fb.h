// IKestTaskMgr_FB: the dart-mode level's task manager as its enemies see it: the living enemies, the
// level's row, the hero, and the report of a death. KestTaskMgr_FB implements it.
#pragma once

#include <vector>

#include "data/task_cfg.h"
#include "engine/core/component.h"

namespace kest
{

class IGameMain;
class IKestPlayer_FB;
class KestEnemy_FB;

class IKestTaskMgr_FB : public ke::Component
{
public:
    /// Living enemies, in hierarchy order; an enemy leaves when it dies.
    std::vector<ke::Ref<KestEnemy_FB>> kestEnemiList_FB;
    /// The level row (a row of the controller's dart table).
    TaskStruct_FB* taskCfg_FB = nullptr;

    /// The task manager of `gm`'s live dart-mode level, or null.
    static IKestTaskMgr_FB* Of(const IGameMain& gm);

    /// The level's hero, or null.
    virtual IKestPlayer_FB* Hero_FB() const = 0;
    /// An enemy died; `isPlayerKill` tells whether the hero killed it (never, in this mode).
    virtual void TaskKillEnemy(KestEnemy_FB* enemy, bool isPlayerKill) = 0;

    /// The level was won: its last enemy died while she was alive. Nothing kills her after that.
    bool isWon() const { return isWon_; }
    /// Living enemies (ones destroyed by other means are skipped).
    int LivingEnemyCount() const;

protected:
    bool isWon_ = false;
};

} // namespace kest
