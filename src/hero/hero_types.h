// Registers the hero's components and animation-state hooks for templates and controllers.
#pragma once

namespace kest
{

/// KestPlayer, KestPlayerKey, KestSkin and the hooks KestKnife, KestAttackBehaviour (once per process).
void RegisterHeroTypes();

} // namespace kest
