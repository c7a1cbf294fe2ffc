#include "render_fixture.h"

#include <optional>

#include "engine/render/sprite.h"

using namespace kt;

namespace
{

// Adds up the triangles from first to solidEnd in every part, leaving out the fringe. Overlapping
// triangles count each time, so a fill under an outline is counted along with the outline.
float SolidArea(const ke::Sprite& s)
{
    const ke::SpriteMesh& m = s.mesh();
    float a = 0;
    for (auto& p : m.parts) a += TriangleArea(m.vertices, m.indices, p.first, p.solidEnd);
    return a;
}

// At the default 100 pixels per unit, a shape of 200 x 100 pixels is 2 x 1 units and has area 2.
ke::SpriteDef OneShape(ke::ShapeDef s, float ppu = 100)
{
    ke::SpriteDef d;
    d.pixelsPerUnit = ppu;
    d.shapes.push_back(std::move(s));
    return d;
}

} // namespace

TEST_F(RenderTest, ShapesTessellateToTheirArea)
{
    // Areas in local units (pixels / 100 squared); outlines centred on the path add half their width.
    ke::ShapeDef box;
    box.type = ke::ShapeType::Box;
    box.center = {50, 50};
    box.size = {200, 100};
    box.fill = ke::Color::Hex(0xFF0000);

    ke::ShapeDef circle;
    circle.type = ke::ShapeType::Circle;
    circle.radius = 50;
    circle.fill = ke::Color::Hex(0x00FF00);

    ke::ShapeDef ell = circle;
    ell.type = ke::ShapeType::Ellipse;
    ell.size = {200, 60};
    ell.rotation = 30;

    ke::ShapeDef ell2 = ell;
    ell2.segments = 128;

    ke::ShapeDef lshape; // concave: 200 x 200 minus a 100 x 100 corner
    lshape.type = ke::ShapeType::Polygon;
    lshape.points = {{0, 0}, {200, 0}, {200, 100}, {100, 100}, {100, 200}, {0, 200}};
    lshape.fill = ke::Color::Hex(0x0000FF);

    ke::ShapeDef lclockwise = lshape;
    std::reverse(lclockwise.points.begin(), lclockwise.points.end());

    ke::ShapeDef stroked = box;
    stroked.stroke = ke::Color::Hex(0x1E1B2E);
    stroked.strokeWidth = 10;

    ke::ShapeDef outlined = stroked; // an outline alone
    outlined.fill = ke::Color(0, 0, 0, 0);

    ke::ShapeDef lstroked = lshape;
    lstroked.stroke = ke::Color::Hex(0x1E1B2E);
    lstroked.strokeWidth = 10;

    ke::ShapeDef line;
    line.type = ke::ShapeType::Line;
    line.points = {{0, 0}, {300, 0}};
    line.stroke = ke::Color::White();
    line.strokeWidth = 20;

    ke::ShapeDef rounded = box;
    rounded.cornerRadius = 20;

    const float pi = ke::kPi;
    struct Case
    {
        const char* name;
        ke::ShapeDef shape;
        float area, tolerance;
    } cases[] = {
        {"box", box, 2.0f, 1e-4f},
        {"circle", circle, pi * 0.25f, 1e-4f},
        {"ellipse", ell, pi * 1.0f * 0.3f, 1e-4f},
        {"fine ellipse", ell2, pi * 1.0f * 0.3f, 1e-4f},
        {"concave polygon", lshape, 3.0f, 1e-4f},
        {"clockwise polygon", lclockwise, 3.0f, 1e-4f},
        // The underlay: the box grown by half the stroke, then shrunk by half the stroke, drawn over it.
        {"stroked box (underlay)", stroked, 2.1f * 1.1f + 1.9f * 0.9f, 1e-3f},
        // The ring: the fill, then a band of perimeter x width over its edge.
        {"stroked concave (ring)", lstroked, 3.0f + 8.0f * 0.1f, 1e-3f},
        // An outline alone: only the band, the box grown minus the box shrunk.
        {"outline only (ring)", outlined, 2.1f * 1.1f - 1.9f * 0.9f, 1e-3f},
        {"line", line, 3.0f * 0.2f, 1e-4f},
        {"rounded box", rounded, 2.0f - (4 - pi) * 0.04f, 0.008f}, // corner arcs are chords
    };
    for (auto& c : cases)
    {
        ke::SpriteDef d = OneShape(c.shape);
        d.antialias = false;
        std::string err;
        auto s = ke::Sprite::Build(d, err, c.name);
        ASSERT_TRUE(s) << err;
        EXPECT_NEAR(SolidArea(*s), c.area, c.tolerance) << c.name;
    }
}

