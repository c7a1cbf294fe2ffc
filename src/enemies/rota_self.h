// RotaSelf: spins its object at a constant angular speed (darts and other spinning objects).
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace kest
{

class RotaSelf : public ke::Component
{
public:
    ke::Vec3 direction{0, 0, 1}; ///< rotation axis, scaled per axis
    float speed = 360;           ///< degrees per second

    /// Turns the object by direction x frame time x speed (Euler degrees, local axes).
    void Update() override;
};

} // namespace kest
