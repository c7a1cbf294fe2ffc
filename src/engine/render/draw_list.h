// DrawList: what one frame draws, in logical screen pixels (1080 x 1920, origin bottom-left, y up), in
// submission order. World renderers and the UI both append to it; a backend rasterises it afterwards.
//
// Index of this file:
//   [SECTION] Vertex, command and record types
//   [SECTION] DrawList (clip rectangles, triangles, shapes, sprites, image fills, text, dump records)
//
// For the UI module (see also render_system.h: CanvasPassDef, CanvasDrawContext):
//   - every call appends on top of what is already there; call in the order elements should stack;
//   - PushClipRect/PopClipRect clip everything appended in between (masks, scroll views); nested clips
//     intersect;
//   - AddSpriteInRect draws a vector sprite stretched (or aspect-fitted) into a rectangle, optionally
//     filled partly (horizontal, vertical, radial 90/180/360 with amount, origin and direction);
//   - AddText draws one run of one style at a top-left corner; rich text is several runs side by side
//     (measure each with TextService::Measure and advance x);
//   - an optional Affine2 maps the element's own coordinates to screen pixels (rotated or scaled
//     widgets); it is applied after the rectangle is laid out;
//   - when recording() is true (a --dump-draw run), add one DrawRecord per widget drawn.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/geometry.h"
#include "engine/render/text.h"
#include "engine/render/texture.h"

namespace ke
{

class Sprite;

// [SECTION] Vertex, command and record types

/// Laid out like SDL_Vertex (position, colour, texture coordinate).
struct DrawVertex
{
    Vec2 pos;
    Rgba8 color;
    Vec2 uv;
};

enum class BlendMode
{
    Normal,   ///< alpha blending
    Additive, ///< source x alpha added onto the target
};

/// A run of triangles sharing texture, blend and clip, or one text run.
struct DrawCmd
{
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
    const Texture* texture = nullptr; ///< null: plain colours
    BlendMode blend = BlendMode::Normal;
    int clip = -1; ///< index into clipRects(), -1: none
    int text = -1; ///< index into texts() for a text command (no triangles)
    bool solidRect =
        false; ///< exactly one opaque axis-aligned rectangle (2 triangles): may be filled directly
};

/// One text run to rasterise: style, string and where its box lands.
struct TextRun
{
    TextStyle style;
    std::string text;
    Vec2 topLeft;      ///< top-left corner of the line box, element coordinates
    Vec2 size;         ///< the box (TextService::Measure)
    Affine2 transform; ///< element coordinates to screen pixels
};

/// How a sprite covers its rectangle (the image fill of the UI).
enum class FillMethod
{
    None,       ///< whole sprite
    Horizontal, ///< origin 0 left, 1 right
    Vertical,   ///< origin 0 bottom, 1 top
    Radial90,   ///< around a corner: origin 0 bottom-left, 1 top-left, 2 top-right, 3 bottom-right
    Radial180,  ///< around an edge centre: origin 0 bottom, 1 left, 2 top, 3 right
    Radial360,  ///< around the centre, starting at origin 0 bottom, 1 right, 2 top, 3 left
};

struct ImageFill
{
    FillMethod method = FillMethod::None;
    float amount = 1;      ///< 0..1 of the sprite shown
    int origin = 0;        ///< see FillMethod
    bool clockwise = true; ///< direction of radial fills
};

/// One line of --dump-draw: what was drawn, where, with what.
struct DrawRecord
{
    std::string kind; ///< "sprite", "trail", "particles", "fragment", or the UI's own ("image", "text", ...)
    std::string path; ///< object path (Transform::Path)
    std::string sprite; ///< sprite resource path or name, text content for texts
    std::string camera; ///< the camera object that drew it ("" for screen-space UI)
    std::string sortingLayer;
    int sortingOrder = 0;
    float z = 0;
    Rect bounds; ///< logical pixels
    Color color;
    int triangles = 0;
};

// [SECTION] DrawList

class DrawList
{
public:
    DrawList() = default;

    /// Empties the list (keeps capacity).
    void Clear();

    // Clipping
    /// Clips what follows to `r` (screen pixels); intersected with the current clip unless `replace`.
    void PushClipRect(const Rect& r, bool replace = false);
    void PopClipRect();
    /// The current clip, or the whole screen.
    Rect currentClip() const;

