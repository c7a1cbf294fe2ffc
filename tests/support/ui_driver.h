// UiDriver: drives a harness game's UI the way a player does — clicks by object name through the real
// hit test, drags, raw pointer and key feeds — and reads it back: texts, active flags, the frame's draw
// list, pictures and pixels.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/input/input.h"
#include "engine/render/draw_list.h"
#include "engine/render/sdl_offscreen.h"
#include "support/harness.h"

namespace kt
{

class UiDriver
{
public:
    /// Registers the UI types and makes the harness's UI and input.
    explicit UiDriver(Harness& h);

    ke::Input& input();

    // [SECTION] Acting (each runs the frames it needs)
    /// Press and release (two frames) at the centre of the active object `name`; the hit test must reach
    /// it there. Adds a test failure naming the reason and returns false when it cannot.
    bool Click(std::string_view name);
    bool ClickPath(std::string_view path);
    /// Press at `from`, move in even steps to `to` over `seconds` of frames, release at `to`.
    void Drag(ke::Vec2 from, ke::Vec2 to, double seconds);
    /// One raw pointer change, applied in the next frame (no frame is run).
    void Press(ke::Vec2 p) { input().FeedPointerDown(p); }
    void Move(ke::Vec2 p) { input().FeedPointerMove(p); }
    void Release(ke::Vec2 p) { input().FeedPointerUp(p); }
    /// Press and release a key (two frames).
    void Key(ke::Key k);

    // [SECTION] Reading
    /// The string of the Text on the active object `name` (a test failure and "" when there is none).
    std::string Text(std::string_view name);
    /// Whether an object of that name (or path, with a '/') is active in the hierarchy.
    bool IsActive(std::string_view nameOrPath);
    /// The screen point a click on `name` would press (a test failure and (-1, -1) when none).
    ke::Vec2 ClickPointOf(std::string_view name);

    // [SECTION] Pictures
    /// Builds the frame of the scene as it is now, with draw records.
    const ke::DrawList& Frame();
    /// The draw record of the object at `path` (the path its transform reports), or null.
    const ke::DrawRecord* Record(std::string_view path);
    /// Draws the frame into an offscreen picture of `width` x `height` pixels and keeps it for probes.
    ke::SdlOffscreenTarget& Render(int width = 540, int height = 960);
    /// The colour of the last rendered picture at a logical point.
    ke::Rgba8 PixelAt(ke::Vec2 logical);
    /// Writes a PNG of the scene as it is now; a test failure when it cannot.
    bool Screenshot(const std::string& path, int width = 540, int height = 960);

private:
    Harness& h_;
    std::unique_ptr<ke::SdlOffscreenTarget> target_;
};

} // namespace kt
