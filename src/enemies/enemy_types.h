// Registers the enemies' component and state-hook types for templates and controllers.
#pragma once

namespace kest
{

/// Once per process (std::call_once), before instances start: KestEnemy, KestFeiBiao, RotaSelf,
/// RoleShaderAnim and the FBCreate state hook.
void RegisterEnemyTypes();

} // namespace kest