    // Triangles
    /// Appends triangles: `indices` index into `vertices` (both in screen pixels).
    void AddTriangles(std::span<const DrawVertex> vertices, std::span<const uint32_t> indices,
                      const Texture* texture = nullptr, BlendMode blend = BlendMode::Normal);
    /// Appends room for `vertexCount` vertices and `indexCount` indices (for code that builds geometry
    /// in place) and returns the index of the first new vertex; write absolute indices (base + i).
    uint32_t Reserve(size_t vertexCount, size_t indexCount, DrawVertex*& verticesOut, uint32_t*& indicesOut,
                     const Texture* texture = nullptr, BlendMode blend = BlendMode::Normal);

    /// An opaque, axis-aligned rectangle (a camera clearing its part of the screen); backends may fill
    /// it directly instead of as triangles.
    void AddSolidRect(const Rect& r, Color c);

    // Shapes (screen pixels after `xf`)
    void AddRectFilled(const Rect& r, Color c, const Affine2& xf = {});
    void AddRoundRectFilled(const Rect& r, float radius, Color c, const Affine2& xf = {});
    void AddCircleFilled(Vec2 center, float radius, Color c, int segments = 0);
    void AddConvexPolyFilled(std::span<const Vec2> points, Color c);
    void AddLine(Vec2 a, Vec2 b, float width, Color c);
    /// A texture stretched over `dst`, `uv` selecting part of it (0..1, v down from the top).
    void AddImage(const TexturePtr& tex, const Rect& dst, Color tint = Color::White(), const Affine2& xf = {},
                  const Rect& uv = {0, 0, 1, 1});

    // Sprites
    /// A sprite through `localToScreen` (sprite local units to screen pixels), tinted.
    void AddSprite(const Sprite& sprite, const Affine2& localToScreen, Color tint,
                   BlendMode blend = BlendMode::Normal);
    /// A sprite laid into `rect` (its box stretched to the rectangle, or fitted keeping its aspect and
    /// centred), tinted, with an optional partial fill.
    void AddSpriteInRect(const Sprite& sprite, const Rect& rect, Color tint, const ImageFill& fill = {},
                         bool preserveAspect = false, const Affine2& xf = {});

    // Text
    /// One run of one style whose line box has its top-left corner at `topLeft`. Returns the box size.
    /// The run is rasterised by the backend through `text`; measuring happens now.
    Vec2 AddText(TextService& text, const TextStyle& style, std::string_view utf8, Vec2 topLeft,
                 const Affine2& xf = {});

    // Dump records
    bool recording() const { return recording_; }
    void SetRecording(bool on) { recording_ = on; }
    void Record(DrawRecord r)
    {
        if (recording_) records_.push_back(std::move(r));
    }

    /// Feather width in pixels for anti-aliased sprite edges (0: none); set by the frame for the target.
    float featherPixels() const { return feather_; }
    void SetFeatherPixels(float px) { feather_ = px; }

    // Read by backends and tests
    const std::vector<DrawVertex>& vertices() const { return vertices_; }
    const std::vector<uint32_t>& indices() const { return indices_; }
    const std::vector<DrawCmd>& commands() const { return commands_; }
    const std::vector<TextRun>& texts() const { return texts_; }
    const std::vector<Rect>& clipRects() const { return clipRects_; }
    const std::vector<DrawRecord>& records() const { return records_; }
    size_t triangleCount() const { return indices_.size() / 3; }
    /// Screen-pixel bounds of the vertices appended since `firstVertex` (for records).
    Rect BoundsSince(size_t firstVertex) const;
    /// Screen-pixel bounds of a command's triangles.
    Rect BoundsOf(const DrawCmd& cmd) const;

private:
    DrawCmd& CommandFor(const Texture* texture, BlendMode blend);

    std::vector<DrawVertex> vertices_;
    std::vector<uint32_t> indices_;
    std::vector<DrawCmd> commands_;
    std::vector<TextRun> texts_;
    std::vector<Rect> clipRects_;
    std::vector<int> clipStack_;
    std::vector<TexturePtr> keepAlive_;
    std::vector<DrawRecord> records_;
    std::vector<DrawVertex> scratchV_;
    std::vector<uint32_t> scratchI_;
    bool recording_ = false;
    float feather_ = 0;
};

} // namespace ke
