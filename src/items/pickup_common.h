// What the pickups share: moving towards a point and recognising the hero.
#pragma once

#include <string>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace ke
{
class CircleCollider2D;
class Collider2D;
class GameObject;
class Transform;
} // namespace ke

namespace kest
{

class IGameMain;

/// `from` moved towards `to` by at most `maxStep` (landing on `to` when closer).
ke::Vec3 MoveTowards(ke::Vec3 from, ke::Vec3 to, float maxStep);
/// Whether `other` belongs to the hero (its object's name begins with "Player").
bool IsHeroCollider(const ke::Collider2D* other);
/// A pickup's flight: `self` rises `riseStep` units a frame until `timer` (seconds, kept by the pickup)
/// passes `riseSeconds`, then `collider` is enabled and `self` flies to `hero` at `speed` units per
/// second until it is on her (her pickup contact removes it) or she is gone.
ke::Routine RiseThenHome(ke::Transform* self, ke::Ref<ke::GameObject> hero,
                         ke::Ref<ke::CircleCollider2D> collider, float& timer, float riseSeconds,
                         float riseStep, float speed);
/// Plays a sound through `gm`'s audio manager (nothing without one).
void PlayPickupSound(IGameMain& gm, const std::string& path);
/// The hero of `gm`'s live main-mode level, or null.
ke::GameObject* CurrentHeroObject(const IGameMain& gm);

} // namespace kest
