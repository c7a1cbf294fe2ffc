// Registration of the anim module's component types and built-in property tracks.
#pragma once

namespace ke
{

/// Registers "Animator" with the component registry and the transform track properties "position"
/// (local, vector), "rotation" (local z in degrees, float), "euler" (local, vector of degrees) and
/// "scale" (local, vector). Idempotent and thread-safe; call it before any game instance runs.
void RegisterAnimTypes();

} // namespace ke
