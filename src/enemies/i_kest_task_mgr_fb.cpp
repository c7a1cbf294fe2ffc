/*
 * Finds the dart-mode task manager through the controller's logic object, and counts the enemy
 * references that still point to something, which may be fewer than the list holds.
 */
#include "enemies/i_kest_task_mgr_fb.h"

#include "enemies/kest_enemy_fb.h"
#include "engine/core/game_object.h"
#include "interfaces/i_game_main.h"

namespace kest
{

IKestTaskMgr_FB* IKestTaskMgr_FB::Of(const IGameMain& gm)
{
    IGameLogic_FB* logic = gm.GameLogic_FB.Get();
    ke::GameObject* root = logic ? logic->TaskMgrObject() : nullptr;
    return root ? root->GetComponent<IKestTaskMgr_FB>() : nullptr;
}

int IKestTaskMgr_FB::LivingEnemyCount() const
{
    int n = 0;
    for (const ke::Ref<KestEnemy_FB>& e : kestEnemiList_FB)
        if (e) ++n;
    return n;
}

} // namespace kest
