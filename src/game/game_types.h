// Registration of the game flow's component types.
#pragma once

namespace kest
{

/// Registers GameMain and GetVersionText. Once per process (std::call_once), before game instances
/// start.
void RegisterGameTypes();

} // namespace kest
