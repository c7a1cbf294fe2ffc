/*
 * Finds the knife-mode task manager through the controller's logic object and counts its living
 * enemies and guards.
 */
#include "enemies/i_kest_task_mgr_ywd.h"

#include "enemies/kest_enemy_guard_ywd.h"
#include "enemies/kest_enemy_ywd.h"
#include "engine/core/game_object.h"
#include "interfaces/i_game_main.h"

namespace kest
{

IKestTaskMgr_YWD* IKestTaskMgr_YWD::Of(const IGameMain& gm)
{
    IGameLogic_YWD* logic = gm.GameLogic_YWD.Get();
    ke::GameObject* root = logic ? logic->TaskMgrObject() : nullptr;
    return root ? root->GetComponent<IKestTaskMgr_YWD>() : nullptr;
}

int IKestTaskMgr_YWD::LivingEnemyCount() const
{
    int n = 0;
    for (const ke::Ref<KestEnemy_YWD>& e : kestEnemiList_YWD)
        if (e) ++n;
    return n;
}

int IKestTaskMgr_YWD::LivingGuardCount() const
{
    int n = 0;
    // A guard that died may still exist, so isDead is tested too: of three guards, one dead and
    // one destroyed, the count is 1.
    for (const ke::Ref<KestEnemyGuard_YWD>& g : kestEnemyGuardList_YWD)
        if (KestEnemyGuard_YWD* guard = g.Get(); guard && !guard->isDead) ++n;
    return n;
}

} // namespace kest
