// Display: where the logical 1080 x 1920 screen lands in the window, for input mapping. A Game service
// kept up to date by the window backend; without a window it is the identity (1 window pixel = 1
// logical pixel, no bars).
#pragma once

#include "engine/render/geometry.h"

namespace ke
{

/// The letterbox: the logical screen scaled uniformly into a window and centred, bars on two sides.
struct Letterbox
{
    float windowWidth = kLogicalWidth; ///< window size in window points (what mouse events report)
    float windowHeight = kLogicalHeight;
    float scale = 1; ///< window points per logical pixel
    Vec2 offset{};   ///< top-left of the logical screen inside the window, points

    /// Fits the logical screen into a window of `w` x `h` points.
    static Letterbox Fit(float w, float h);
    /// Window point (origin top-left, y down) to logical pixel (origin bottom-left, y up). Points on the
    /// bars map outside 0..1080 / 0..1920.
    Vec2 WindowToLogical(Vec2 window) const
    {
        return {(window.x - offset.x) / scale, kLogicalHeight - (window.y - offset.y) / scale};
    }
    Vec2 LogicalToWindow(Vec2 logical) const
    {
        return {offset.x + logical.x * scale, offset.y + (kLogicalHeight - logical.y) * scale};
    }
    /// True when a logical point lies on the screen (not on a bar).
    static bool OnScreen(Vec2 logical)
    {
        return logical.x >= 0 && logical.y >= 0 && logical.x <= kLogicalWidth && logical.y <= kLogicalHeight;
    }
};

class Display
{
public:
    /// The current letterbox (in window points).
    const Letterbox& letterbox() const { return letterbox_; }
    void SetLetterbox(const Letterbox& l) { letterbox_ = l; }
    /// Drawable pixels per window point (2 on a high-DPI screen).
    float pixelDensity() const { return density_; }
    void SetPixelDensity(float d) { density_ = d; }
    bool hasWindow() const { return hasWindow_; }
    void SetHasWindow(bool on) { hasWindow_ = on; }

private:
    Letterbox letterbox_;
    float density_ = 1;
    bool hasWindow_ = false;
};

} // namespace ke
