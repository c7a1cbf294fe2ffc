// Small value types shared by text alignment and layout groups.
#pragma once

#include <utility>

#include "engine/assets/fields.h"

namespace ke
{

/// Where content sits in a box: rows upper/middle/lower, columns left/center/right.
enum class TextAnchor
{
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

/// 0 left, 0.5 centre, 1 right.
inline float AnchorX(TextAnchor a)
{
    return float(int(a) % 3) * 0.5f;
}
/// 0 upper, 0.5 middle, 1 lower (distance down from the top, as a fraction).
inline float AnchorDown(TextAnchor a)
{
    return float(int(a) / 3) * 0.5f;
}

template <>
struct EnumNames<TextAnchor>
{
    static constexpr std::pair<TextAnchor, const char*> names[] = {
        {TextAnchor::UpperLeft, "UpperLeft"},       {TextAnchor::UpperCenter, "UpperCenter"},
        {TextAnchor::UpperRight, "UpperRight"},     {TextAnchor::MiddleLeft, "MiddleLeft"},
        {TextAnchor::MiddleCenter, "MiddleCenter"}, {TextAnchor::MiddleRight, "MiddleRight"},
        {TextAnchor::LowerLeft, "LowerLeft"},       {TextAnchor::LowerCenter, "LowerCenter"},
        {TextAnchor::LowerRight, "LowerRight"}};
};

/// Inner margins of a box, in local units.
struct RectOffset
{
    float left = 0, right = 0, top = 0, bottom = 0;
    float horizontal() const { return left + right; }
    float vertical() const { return top + bottom; }
    static void Fields(StructFields<RectOffset>& f)
    {
        f.Add("left", &RectOffset::left)
            .Add("right", &RectOffset::right)
            .Add("top", &RectOffset::top)
            .Add("bottom", &RectOffset::bottom);
    }
};

} // namespace ke