TEST_F(RenderTest, PivotSizeAndPixelsPerUnitPlaceTheMesh)
{
    ke::ShapeDef box;
    box.type = ke::ShapeType::Box;
    box.center = {60, 40};
    box.size = {120, 80};
    box.fill = ke::Color::White();
    ke::SpriteDef d = OneShape(box, 40);
    // 120 x 80 pixels at 40 per unit make 3 x 2 units. The pivot is the middle of the bottom edge,
    // so x runs from -1.5 to 1.5 and y starts at 0.
    d.size = {120, 80};
    d.pivot = {0.5f, 0};
    std::string err;
    auto s = ke::Sprite::Build(d, err);
    ASSERT_TRUE(s) << err;
    EXPECT_NEAR(s->bounds().x, -1.5f, 1e-5f);
    EXPECT_NEAR(s->bounds().y, 0.0f, 1e-5f);
    EXPECT_NEAR(s->bounds().w, 3.0f, 1e-5f);
    EXPECT_NEAR(s->bounds().h, 2.0f, 1e-5f);
    EXPECT_NEAR(s->pivot().x, 0.5f, 1e-5f);
    EXPECT_NEAR(s->pixelSize().x, 120.0f, 1e-3f);
    for (auto& v : s->mesh().vertices)
    {
        // Fringe vertices have alpha 0 and may stand outside the box, so only visible ones must
        // stay above the pivot line.
        if (v.color.a > 0)
        {
            EXPECT_GE(v.pos.y, -1e-5f);
        }
    }

    // Without a size, the box is the shapes' bounds.
    d.size = {};
    d.pivot = {0, 0};
    s = ke::Sprite::Build(d, err);
    ASSERT_TRUE(s);
    EXPECT_NEAR(s->bounds().x, 0.0f, 1e-5f);
    EXPECT_NEAR(s->bounds().w, 3.0f, 1e-5f);
}

TEST_F(RenderTest, FeatherTrianglesAreSeparateAndOptional)
{
    ke::ShapeDef c;
    c.type = ke::ShapeType::Circle;
    c.center = {50, 50};
    c.radius = 40;
    c.fill = ke::Color::Hex(0x00FF00);
    c.stroke = ke::Color::Hex(0x1E1B2E);
    c.strokeWidth = 6;
    ke::SpriteDef d = OneShape(c);
    std::string err;
    // Antialiasing is left at its default here and switched off for the second build, so the two
    // meshes differ in nothing else.
    auto aa = ke::Sprite::Build(d, err);
    d.antialias = false;
    auto plain = ke::Sprite::Build(d, err);
    ASSERT_TRUE(aa && plain);
    ASSERT_EQ(aa->mesh().parts.size(), 1u);
    const auto& p = aa->mesh().parts[0];
    EXPECT_GT(p.end, p.solidEnd);
    // The indices from solidEnd to end are the fringe, three to a triangle.
    for (uint32_t i = p.solidEnd; i < p.end; i += 3)
    {
        int faded = 0;
        for (int k = 0; k < 3; ++k) faded += aa->mesh().vertices[aa->mesh().indices[i + k]].color.a == 0;
        EXPECT_GE(faded, 1); // every feather triangle reaches the transparent fringe
    }
    EXPECT_EQ(plain->mesh().parts[0].end, plain->mesh().parts[0].solidEnd);
    // The fringe is added on top of the solid part and must not shrink or grow it.
    EXPECT_NEAR(SolidArea(*aa), SolidArea(*plain), 1e-5f);
    // The outline shows: some solid vertices carry the stroke colour, and the fill survives inside it.
    bool dark = false, green = false;
    // Uses the mesh without a fringe, so a colour found here belongs to a solid triangle.
    for (auto& v : plain->mesh().vertices)
    {
        dark |= v.color == ke::ToRgba8(c.stroke);
        green |= v.color == ke::ToRgba8(c.fill);
    }
    EXPECT_TRUE(dark && green);
}

