// IKestTaskMgr_YWD: the teleport-knife level's task manager as its enemies and guards see it: the living
// enemies, the guards, the level's row, the hero, and the report of a death. KestTaskMgr_YWD implements
// it.
#pragma once

#include <vector>

#include "data/task_cfg.h"
#include "engine/core/component.h"

namespace kest
{

class IGameMain;
class IKestPlayer_YWD;
class KestEnemy_YWD;
class KestEnemyGuard_YWD;

class IKestTaskMgr_YWD : public ke::Component
{
public:
    /// Living enemies, in hierarchy order; an enemy leaves when it dies. Guards are not among them.
    std::vector<ke::Ref<KestEnemy_YWD>> kestEnemiList_YWD;
    /// The level's guards (they never count towards the win).
    std::vector<ke::Ref<KestEnemyGuard_YWD>> kestEnemyGuardList_YWD;
    /// The level row (a row of the controller's knife table).
    TaskStruct_YWD* taskCfg_YWD = nullptr;

    /// The task manager of `gm`'s live knife-mode level, or null.
    static IKestTaskMgr_YWD* Of(const IGameMain& gm);

    /// The level's hero, or null.
    virtual IKestPlayer_YWD* Hero_YWD() const = 0;
    /// An enemy died; `isPlayerKill` tells whether her strike killed it.
    virtual void TaskKillEnemy(KestEnemy_YWD* enemy, bool isPlayerKill) = 0;

    /// The level was won: its last enemy died while she was alive.
    bool isWon() const { return isWon_; }
    /// Living enemies (ones destroyed by other means are skipped).
    int LivingEnemyCount() const;
    /// Guards alive and not destroyed.
    int LivingGuardCount() const;

protected:
    bool isWon_ = false;
};

} // namespace kest
