/*
 * Builds small UI scenes, renders them through the shared fixture, and compares sampled pixels
 * with the expected colours. Each test makes a canvas, adds boxes, runs a frame so the scene is
 * picked up, and calls Render before sampling. Some tests also look up the draw record of an
 * element by its hierarchy path. Canvas units equal screen pixels here, with y pointing up, so box
 * positions can be reused as sample points.
 */
#include "engine/render/camera.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "ui_fixture.h"

using namespace ke;
using kt::UiTest;

namespace
{

// Alpha is ignored and each colour channel may differ by tol, so a match says nothing about
// opacity.
bool Near(Rgba8 a, Rgba8 b, int tol = 12)
{
    return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
}

} // namespace

TEST_F(UiTest, ImageTextAndButtonDrawWhereTheirRectsAre)
{
    GameObject* canvas = kt::MakeCanvas(scene());
    Transform* root = canvas->transform();
    GameObject* panel = kt::MakeBox(scene(), "Panel", root, {540, 1400}, {800, 300});
    kt::AddImage(panel, Color::Hex(0x2E86DE));
    GameObject* label = kt::MakeBox(scene(), "Label", root, {540, 900}, {900, 120});
    auto* text = label->AddComponent<Text>();
    text->text = "Hello UI";
    text->fontSize = 80;
    text->alignment = TextAnchor::MiddleCenter;
    text->color = Color::Hex(0xFFD166);
    GameObject* btn = kt::MakeBox(scene(), "BtnOk", root, {540, 400}, {400, 160});
    kt::AddButton(btn, Color::Hex(0x06D6A0));
    h.RunFrames(1);

    ui.Render();
    ui.Screenshot(::testing::TempDir() + "ui_draw_test.png");
    const DrawRecord* p = ui.Record("Canvas/Panel");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->kind, "image");
    // Bounds start at the lower left corner: 540 - 800 / 2 = 140 and 1400 - 300 / 2 = 1250.
    EXPECT_NEAR(p->bounds.x, 140, 1);
    EXPECT_NEAR(p->bounds.y, 1250, 1);
    EXPECT_NEAR(p->bounds.w, 800, 1);
    const DrawRecord* t = ui.Record("Canvas/Label");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->kind, "text");
    // For text, the record's sprite field holds the string that was drawn.
    EXPECT_EQ(t->sprite, "Hello UI");
    const DrawRecord* b = ui.Record("Canvas/BtnOk");
    ASSERT_NE(b, nullptr);

    EXPECT_TRUE(Near(ui.PixelAt({540, 1400}), {0x2E, 0x86, 0xDE, 255}));
    // This point lies near the panel's lower left corner, so the fill must reach beyond the
    // centre. The panel ends at y 1550, which leaves the 1600 sample below outside it.
    EXPECT_TRUE(Near(ui.PixelAt({200, 1300}), {0x2E, 0x86, 0xDE, 255}));
    EXPECT_TRUE(Near(ui.PixelAt({540, 400}), {0x06, 0xD6, 0xA0, 255}));
    EXPECT_FALSE(Near(ui.PixelAt({540, 1600}), {0x2E, 0x86, 0xDE, 255}));
}

namespace
{

// Makes a sprite filled edge to edge by one box. Shape coordinates start at the sprite's corner,
// so a 120 x 160 box is centred at {60, 80}. A failed build is reported with its error text but
// does not end the test, because gtest's fatal asserts need a function returning void.
SpriteHandle BoxSprite(const char* name, Vec2 size, Color fill)
{
    SpriteDef def;
    def.name = name;
    def.size = size;
    def.antialias = false;
    ShapeDef box;
    box.type = ShapeType::Box;
    box.center = size * 0.5f;
    box.size = size;
    box.fill = fill;
    def.shapes.push_back(box);
    std::string error;
    auto s = Sprite::Build(def, error, name);
    EXPECT_TRUE(s) << error;
    return MakeSpriteHandle(std::move(s), name);
}

} // namespace

TEST_F(UiTest, SpritesNativeSizeAndPressedSpriteSwap)
{
    GameObject* canvas = kt::MakeCanvas(scene());
    GameObject* go = kt::MakeBox(scene(), "Btn", canvas->transform(), {540, 960}, {10, 10});
    Image* img = kt::AddImage(go, Color::White());
    img->sprite = BoxSprite("up", {120, 160}, Color::Hex(0x0000FF));
    // The rect starts at 10 x 10, so the sizes checked next can only come from the sprite, which
    // must be assigned first.
    img->SetNativeSize();
    EXPECT_FLOAT_EQ(AsRect(go->transform())->rect().w, 120);
    EXPECT_FLOAT_EQ(AsRect(go->transform())->rect().h, 160);
    auto* b = go->AddComponent<Button>();
    b->transition = Button::Transition::SpriteSwap;
    b->spriteState.pressedSprite = BoxSprite("down", {120, 160}, Color::Hex(0xFF0000));
    h.RunFrames(1);
    ui.Render();
    EXPECT_EQ(ui.PixelAt({540, 960}).b, 255);

    ui.Press({540, 960});
    // The press takes effect in a frame, so one has to run before rendering shows the swapped
    // sprite.
    h.RunFrames(1);
    ui.Render();
    EXPECT_EQ(ui.PixelAt({540, 960}).r, 255);
    EXPECT_EQ(ui.PixelAt({540, 960}).b, 0);
    EXPECT_EQ(ui.Record("Canvas/Btn")->sprite, "down");
    ui.Release({540, 960});
    h.RunFrames(1);
    ui.Render();
    EXPECT_EQ(ui.PixelAt({540, 960}).b, 255);

    // Keeping the aspect: a 120 x 160 sprite in a 400 x 160 rect stays 120 wide, centred.
    img->preserveAspect = true;
    AsRect(go->transform())->SetSizeDelta({400, 160});
    ui.Render();
    // The scale is the smaller of 400 / 120 and 160 / 160, which is 1. The sprite spans x 480 to
    // 600, so 590 hits it while 640 is inside the rect but empty.
    EXPECT_EQ(ui.PixelAt({540 + 50, 960}).b, 255);
    EXPECT_EQ(ui.PixelAt({540 + 100, 960}).b, 0);
}

