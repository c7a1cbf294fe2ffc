// The enemies' life state and the ways a hazard kills one (shared by every mode's enemies and the
// hazards).
#pragma once

#include <cstdint>

namespace kest
{

/// An enemy's life state.
enum class EnemyStatus : uint8_t
{
    None = 0,      ///< alive, idle or patrolling; the only state the hero can strike
    Attacking = 1, ///< the hero's attack has reached it
    Attacked = 2,  ///< declared; nothing enters it
    Dead = 3,      ///< dead; every further OnDead is ignored
};

/// How an enemy died; a hazard kill throws the ragdoll with the force of its kind.
enum class DieType : uint8_t
{
    None = 0,      ///< the hero's attack (no ragdoll; the corpse sprite shatters)
    boom = 1,      ///< a TNT blast: direction x 8000
    arrow = 2,     ///< direction x 1500
    gravity = 3,   ///< a falling gravity box or an arrow: direction x 2000
    ropeitem = 4,  ///< a cut rope: straight down x 100
    fall = 5,      ///< straight down x 100
    Spikeweed = 6, ///< a spike trap: (direction + (0.1, 0.1)) x 5000, then pinned by a hinge
};

} // namespace kest