TEST_F(RenderTest, SpriteAssetsLoadAndBadOnesNameFileAndShape)
{
    Write("Sprites/ok.json", R"({"pixelsPerUnit": 50, "size": [100, 100], "pivot": [0.5, 0.5],
        "shapes": [{"type": "circle", "name": "head", "center": [50, 50], "radius": 40, "fill": "#F2D0B5",
                    "stroke": "#1E1B2E", "strokeWidth": 6},
                   {"type": "arc", "center": [50, 50], "radius": 30, "startAngle": 200, "endAngle": 340,
                    "stroke": "#1E1B2E", "strokeWidth": 4, "roundCaps": true}]})");
    std::string err;
    auto ok = loader().TryLoad<ke::Sprite>("Sprites/ok.json", err);
    ASSERT_TRUE(ok) << err;
    EXPECT_EQ(ok->name(), "Sprites/ok.json");
    // 100 pixels at 50 per unit are 2 units. The asset gives no name of its own, so its path
    // serves as one.
    EXPECT_NEAR(ok->bounds().w, 2.0f, 1e-5f);
    EXPECT_GT(ok->mesh().triangleCount(), 40u);

    // The example of docs/art.md.
    Write("Sprites/enemy_head.json", R"({
  "name": "enemy_head", "pixelsPerUnit": 100, "size": [120, 120], "pivot": [0.5, 0.5], "antialias": true,
  "shapes": [
    { "type": "circle", "name": "head", "center": [60, 60], "radius": 54,
      "fill": "#F2D0B5", "stroke": "#1E1B2E", "strokeWidth": 6 },
    { "type": "box", "name": "mask", "center": [60, 56], "size": [96, 26], "cornerRadius": 8,
      "fill": "#264653" },
    { "type": "circle", "center": [42, 58], "radius": 6, "fill": "#FFFFFF" },
    { "type": "circle", "center": [78, 58], "radius": 6, "fill": "#FFFFFF" }
  ]})");
    auto head = loader().TryLoad<ke::Sprite>("Sprites/enemy_head.json", err);
    ASSERT_TRUE(head) << err;
    // 120 pixels at 100 per unit are 1.2 units, and the centred pivot puts the left edge at -0.6.
    EXPECT_NEAR(head->bounds().x, -0.6f, 1e-5f);
    // One part for each of the four shapes; an outline belongs to the part of its shape.
    EXPECT_EQ(head->mesh().parts.size(), 4u);

    struct Bad
    {
        const char* json;
        // Only a piece of the message, matched anywhere in it. The location is a path into the
        // JSON, followed by the shape's name in brackets if it has one. A misspelt field such as
        // "fil" is an error too, not silently skipped.
        const char* expect;
    } bad[] = {
        {R"({"shapes": [{"type": "circle", "name": "head", "radius": 0, "fill": "#FFFFFF"}]})",
         "/shapes/0 (\"head\"): a circle needs a radius > 0"},
        {R"({"shapes": [{"type": "blob"}]})", "/shapes/0/type: unknown value \"blob\""},
        {R"({"shapes": [{"type": "polygon", "points": [[0,0],[1,1]], "fill": "#FFFFFF"}]})",
         "/shapes/0: a polygon needs at least 3 points"},
        {R"({"shapes": [{"type": "line", "points": [[0,0],[1,1]], "stroke": "#FFFFFF"}]})",
         "a line needs a strokeWidth > 0"},
        {R"({"pixelsPerUnit": 0, "shapes": []})", "/pixelsPerUnit: must be a number > 0"},
        {R"({"shapes": [{"type": "box", "size": [10, 10], "fil": "#FFFFFF"}]})",
         "/shapes/0/fil: unknown field"},
        {R"({"shapes": [{"type": "box", "size": [10, 10], "fill": "red"}]})", "/shapes/0/fill:"},
    };
    int n = 0;
    for (auto& b : bad)
    {
        // Each case gets its own file, bad0.json to bad6.json, so the path found in the message
        // must be the one just loaded.
        std::string path = "Sprites/bad" + std::to_string(n++) + ".json";
        Write(path, b.json);
        std::string e;
        EXPECT_FALSE(loader().TryLoad<ke::Sprite>(path, e)) << b.json;
        EXPECT_NE(e.find(path), std::string::npos) << e;
        EXPECT_NE(e.find(b.expect), std::string::npos) << e;
    }
}

TEST_F(RenderTest, LinesAndArcsCoverTheirStroke)
{
    // A right-angle polyline with round caps: two 100-long, 10-wide arms, a mitred corner and two half discs.
    ke::ShapeDef l;
    l.type = ke::ShapeType::Line;
    l.points = {{0, 0}, {100, 0}, {100, 100}};
    l.stroke = ke::Color::White();
    l.strokeWidth = 10;
    l.roundCaps = true;
    // One pixel per unit, so the areas below are in square pixels.
    ke::SpriteDef d = OneShape(l, 1);
    d.antialias = false;
    std::string err;
    auto s = ke::Sprite::Build(d, err);
    ASSERT_TRUE(s) << err;
    // The two half discs at the ends have radius 5 and make one full disc of 25 * pi, so the sum
    // is about 2078.5. The tolerance of 20 is roughly one percent, since the caps are polygons.
    float expected = 100 * 10 + 100 * 10 + ke::kPi * 25; // a mitred corner adds what the inner side loses
    EXPECT_NEAR(SolidArea(*s), expected, 20.0f);

    ke::ShapeDef a;
    a.type = ke::ShapeType::Arc;
    a.center = {0, 0};
    a.radius = 100;
    a.startAngle = 0;
    a.endAngle = 180;
    a.stroke = ke::Color::White();
    a.strokeWidth = 10;
    // Antialiasing stays on here; SolidArea leaves the fringe out, so the result is still the
    // plain stroke.
    auto arc = ke::Sprite::Build(OneShape(a, 1), err);
    ASSERT_TRUE(arc) << err;
    // A half ring of mean radius 100: pi * 100 * 10.
    EXPECT_NEAR(SolidArea(*arc), ke::kPi * 100 * 10, 30.0f);
}

