/*
 * Turns a camera's pose, size and viewport into mappings between world, logical screen and
 * viewport coordinates. The pixel rectangle is the base: the world-to-screen matrix is built from
 * it, and the point conversions, the ray and the visible world rectangle go through that matrix or
 * its inverse. Nothing is cached, so a change to the transform or the viewport shows in the next
 * call. Enabling registers the camera with the render system and disabling takes it out again.
 */
#include "engine/render/camera.h"

#include "engine/core/game.h"
#include "engine/render/render_system.h"

namespace ke
{

namespace
{

/// The camera's turn about the view axis, as a unit vector (its right axis projected on xy).
Vec2 RightAxis(const Transform* t)
{
    Vec2 r = t->right().xy();
    float l = r.Length();
    // A right axis pointing almost straight along z has no usable xy direction; the unit x axis
    // then stands for no turn and avoids dividing by nearly zero.
    return l > 1e-6f ? r / l : Vec2{1, 0};
}

} // namespace

Camera* Camera::main()
{
    RenderSystem* rs = RenderSystem::Current();
    return rs ? rs->mainCamera() : nullptr;
}

Rect Camera::pixelRect() const
{
    return {viewport.x * kLogicalWidth, viewport.y * kLogicalHeight, viewport.w * kLogicalWidth,
            viewport.h * kLogicalHeight};
}

float Camera::aspect() const
{
    Rect r = pixelRect();
    return r.h > 0 ? r.w / r.h : 1.0f;
}

float Camera::worldUnitsPerPixel() const
{
    Rect r = pixelRect();
    return r.h > 0 ? 2 * orthographicSize / r.h : 0.0f;
}

Affine2 Camera::WorldToScreenMatrix() const
{
    Rect r = pixelRect();
    // Pixels per world unit. With the default size of about 8.89 and the full 1920 pixel height
    // this is 1920 / 17.78 = 108. A size near zero gives 0, which collapses the world onto the
    // rectangle's centre.
    float s = orthographicSize > 1e-6f ? r.h / (2 * orthographicSize) : 0.0f;
    Vec2 ax = RightAxis(transform());
    Vec3 p = transform()->position();
    // Rotate by the inverse of the camera's turn, scale to pixels, move to the rectangle's centre.
    Affine2 rot{ax.x, -ax.y, ax.y, ax.x, 0, 0};
    return Affine2::Translate(r.center()) * Affine2::Scale({s, s}) * rot * Affine2::Translate({-p.x, -p.y});
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const
{
    Vec2 s = WorldToScreenMatrix().Apply(world.xy());
    return {s.x, s.y, world.z - transform()->position().z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const
{
    Vec2 w = WorldToScreenMatrix().Inverse().Apply(screen.xy());
    return {w.x, w.y, transform()->position().z + screen.z};
}

Vec2 Camera::ScreenToViewportPoint(Vec2 screen) const
{
    Rect r = pixelRect();
    // A rectangle without width or height yields 0 on that axis instead of a division by zero.
    return {r.w > 0 ? (screen.x - r.x) / r.w : 0, r.h > 0 ? (screen.y - r.y) / r.h : 0};
}

Vec2 Camera::ViewportToScreenPoint(Vec2 v) const
{
    Rect r = pixelRect();
    return {r.x + v.x * r.w, r.y + v.y * r.h};
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const
{
    Vec3 s = WorldToScreenPoint(world);
    Vec2 v = ScreenToViewportPoint(s.xy());
    return {v.x, v.y, s.z};
}

Vec3 Camera::ViewportToWorldPoint(Vec3 v) const
{
    Vec2 s = ViewportToScreenPoint(v.xy());
    return ScreenToWorldPoint({s.x, s.y, v.z});
}

Ray Camera::ScreenPointToRay(Vec2 screen) const
{
    Ray r;
    r.origin = ScreenToWorldPoint({screen.x, screen.y, 0});
    r.direction = {0, 0, 1};
    return r;
}

Rect Camera::WorldViewRect() const
{
    return WorldToScreenMatrix().Inverse().ApplyRect(pixelRect());
}

void Camera::OnEnable()
{
    if (RenderSystem* rs = RenderSystem::Current()) rs->Register(this);
}

void Camera::OnDisable()
{
    if (Game* g = Game::Current())
        if (auto* rs = g->FindService<RenderSystem>()) rs->Unregister(this);
}

} // namespace ke
