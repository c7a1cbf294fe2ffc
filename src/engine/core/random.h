// Random: one seeded generator per game instance (xoshiro128**), so every run with a seed repeats.
#pragma once

#include <cstdint>

#include "engine/core/math.h"

namespace ke
{

class Random
{
public:
    explicit Random(uint64_t seed = 1) { Seed(seed); }
    void Seed(uint64_t seed);

    uint32_t NextU32();
    /// Uniform in [0, 1).
    float Value() { return float(NextU32() >> 8) * (1.0f / 16777216.0f); }
    /// Uniform float in [min, max].
    float Range(float min, float max) { return min + (max - min) * (float(NextU32() >> 8) / 16777215.0f); }
    /// Uniform int in [min, max); min when max <= min.
    int Range(int min, int max);
    /// A point inside the unit circle.
    Vec2 InsideUnitCircle();

private:
    uint32_t s_[4];
};

} // namespace ke
