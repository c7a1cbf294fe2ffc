// Registration of the level's component types.
#pragma once

namespace kest
{

/// Registers GameLogic (as "GameLogic") and ParsystemRes. Once per process.
void RegisterLevelTypes();

} // namespace kest
