// Registration of the game controller's component types.
#pragma once

namespace kest
{

/// Registers GameMain, SceneReflection and GetVersionText with every type the game's scene uses (the
/// engine's, the framework's and the UI manager's). Once per process (std::call_once), before game
/// instances start.
void RegisterGameTypes();

} // namespace kest
