// Easing curves: eased progress for a time fraction in [0, 1].
#pragma once

#include <cstdint>

namespace ke::tween
{

enum class Ease : uint8_t
{
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InExpo,
    OutExpo,
    InOutExpo,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

constexpr float kDefaultOvershoot = 1.70158f;

/// Eased progress at `t` (clamped to [0, 1]); exactly 0 at 0 and 1 at 1. `overshoot` shapes the Back
/// curves (how far they swing past the ends) and is the amplitude of the Elastic ones (at least 1).
float Evaluate(Ease ease, float t, float overshoot = kDefaultOvershoot);

/// The curve's name ("OutQuad"), for messages.
const char* EaseName(Ease ease);

} // namespace ke::tween
