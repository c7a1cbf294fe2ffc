/*
 * Fills the process-wide component registry by running the registration functions of the other
 * modules and then adding GameLogic and ParsystemRes itself. The work runs under a once_flag, so
 * repeated or concurrent calls register nothing twice.
 */
#include <mutex>

#include "engine/assets/registry.h"
#include "game/game_logic.h"
#include "game/game_types.h"
#include "hero/hero_types.h"
#include "input/input_types.h"
#include "items/gold_item.h"
#include "tasks/kest_task_mgr.h"
#include "ui/screens/screen_types.h"
#include "ui/screens/ui_time_count.h"

namespace kest
{

void RegisterLevelTypes()
{
    static std::once_flag once;
    std::call_once(once,
                   []
                   {
                       RegisterGameTypes();
                       RegisterHeroTypes();
                       RegisterInputTypes();
                       RegisterTaskTypes();
                       RegisterItemTypes();
                       RegisterHudTypes();
                       RegisterScreenTypes();
                       ke::ComponentRegistry& r = ke::ComponentRegistry::Global();
                       r.Register<GameLogic>(kGameLogicName)
                           .Field("canTimeCount", &GameLogic::canTimeCount)
                           .Field("isFirstOpenThisTask", &GameLogic::isFirstOpenThisTask);
                       // No Field calls follow because the class adds no data member of its own;
                       // kLifetime is a compile-time constant.
                       r.Register<ParsystemRes>("ParsystemRes").Inherit<ZevBasic::Common::ResMonoBase>();
                   });
}

} // namespace kest
