// What the pickups share: moving towards a point and recognising the hero.
#pragma once

#include <string>

#include "engine/core/math.h"

namespace ke
{
class Collider2D;
}

namespace kest
{

/// `from` moved towards `to` by at most `maxStep` (landing on `to` when closer).
ke::Vec3 MoveTowards(ke::Vec3 from, ke::Vec3 to, float maxStep);
/// Whether `other` belongs to the hero (its object's name begins with "Player").
bool IsHeroCollider(const ke::Collider2D* other);
/// Plays a sound through the controller's audio manager (nothing without one).
void PlayPickupSound(const std::string& path);

} // namespace kest