TEST_F(UiTest, CanvasGroupAlphaFadesTheSubtree)
{
    GameObject* canvas = kt::MakeCanvas(scene());
    GameObject* panel = kt::MakeBox(scene(), "Panel", canvas->transform(), {540, 960}, {400, 400});
    kt::AddImage(panel, Color::White());
    // The position counts from the panel's lower left corner, so {200, 200} is the panel's centre,
    // {540, 960} on screen.
    GameObject* child = kt::MakeBox(scene(), "Child", panel->transform(), {200, 200}, {100, 100});
    kt::AddImage(child, Color::Hex(0xFF0000));
    panel->AddComponent<CanvasGroup>()->alpha = 0.5f;
    h.RunFrames(1);
    ui.Render();
    EXPECT_NEAR(ui.PixelAt({540, 1100}).g, 128, 2); // white at half alpha over black
    Rgba8 c = ui.PixelAt({540, 960});               // red at half alpha over the half-white panel
    // The alpha applies to each graphic in turn, not to a flattened group. Red is 0.5 * 255 + 0.5
    // * 128, about 191, and green is 0.5 * 0 + 0.5 * 128 = 64. Flattening first would leave no
    // green.
    EXPECT_NEAR(c.r, 191, 3);
    EXPECT_NEAR(c.g, 64, 3);
}

// A model hung under a UI rect (the hall's hero on her stage) draws its parts by sorting order, as the
// world camera does: a part listed first but sorted behind must not cover the body.
TEST_F(UiTest, AModelUnderARectDrawsItsPartsBySortingOrder)
{
    // The camera shows one world unit per screen pixel over the overlay canvas' own coordinates.
    GameObject* cam = scene().CreateObject("Main Camera");
    cam->transform()->SetPosition({540, 960, -10});
    auto* camera = cam->AddComponent<Camera>();
    camera->isMain = true;
    // This is half the view height: 2 * 960 = 1920 units across 1920 pixels.
    camera->orthographicSize = 960;
    GameObject* canvas = kt::MakeCanvas(scene());
    GameObject* stage = kt::MakeBox(scene(), "Stage", canvas->transform(), {540, 960}, {400, 400});
    GameObject* model = scene().CreateObject("Model", stage->transform());
    model->transform()->SetLocalScale({200, 200, 1}); // a sprite unit is 200 pixels
    auto add = [&](const char* name, Transform* parent, Vec2 size, Color c, int order)
    {
        GameObject* go = scene().CreateObject(name, parent);
        auto* r = go->AddComponent<SpriteRenderer>();
        r->sprite = BoxSprite(name, size, c);
        r->sortingOrder = order;
        return go;
    };
    // The orders 31, 35, 39 draw arm, body, hand. Hierarchy order would draw the arm over the body
    // and turn the body sample blue. The arm also sits one level deeper, so sorting must span the
    // whole subtree, not just siblings.
    add("Body", model->transform(), {100, 100}, Color::Hex(0xFF0000), 35);
    // Listed after the body, sorted behind it.
    GameObject* limbs = scene().CreateObject("Limbs", model->transform());
    add("BackArm", limbs->transform(), {60, 160}, Color::Hex(0x0000FF), 31);
    add("FrontHand", model->transform(), {30, 30}, Color::Hex(0x00FF00), 39);
    h.RunFrames(1);
    ui.Render();
    const Rgba8 centre = ui.PixelAt({540, 960});
    EXPECT_EQ(centre.g, 255) << "the front hand is on top";
    // The samples rely on one sprite pixel covering about two screen pixels. The hand then reaches
    // 30 from the centre, the arm 60 sideways and 160 up, and the body 100, so +50 hits body and
    // arm but misses the hand.
    const Rgba8 body = ui.PixelAt({540 + 50, 960});
    EXPECT_EQ(body.r, 255) << "the body covers the arm behind it";
    EXPECT_EQ(body.b, 0);
    EXPECT_EQ(ui.PixelAt({540, 960 + 130}).b, 255) << "the arm shows where the body does not";
}
