/*
 * Reaches the main-mode task manager through the controller's logic object, giving null when a
 * link is missing.
 */
#include "enemies/i_kest_task_mgr.h"

#include "engine/core/game_object.h"
#include "interfaces/i_game_main.h"

namespace kest
{

IKestTaskMgr* IKestTaskMgr::Of(const IGameMain& gm)
{
    IGameLogic* logic = gm.GameLogic.Get();
    ke::GameObject* root = logic ? logic->TaskMgrObject() : nullptr;
    return root ? root->GetComponent<IKestTaskMgr>() : nullptr;
}

} // namespace kest
