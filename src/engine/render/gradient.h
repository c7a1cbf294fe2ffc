// Gradient (colour over 0..1) and FloatRange (a value picked between two bounds), for trails and
// particles.
//
// JSON: a gradient is ["#FFFFFF", "#FFFFFF00"] (evenly spaced) or [{"t": 0, "color": "#FFF"}, ...];
// a range is 2.5 or [1, 3].
#pragma once

#include <vector>

#include "engine/assets/fields.h"
#include "engine/core/random.h"

namespace ke
{

struct GradientKey
{
    float t = 0;
    Color color;
};

class Gradient
{
public:
    Gradient() = default;
    /// A two-key gradient from `a` (t = 0) to `b` (t = 1).
    Gradient(Color a, Color b) : keys_{{0, a}, {1, b}} {}
    explicit Gradient(std::vector<GradientKey> keys);

    /// The colour at `t` (clamped to 0..1); white when there are no keys.
    Color Evaluate(float t) const;
    const std::vector<GradientKey>& keys() const { return keys_; }

private:
    std::vector<GradientKey> keys_; // sorted by t
};

/// A value between `min` and `max`.
struct FloatRange
{
    float min = 0, max = 0;
    constexpr FloatRange() = default;
    constexpr FloatRange(float v) : min(v), max(v) {}
    constexpr FloatRange(float lo, float hi) : min(lo), max(hi) {}
    float Pick(Random& r) const { return min == max ? min : r.Range(min, max); }
};

template <>
struct FieldTraits<Gradient>
{
    static bool Parse(const Json& j, Gradient& v, ParseContext& c);
};

template <>
struct FieldTraits<FloatRange>
{
    static bool Parse(const Json& j, FloatRange& v, ParseContext& c);
};

} // namespace ke
