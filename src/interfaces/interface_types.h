// Registration of the component types declared with the interfaces.
#pragma once

namespace kest
{

/// Registers SceneReflection. Once per process.
void RegisterInterfaceTypes();

} // namespace kest
