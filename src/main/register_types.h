// The composition root: every subsystem's component and hook types, registered in the layers' order.
#pragma once

namespace kest
{

/// Registers the engine's types, then each game subsystem's (framework, UI manager, interfaces, analytics,
/// items, enemies, hero, tasks, input, level, HUD, screens, game flow). Once per process, before game
/// instances start; safe to call again.
void RegisterAllTypes();

} // namespace kest
