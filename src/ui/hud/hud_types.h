// Registration of the in-level HUD's component types.
#pragma once

namespace kest
{

/// Registers UIHall and UITimeCount. Once per process.
void RegisterHudTypes();

} // namespace kest