namespace
{

/// The colour the mesh shows at `p`: that of the last solid triangle over it (later ones draw on top).
std::optional<ke::Rgba8> SolidColourAt(const ke::SpriteMesh& m, ke::Vec2 p)
{
    std::optional<ke::Rgba8> out;
    for (const auto& part : m.parts)
        for (size_t i = part.first; i + 2 < part.solidEnd; i += 3)
        {
            ke::Vec2 a = m.vertices[m.indices[i]].pos, b = m.vertices[m.indices[i + 1]].pos,
                     c = m.vertices[m.indices[i + 2]].pos;
            float d0 = ke::Cross(b - a, p - a), d1 = ke::Cross(c - b, p - b), d2 = ke::Cross(a - c, p - c);
            bool in = (d0 >= 0 && d1 >= 0 && d2 >= 0) || (d0 <= 0 && d1 <= 0 && d2 <= 0);
            if (in) out = m.vertices[m.indices[i]].color;
        }
    return out;
}

} // namespace

// Small outlined boxes with round corners (a hand's, an arm's) keep their fill: a side shorter than the
// two corners, or one the corners use up entirely, must not drop the fill and leave only the outline.
TEST_F(RenderTest, SmallRoundedOutlinedBoxesKeepTheirFill)
{
    struct Case
    {
        const char* name;
        ke::Vec2 size;
        float radius, stroke;
    } cases[] = {
        {"square corners", {20, 20}, 0, 4},
        {"corners that meet", {8, 14}, 4, 3},
        {"a side shorter than the corners shrink", {9, 15}, 4, 3},
        {"two-point corners", {11, 31}, 5, 3},
        {"wide box", {24, 28}, 8, 4},
    };
    const ke::Rgba8 fill = ke::ToRgba8(ke::Color::Hex(0xF28DB2)), ink = ke::ToRgba8(ke::Color::Hex(0x1E1B2E));
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ke::ShapeDef s;
        s.type = ke::ShapeType::Box;
        s.center = {50, 50};
        s.size = c.size;
        s.cornerRadius = c.radius;
        s.fill = ke::Color::Hex(0xF28DB2);
        s.stroke = ke::Color::Hex(0x1E1B2E);
        s.strokeWidth = c.stroke;
        ke::SpriteDef d = OneShape(s, 1); // one unit per pixel: mesh positions are sprite pixels
        d.size = {100, 100};
        d.pivot = {0, 0};
        d.antialias = false;
        std::string err;
        auto sprite = ke::Sprite::Build(d, err, c.name);
        ASSERT_TRUE(sprite) << err;
        auto centre = SolidColourAt(sprite->mesh(), {50, 50});
        ASSERT_TRUE(centre);
        EXPECT_EQ(centre->r, fill.r);
        EXPECT_EQ(centre->g, fill.g);
        EXPECT_EQ(centre->b, fill.b);
        // On the middle of the left side, within the outline.
        auto edge = SolidColourAt(sprite->mesh(), {50 - c.size.x * 0.5f + c.stroke * 0.25f, 50});
        ASSERT_TRUE(edge);
        EXPECT_EQ(edge->r, ink.r);
        EXPECT_EQ(edge->b, ink.b);
    }
}

// An outline with no fill (a target ring, a panel's inner border) leaves its middle open.
TEST_F(RenderTest, AnOutlineAloneLeavesItsMiddleOpen)
{
    for (ke::ShapeType type : {ke::ShapeType::Circle, ke::ShapeType::Box})
    {
        ke::ShapeDef s;
        s.type = type;
        s.center = {50, 50};
        s.radius = 40;
        s.size = {80, 80};
        s.cornerRadius = 10;
        s.stroke = ke::Color::Hex(0xA8DADC);
        s.strokeWidth = 8;
        ke::SpriteDef d = OneShape(s, 1);
        d.size = {100, 100};
        d.pivot = {0, 0};
        d.antialias = false;
        std::string err;
        auto sprite = ke::Sprite::Build(d, err, "ring");
        ASSERT_TRUE(sprite) << err;
        EXPECT_FALSE(SolidColourAt(sprite->mesh(), {50, 50})) << "the middle is drawn";
        auto band = SolidColourAt(sprite->mesh(), {50, 11});
        ASSERT_TRUE(band) << "the outline is missing";
        EXPECT_EQ(band->g, 0xDA);
    }
}
