// Registration of the level's component types.
#pragma once

namespace kest
{

/// Registers GameLogic (as "GameLogic"), ParsystemRes and the level objects: the contact relay, the
/// hazards (TNT, bows and arrows, gravity boxes, ropes, spikes), the bumper, platforms and switches,
/// and the scene props (CMOver, Camera3DBG, PlayerCamera). Once per process.
void RegisterLevelTypes();
/// Registers the scene props alone (the game's scene holds a CMOver on "OverCam"), for the controller's
/// own tests, which load the scene with stand-ins for the level logic. Once per process.
void RegisterScenePropTypes();

} // namespace kest
