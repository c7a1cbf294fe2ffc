/*
 * Fills the process-wide component registry, tying type and field names to classes and members.
 * The physics, framework, UI and enemy types go in first, then the controller's own.
 */
#include "game/game_types.h"

#include <mutex>

#include "engine/assets/registry.h"
#include "engine/physics/physics_types.h"
#include "engine/ui/text.h"
#include "enemies/enemy_types.h"
#include "framework/framework_types.h"
#include "game/game_main.h"
#include "game/get_version_text.h"
#include "game/scene_reflection.h"
#include "ui/ui_mgr.h"

namespace kest
{

void RegisterGameTypes()
{
    // A second thread calling at the same time waits here until the first has finished, so it
    // cannot go on with a half-filled registry.
    static std::once_flag once;
    std::call_once(once,
                   []
                   {
                       ke::RegisterPhysicsTypes();
                       ZevBasic::RegisterFrameworkTypes();
                       ZevBasic::UI::RegisterUiManagerTypes();
                       RegisterEnemyTypes();
                       ke::ComponentRegistry& r = ke::ComponentRegistry::Global();
                       r.Register<SceneReflection>("SceneReflection")
                           .Field("reflectObject", &SceneReflection::reflectObject);
                       // The field named "tables" sets tablePaths, the asset locations; the
                       // GameTables member of that name is loaded from them in Awake.
                       r.Register<GameMain>("GameMain")
                           .Field("tables", &GameMain::tablePaths)
                           .Field("sceneReflection", &GameMain::sceneReflection)
                           .Field("noAD", &GameMain::noAD);
                       r.Register<GetVersionText>("GetVersionText").Field("text", &GetVersionText::text);
                   });
}

} // namespace kest
