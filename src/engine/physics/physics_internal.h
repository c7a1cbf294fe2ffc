// Small helpers shared inside the physics module.
#pragma once

#include <cmath>
#include <string>

#include "engine/core/transform.h"

namespace ke
{

class Component;

/// The largest coordinate, size or speed (units/s, degrees/s) handed to Box2D: far beyond any level,
/// and well inside what its float arithmetic solves (a shape 10^4 units from its body already loses its
/// inertia to rounding).
constexpr float kPhysicsLimit = 1e5f;

/// Checks a value game code hands to Box2D through `owner`: false for a value that is not a number (to
/// be refused), and one beyond ±kPhysicsLimit is clamped to it. Either is logged the first time only
/// (`reported`), naming the object and `what`.
bool CheckPhysicsValue(const Component& owner, const char* what, float& v, bool& reported);
bool CheckPhysicsValue(const Component& owner, const char* what, Vec2& v, bool& reported);
/// The registered name of the component's type ("BoxCollider2D"), for messages.
std::string TypeName(const Component& c);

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
