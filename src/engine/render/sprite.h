// Sprite: a vector drawing (filled polygons, circles, ellipses, rounded boxes, lines and arcs) tessellated
// once into coloured triangles. Loaded from JSON assets (see docs/art.md) or built in code from a
// SpriteDef (terrain, fragments, tests).
//
//   { "pixelsPerUnit": 100, "size": [120, 160], "pivot": [0.5, 0],
//     "shapes": [ { "type": "circle", "center": [60, 110], "radius": 40,
//                   "fill": "#F2D0B5", "stroke": "#1E1B2E", "strokeWidth": 6 } ] }
//
// Shape coordinates are sprite pixels, y up, from the bottom-left corner of the `size` box (or of the
// shapes' bounds when there is no size). The pivot (0..1 in that box) is the local origin; one world
// unit is `pixelsPerUnit` sprite pixels.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/asset_loader.h"
#include "engine/assets/fields.h"
#include "engine/render/geometry.h"

namespace ke
{

// [SECTION] Definitions (plain data, the JSON schema)

enum class ShapeType
{
    Polygon, ///< `points` (a simple polygon, any winding, concave allowed)
    Circle,  ///< `center`, `radius`
    Ellipse, ///< `center`, `size` (diameters), `rotation`
    Box,     ///< `center`, `size`, `cornerRadius`, `rotation`
    Line,    ///< `points` as a polyline of `strokeWidth`; `closed` joins the ends
    Arc,     ///< `center`, `radius`, `startAngle` to `endAngle` (degrees, counter-clockwise), stroked
};

template <>
struct EnumNames<ShapeType>
{
    static constexpr std::pair<ShapeType, const char*> names[] = {
        {ShapeType::Polygon, "polygon"}, {ShapeType::Circle, "circle"}, {ShapeType::Ellipse, "ellipse"},
        {ShapeType::Box, "box"},         {ShapeType::Line, "line"},     {ShapeType::Arc, "arc"}};
};

/// One shape of a sprite. Colours with alpha 0 are "none".
struct ShapeDef
{
    ShapeType type = ShapeType::Polygon;
    std::string name;               ///< optional, for messages and the art sheet
    std::vector<Vec2> points;       ///< polygon corners / line points, sprite pixels
    Vec2 center{};                  ///< circle, ellipse, box, arc
    float radius = 0;               ///< circle, arc
    Vec2 size{};                    ///< ellipse diameters, box size
    float cornerRadius = 0;         ///< box
    float rotation = 0;             ///< degrees counter-clockwise (ellipse, box)
    float startAngle = 0;           ///< arc, degrees from +x
    float endAngle = 360;           ///< arc
    Color fill = Color::Clear();    ///< fill colour (polygon, circle, ellipse, box)
    Color fillTop = Color::Clear(); ///< when set, a vertical gradient from `fill` (bottom) to this (top)
    Color stroke = Color::Clear();  ///< outline / line colour
    float strokeWidth = 0;          ///< sprite pixels; a line or arc needs it
    bool closed = false;            ///< line: join the last point to the first
    bool roundCaps = false;         ///< line, arc: round ends
    int segments = 0;               ///< circle-like shapes: 0 chooses by size

    static void Fields(StructFields<ShapeDef>& f);
};

/// A whole drawing.
struct SpriteDef
{
    std::string name;
    float pixelsPerUnit = 100;
    Vec2 size{};                  ///< the drawing's box in sprite pixels; zero: the shapes' bounds
    Vec2 pivot{0.5f, 0.5f};       ///< normalised inside the box; the local origin
    bool antialias = true;        ///< feathered outer edges (drawn where the target makes it cheap)
    std::vector<ShapeDef> shapes; ///< drawn in order (later on top)

    static void Fields(StructFields<SpriteDef>& f);
};

// [SECTION] Tessellated mesh

/// A vertex in sprite-local world units. `aa` is non-zero on feather vertices: the direction (per
/// screen pixel) the vertex moves outward so the feather stays about one pixel wide at any zoom.
struct SpriteVertex
{
    Vec2 pos;
    Vec2 aa;
    Rgba8 color;
};

/// Triangles in drawing order. Feather triangles (alpha fading to 0) follow each shape's own triangles
/// and are flagged by `featherStart` ranges so a target can skip them.
struct SpriteMesh
{
    std::vector<SpriteVertex> vertices;
    std::vector<uint32_t> indices;
    /// Per shape: [first index, end of solid indices, end of feather indices).
    struct Part
    {
        uint32_t first = 0, solidEnd = 0, end = 0;
    };
    std::vector<Part> parts;
    /// Vertices [0, solidVertexCount) are all that solid triangles use; feather-only vertices follow.
    uint32_t solidVertexCount = 0;
    size_t triangleCount() const { return indices.size() / 3; }
};

// [SECTION] Sprite

class Sprite
{
public:
    /// Asset loader entry: a JSON sprite file.
    static std::unique_ptr<Sprite> LoadAsset(const AssetSource& src, std::string& error);
    /// Tessellates a definition; null with a message naming `where` and the shape on bad data.
    static std::unique_ptr<Sprite> Build(const SpriteDef& def, std::string& error,
                                         const std::string& where = "");
    /// A sprite over an existing mesh (fragments of an exploded sprite).
    static std::unique_ptr<Sprite> FromMesh(std::string name, SpriteMesh mesh, float pixelsPerUnit);

    const std::string& name() const { return name_; }
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    /// The drawing's box in local units (the pivot is the origin).
    const Rect& bounds() const { return bounds_; }
    /// The box in sprite pixels (an image's "native size").
    Vec2 pixelSize() const { return {bounds_.w * pixelsPerUnit_, bounds_.h * pixelsPerUnit_}; }
    /// The pivot, normalised inside the box.
    Vec2 pivot() const;
    const SpriteMesh& mesh() const { return mesh_; }
    bool antialias() const { return antialias_; }

private:
    std::string name_;
    float pixelsPerUnit_ = 100;
    Rect bounds_;
    SpriteMesh mesh_;
    bool antialias_ = true;
};

using SpriteHandle = AssetHandle<Sprite>;

/// A handle over a sprite made in code (not from a file); `name` shows in dumps.
inline SpriteHandle MakeSpriteHandle(std::unique_ptr<Sprite> s, std::string name)
{
    return SpriteHandle(std::shared_ptr<const Sprite>(std::move(s)), std::move(name));
}

} // namespace ke
