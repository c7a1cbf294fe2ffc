/*
 * Runs the subsystems' registration functions in a fixed sequence, the engine's first and the game
 * flow's last, and keeps no state of its own. main calls it before it builds the app, so the types
 * are in place by the time StartGame loads the scene.
 */
#include "main/register_types.h"

#include "ad/ad_classes.h"
#include "analytics/analytics_types.h"
#include "enemies/enemy_types.h"
#include "engine/app/app.h"
#include "framework/framework_types.h"
#include "game/game_types.h"
#include "hero/hero_types.h"
#include "input/input_types.h"
#include "interfaces/interface_types.h"
#include "items/gold_item.h"
#include "level/level_types.h"
#include "tasks/kest_task_mgr.h"
#include "ui/hud/hud_types.h"
#include "ui/screens/screen_types.h"
#include "ui/ui_mgr.h"

namespace kest
{

void RegisterAllTypes()
{
    ke::RegisterEngineTypes();
    ZevBasic::RegisterFrameworkTypes();
    ZevBasic::UI::RegisterUiManagerTypes();
    RegisterInterfaceTypes();
    ZevBasic::AD::RegisterADTypes();
    RegisterAnalyticsTypes();
    RegisterItemTypes();
    RegisterEnemyTypes();
    RegisterHeroTypes();
    RegisterTaskTypes();
    RegisterInputTypes();
    RegisterLevelTypes();
    RegisterHudTypes();
    RegisterScreenTypes();
    RegisterGameTypes();
}

} // namespace kest
