// Small helpers shared inside the physics module.
#pragma once

#include <cmath>

#include "engine/core/transform.h"

namespace ke
{

/// A transform's pose in the xy plane.
struct Pose2
{
    Vec2 position;
    float angle = 0; ///< radians, counter-clockwise
    bool valid = true;
};

inline Pose2 PoseOf(const Transform* t)
{
    Vec3 p = t->position();
    Vec3 x = t->rotation() * Vec3{1, 0, 0};
    Pose2 pose{p.xy(), std::atan2(x.y, x.x)};
    pose.valid = std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(pose.angle);
    return pose;
}

/// The angle equal to `a` (mod 2π) nearest to `reference`, so a body's accumulated angle (and the
/// joint limits measured from it) does not jump by whole turns.
inline float Unwrap(float a, float reference)
{
    constexpr float kTwoPi = 2 * kPi;
    return a + kTwoPi * std::round((reference - a) / kTwoPi);
}

} // namespace ke
