/*
 * Puts the controller and the version label into the global component registry under string names,
 * together with the members that can be filled by name.
 */
#include "game/game_types.h"

#include <mutex>

#include "engine/assets/registry.h"
#include "engine/core/game_object.h"
#include "engine/ui/text.h"
#include "game/game_main.h"
#include "game/get_version_text.h"

namespace kest
{

void RegisterGameTypes()
{
    static std::once_flag once;
    std::call_once(once,
                   []
                   {
                       ke::ComponentRegistry& r = ke::ComponentRegistry::Global();
                       // The name "tables" fills tablePaths; Awake then loads the tables
                       // themselves from those paths.
                       r.Register<GameMain>("GameMain")
                           .Field("tables", &GameMain::tablePaths)
                           .Field("sceneReflection", &GameMain::sceneReflection)
                           .Field("noAD", &GameMain::noAD);
                       r.Register<GetVersionText>("GetVersionText").Field("text", &GetVersionText::text);
                   });
}

} // namespace kest
