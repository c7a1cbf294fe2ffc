#include "level/level_types.h"

#include <mutex>

#include "engine/assets/registry.h"
#include "level/game_logic.h"
#include "level/game_logic_fb.h"
#include "level/parsystem_res.h"

namespace kest
{

void RegisterLevelTypes()
{
    static std::once_flag once;
    std::call_once(once,
                   []
                   {
                       ke::ComponentRegistry& r = ke::ComponentRegistry::Global();
                       r.Register<GameLogic>(kGameLogicName)
                           .Field("canTimeCount", &GameLogic::canTimeCount)
                           .Field("isFirstOpenThisTask", &GameLogic::isFirstOpenThisTask);
                       r.Register<GameLogic_FB>(kGameLogicName_FB);
                       r.Register<ParsystemRes>("ParsystemRes").Inherit<ZevBasic::Common::ResMonoBase>();
                   });
}

} // namespace kest
