// Camera: an orthographic view of the world along +z, drawn into a part of the logical screen.
//
// The camera stands at its transform's position and looks along +z (so world objects sit at larger z
// than the camera; a screen point's z is the distance in front of it). `orthographicSize` is half the
// visible height in world units; the default shows 10 units across the portrait screen.
//
// Screen points are logical pixels (1080 x 1920, origin bottom-left, y up); viewport points are 0..1
// over the camera's own rectangle.
#pragma once

#include <cstdint>

#include "engine/core/component.h"
#include "engine/render/geometry.h"

namespace ke
{

/// Half the view height that shows 10 world units across the 1080 x 1920 screen.
constexpr float kDefaultOrthographicSize = 5.0f * kLogicalHeight / kLogicalWidth;

enum class CameraClear
{
    SolidColor, ///< fill its rectangle with backgroundColor first
    Nothing,    ///< draw over what earlier cameras drew (a UI camera)
};

struct Ray
{
    Vec3 origin;
    Vec3 direction; ///< unit length
    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

class Camera : public Component
{
public:
    float orthographicSize = kDefaultOrthographicSize;
    /// Cameras draw in ascending depth.
    float depth = 0;
    /// Layers it draws (bit per layer).
    uint32_t cullingMask = 0xFFFFFFFFu;
    CameraClear clearFlags = CameraClear::SolidColor;
    Color backgroundColor = Color::Hex(0x2B3A67);
    /// Part of the screen it draws into, normalised (0..1).
    Rect viewport{0, 0, 1, 1};
    /// Marks the main camera (the world camera); see Camera::main().
    bool isMain = false;

    /// The main camera of the current game: the enabled camera marked isMain with the lowest depth, else
    /// the enabled camera with the lowest depth; null when there is none.
    static Camera* main();

    /// Its rectangle on the logical screen, in pixels.
    Rect pixelRect() const;
    float aspect() const;
    /// World units per screen pixel.
    float worldUnitsPerPixel() const;
    bool DrawsLayer(int layer) const { return (cullingMask >> (layer & 31)) & 1u; }

    // [SECTION] Conversions (use the camera's pose as it is now)
    /// World point to screen pixels; z = distance in front of the camera.
    Vec3 WorldToScreenPoint(Vec3 world) const;
    /// Screen pixels (z = distance in front of the camera) to a world point.
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    Vec3 WorldToViewportPoint(Vec3 world) const;
    Vec3 ViewportToWorldPoint(Vec3 viewport) const;
    Vec2 ScreenToViewportPoint(Vec2 screen) const;
    Vec2 ViewportToScreenPoint(Vec2 viewport) const;
    /// The ray from the camera plane through a screen point, along the view direction.
    Ray ScreenPointToRay(Vec2 screen) const;
    /// World xy to screen pixels (what renderers are drawn through).
    Affine2 WorldToScreenMatrix() const;
    /// The world rectangle it sees (for culling), at any depth.
    Rect WorldViewRect() const;

    void OnEnable() override;
    void OnDisable() override;
};

} // namespace ke
