// BricksItem: a bumper. A body that hits it is sent back along the reflection of the way it came, turned
// by rotaAngle, with an extra `force`.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/physics/contacts.h"

namespace kest
{

class BricksItem : public ke::Component, public ke::CollisionHandler2D
{
public:
    /// Bounces left; lowered by preTimices at each bounce, never below 0 (nothing reads it).
    int maxTimices = 0;
    int preTimices = 0;
    /// Turns the contact normal, degrees counter-clockwise.
    float rotaAngle = 0;
    /// Speed added along the bounce, units/s (and the same as a force for one step).
    float force = 10;
    /// The last bounce.
    ke::Vec2 colliderPoint{};
    ke::Vec2 incomingVec{};
    ke::Vec2 colliderNormal{};
    ke::Vec2 reflectVec{};

    void OnCollisionEnter2D(const ke::Collision2D& collision) override;
};

} // namespace kest
