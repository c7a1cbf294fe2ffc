// Sprites: definitions, their checks, and the mesh built from them (the shapes' triangles come from
// tessellate.cpp).
//
// Index of this file:
//   [SECTION] Definitions (JSON field tables, shape checks)
//   [SECTION] Sprite
#include "engine/render/sprite.h"

#include <cmath>

#include "engine/render/tessellate.h"

namespace ke
{

// [SECTION] Definitions

void ShapeDef::Fields(StructFields<ShapeDef>& f)
{
    // Ties each JSON key to its member. The table is shared by all shape types; which values a
    // type requires is decided in CheckShape.
    f.Add("type", &ShapeDef::type)
        .Add("name", &ShapeDef::name)
        .Add("points", &ShapeDef::points)
        .Add("center", &ShapeDef::center)
        .Add("radius", &ShapeDef::radius)
        .Add("size", &ShapeDef::size)
        .Add("cornerRadius", &ShapeDef::cornerRadius)
        .Add("rotation", &ShapeDef::rotation)
        .Add("startAngle", &ShapeDef::startAngle)
        .Add("endAngle", &ShapeDef::endAngle)
        .Add("fill", &ShapeDef::fill)
        .Add("fillTop", &ShapeDef::fillTop)
        .Add("stroke", &ShapeDef::stroke)
        .Add("strokeWidth", &ShapeDef::strokeWidth)
        .Add("closed", &ShapeDef::closed)
        .Add("roundCaps", &ShapeDef::roundCaps)
        .Add("segments", &ShapeDef::segments);
}

void SpriteDef::Fields(StructFields<SpriteDef>& f)
{
    // The error paths in Build, such as /pixelsPerUnit and /shapes/0, spell these keys by hand, so
    // a renamed key must be changed there too.
    f.Add("name", &SpriteDef::name)
        .Add("pixelsPerUnit", &SpriteDef::pixelsPerUnit)
        .Add("size", &SpriteDef::size)
        .Add("pivot", &SpriteDef::pivot)
        .Add("antialias", &SpriteDef::antialias)
        .Add("shapes", &SpriteDef::shapes);
}

namespace
{

using tess::Visible;

// Returns false with the reason in `why`; each failing branch uses the comma operator to set the
// text and return in one statement. Build adds the sprite and shape to the message.
bool CheckShape(const ShapeDef& s, std::string& why)
{
    auto finite = [](float v) { return std::isfinite(v); };
    switch (s.type)
    {
    case ShapeType::Polygon:
        if (s.points.size() < 3) return why = "a polygon needs at least 3 points", false;
        break;
    case ShapeType::Circle:
        // Written as !(x > 0) rather than x <= 0 so that NaN is refused as well; the finite test
        // then catches infinity.
        if (!(s.radius > 0) || !finite(s.radius)) return why = "a circle needs a radius > 0", false;
        break;
    case ShapeType::Ellipse:
        if (!(s.size.x > 0 && s.size.y > 0)) return why = "an ellipse needs a size > 0", false;
        break;
    case ShapeType::Box:
        if (!(s.size.x > 0 && s.size.y > 0)) return why = "a box needs a size > 0", false;
        if (s.cornerRadius < 0) return why = "cornerRadius must be >= 0", false;
        break;
    case ShapeType::Line:
        if (s.points.size() < 2) return why = "a line needs at least 2 points", false;
        if (!(s.strokeWidth > 0)) return why = "a line needs a strokeWidth > 0", false;
        // A line has nothing but its stroke to show, so an invisible one is an error here, while
        // filled shapes may go without a stroke.
        if (!Visible(s.stroke)) return why = "a line needs a stroke colour", false;
        break;
    case ShapeType::Arc:
        if (!(s.radius > 0)) return why = "an arc needs a radius > 0", false;
        if (!(s.strokeWidth > 0)) return why = "an arc needs a strokeWidth > 0", false;
        if (!Visible(s.stroke)) return why = "an arc needs a stroke colour", false;
        break;
    }
    // Lines and arcs have already passed a stricter test; for the other types a width of 0 is
    // allowed.
    if (s.strokeWidth < 0) return why = "strokeWidth must be >= 0", false;
    for (Vec2 p : s.points)
        if (!finite(p.x) || !finite(p.y)) return why = "points must be numbers", false;
    return true;
}

} // namespace

// [SECTION] Sprite

Vec2 Sprite::pivot() const
{
    // Build places the box so that the pivot is at the origin, which lets the pivot be recovered
    // from the bounds: x = -0.5 with w = 2 gives 0.25. Without an area there is nothing to divide
    // by, so the centre is returned.
    if (bounds_.w <= 0 || bounds_.h <= 0) return {0.5f, 0.5f};
    return {-bounds_.x / bounds_.w, -bounds_.y / bounds_.h};
}

// Checks the definition, tessellates its shapes into one mesh in definition pixels, then moves
// that mesh to units around the pivot. Any bad value yields null with `error` set, never a partial
// sprite.
std::unique_ptr<Sprite> Sprite::Build(const SpriteDef& def, std::string& error, const std::string& where)
{
    std::string prefix = where.empty() ? (def.name.empty() ? std::string("sprite") : def.name) : where;
    if (!(def.pixelsPerUnit > 0) || !std::isfinite(def.pixelsPerUnit))
    {
        error = Str(prefix, ": /pixelsPerUnit: must be a number > 0");
        return nullptr;
    }
    if (def.size.x < 0 || def.size.y < 0)
    {
        error = Str(prefix, ": /size: must be >= 0");
        return nullptr;
    }
    auto sprite = std::make_unique<Sprite>();
    sprite->name_ = def.name.empty() ? where : def.name;
    sprite->pixelsPerUnit_ = def.pixelsPerUnit;
    sprite->antialias_ = def.antialias;
    SpriteMesh& mesh = sprite->mesh_;
    for (size_t i = 0; i < def.shapes.size(); ++i)
    {
        std::string why;
        if (!CheckShape(def.shapes[i], why))
        {
            const std::string& n = def.shapes[i].name;
            // The index counts from 0, and the name is added only if the shape has one, as in:
            // hero: /shapes/2 ("eye"): a circle needs a radius > 0.
            error = Str(prefix, ": /shapes/", i, n.empty() ? "" : Str(" (\"", n, "\")"), ": ", why);
            return nullptr;
        }
        tess::AddShape(def.shapes[i], def.antialias, mesh);
    }
    // The box: the given size from the origin, or the bounds of what was drawn.
    Rect box;
    // Both sides must be positive for the given size to count; if either is 0 the box comes from
    // the mesh. Fully transparent vertices are left out there, so they do not enlarge the bounds.
    if (def.size.x > 0 && def.size.y > 0)
        box = {0, 0, def.size.x, def.size.y};
    else
    {
        BoundsBuilder bb;
        for (auto& v : mesh.vertices)
            if (v.color.a > 0) bb.Add(v.pos);
        box = bb.rect();
    }
    // Solid vertices first, so a target without feathering transforms only those.
    {
        std::vector<uint32_t> remap(mesh.vertices.size());
        std::vector<SpriteVertex> sorted;
        sorted.reserve(mesh.vertices.size());
        // A stable split in two passes: vertices with a zero aa vector first, fringe vertices
        // second. For solid, fringe, solid, remap becomes 0, 2, 1.
        for (int pass = 0; pass < 2; ++pass)
            for (size_t i = 0; i < mesh.vertices.size(); ++i)
            {
                bool fringe = mesh.vertices[i].aa.x != 0 || mesh.vertices[i].aa.y != 0;
                if (fringe != (pass == 1)) continue;
                remap[i] = uint32_t(sorted.size());
                sorted.push_back(mesh.vertices[i]);
            }
        for (auto& v : sorted)
            if (v.aa.x == 0 && v.aa.y == 0) ++mesh.solidVertexCount;
        // Indices are renumbered in place, so the triangles keep their order and with it what is
        // painted over what.
        for (uint32_t& i : mesh.indices) i = remap[i];
        mesh.vertices = std::move(sorted);
    }
    Vec2 pivotPx{box.x + box.w * def.pivot.x, box.y + box.h * def.pivot.y};
    float inv = 1.0f / def.pixelsPerUnit;
    // Only positions are converted; aa stays as it was. With a 100 x 50 box, a centred pivot and
    // 100 pixels per unit, the corner (100, 50) becomes (0.5, 0.25) and the bounds start at (-0.5,
    // -0.25).
    for (auto& v : mesh.vertices) v.pos = (v.pos - pivotPx) * inv;
    sprite->bounds_ = {(box.x - pivotPx.x) * inv, (box.y - pivotPx.y) * inv, box.w * inv, box.h * inv};
    return sprite;
}

// Takes a ready mesh as it is: positions must already be in units relative to the pivot, as
// pixelsPerUnit is stored but not applied. The bounds include every vertex, even transparent ones.
std::unique_ptr<Sprite> Sprite::FromMesh(std::string name, SpriteMesh mesh, float pixelsPerUnit)
{
    auto s = std::make_unique<Sprite>();
    s->name_ = std::move(name);
    s->pixelsPerUnit_ = pixelsPerUnit;
    BoundsBuilder bb;
    for (auto& v : mesh.vertices) bb.Add(v.pos);
    s->bounds_ = bb.rect();
    uint32_t solid = 0;
    // Counts the leading run of solid vertices and stops at the first fringe one. Nothing is
    // reordered here, so the caller has to supply solid vertices first.
    while (solid < mesh.vertices.size() && mesh.vertices[solid].aa.x == 0 && mesh.vertices[solid].aa.y == 0)
        ++solid;
    mesh.solidVertexCount = solid;
    s->mesh_ = std::move(mesh);
    return s;
}

std::unique_ptr<Sprite> Sprite::LoadAsset(const AssetSource& src, std::string& error)
{
    SpriteDef def;
    if (!LoadJsonAsset(src.loader, src.resourcePath, def, error)) return nullptr;
    auto s = Build(def, error, src.resourcePath);
    // An asset goes by its resource path, replacing any name given in the JSON.
    if (s) s->name_ = src.resourcePath;
    return s;
}

} // namespace ke
