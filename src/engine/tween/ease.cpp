/*
 * Turns a time fraction into eased progress, one closed formula per curve and no state between
 * calls. Evaluate pins both ends before it picks a curve. Bounce and elastic have only their out
 * form written as a helper; the in and in-out forms are that helper mirrored and halved.
 */
#include "engine/tween/ease.h"

#include <cmath>

#include "engine/core/math.h"

namespace ke::tween
{

static float OutBounce(float t)
{
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d)
    {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d)
    {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

static float OutElastic(float t, float amplitude)
{
    // Period 0.3 of the time; a larger amplitude swings further past the end.
    constexpr float p = 0.3f;
    // Below 1, 1 / a would exceed 1 and asin would return NaN.
    float a = std::max(1.0f, amplitude);
    // The phase shift makes the sine -1 / a at t = 0, so the curve starts at a * (-1 / a) + 1 = 0.
    float s = p / (2 * kPi) * std::asin(1 / a);
    return a * std::pow(2.0f, -10 * t) * std::sin((t - s) * (2 * kPi) / p) + 1;
}

float Evaluate(Ease ease, float t, float o)
{
    // Some formulas miss their ends: InExpo at 0 would give 2^-10, not 0.
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    switch (ease)
    {
    case Ease::Linear:
        return t;
    case Ease::InSine:
        return 1 - std::cos(t * kPi / 2);
    case Ease::OutSine:
        return std::sin(t * kPi / 2);
    case Ease::InOutSine:
        return -(std::cos(kPi * t) - 1) / 2;
    case Ease::InQuad:
        return t * t;
    case Ease::OutQuad:
        return 1 - (1 - t) * (1 - t);
    case Ease::InOutQuad:
        return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.0f) / 2;
    case Ease::InCubic:
        return t * t * t;
    case Ease::OutCubic:
        return 1 - std::pow(1 - t, 3.0f);
    case Ease::InOutCubic:
        return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.0f) / 2;
    case Ease::InQuart:
        return t * t * t * t;
    case Ease::OutQuart:
        return 1 - std::pow(1 - t, 4.0f);
    case Ease::InOutQuart:
        return t < 0.5f ? 8 * t * t * t * t : 1 - std::pow(-2 * t + 2, 4.0f) / 2;
    case Ease::InExpo:
        return std::pow(2.0f, 10 * t - 10);
    case Ease::OutExpo:
        return 1 - std::pow(2.0f, -10 * t);
    case Ease::InOutExpo:
        return t < 0.5f ? std::pow(2.0f, 20 * t - 10) / 2 : (2 - std::pow(2.0f, -20 * t + 10)) / 2;
    case Ease::InBack:
        // Goes below 0 first: with o = 1.70158, t = 0.5 gives about -0.088.
        return (o + 1) * t * t * t - o * t * t;
    case Ease::OutBack:
    {
        float u = t - 1;
        return 1 + (o + 1) * u * u * u + o * u * u;
    }
    case Ease::InOutBack:
    {
        float s = o * 1.525f;
        return t < 0.5f ? (std::pow(2 * t, 2.0f) * ((s + 1) * 2 * t - s)) / 2
                        : (std::pow(2 * t - 2, 2.0f) * ((s + 1) * (t * 2 - 2) + s) + 2) / 2;
    }
    case Ease::InElastic:
        return 1 - OutElastic(1 - t, o);
    case Ease::OutElastic:
        return OutElastic(t, o);
    case Ease::InOutElastic:
        // Each half runs the helper at double speed: t = 0.25 samples it at 0.5.
        return t < 0.5f ? (1 - OutElastic(1 - 2 * t, o)) / 2 : (1 + OutElastic(2 * t - 1, o)) / 2;
    case Ease::InBounce:
        return 1 - OutBounce(1 - t);
    case Ease::OutBounce:
        return OutBounce(t);
    case Ease::InOutBounce:
        return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
    }
    // Reached only by a value outside the enumerators.
    return t;
}

const char* EaseName(Ease ease)
{
    // Indexed by enum value, so the order must match Ease.
    static const char* const names[] = {
        "Linear",       "InSine",    "OutSine",    "InOutSine",  "InQuad",    "OutQuad",    "InOutQuad",
        "InCubic",      "OutCubic",  "InOutCubic", "InQuart",    "OutQuart",  "InOutQuart", "InExpo",
        "OutExpo",      "InOutExpo", "InBack",     "OutBack",    "InOutBack", "InElastic",  "OutElastic",
        "InOutElastic", "InBounce",  "OutBounce",  "InOutBounce"};
    size_t i = size_t(ease);
    return i < sizeof(names) / sizeof(names[0]) ? names[i] : "?";
}

} // namespace ke::tween
