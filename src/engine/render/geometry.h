// Small 2D types of the render module: the logical screen and packed colours (rectangles and 2D affine
// maps come from core).
//
// Screen coordinates everywhere in the engine are logical pixels of the portrait screen: 1080 x 1920,
// origin at the bottom-left corner, y up, in every backend (the window letterboxes it).
#pragma once

#include <algorithm>
#include <cstdint>

#include "engine/core/affine2.h"
#include "engine/core/math.h"
#include "engine/core/rect.h"

namespace ke
{

/// Width and height of the logical screen in pixels.
constexpr float kLogicalWidth = 1080.0f;
constexpr float kLogicalHeight = 1920.0f;

// [SECTION] Rgba8: a colour as four bytes, laid out like SDL_Color
struct Rgba8
{
    uint8_t r = 255, g = 255, b = 255, a = 255;
    constexpr bool operator==(const Rgba8&) const = default;
};

inline uint8_t ToByte(float v)
{
    return uint8_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}
inline Rgba8 ToRgba8(const Color& c)
{
    return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
}
inline Color ToColor(Rgba8 c)
{
    return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f};
}
/// Byte-wise product (the tint of a vertex colour).
inline Rgba8 Multiply(Rgba8 x, Rgba8 y)
{
    return {uint8_t((x.r * y.r + 127) / 255), uint8_t((x.g * y.g + 127) / 255),
            uint8_t((x.b * y.b + 127) / 255), uint8_t((x.a * y.a + 127) / 255)};
}

} // namespace ke
