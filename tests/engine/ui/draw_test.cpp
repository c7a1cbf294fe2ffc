#include "ui_fixture.h"

using namespace ke;
using kt::UiTest;

namespace
{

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
    ui.Screenshot("ui_draw_test.png");
    const DrawRecord* p = ui.Record("Canvas/Panel");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->kind, "image");
    EXPECT_NEAR(p->bounds.x, 140, 1);
    EXPECT_NEAR(p->bounds.y, 1250, 1);
    EXPECT_NEAR(p->bounds.w, 800, 1);
    const DrawRecord* t = ui.Record("Canvas/Label");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->kind, "text");
    EXPECT_EQ(t->sprite, "Hello UI");
    const DrawRecord* b = ui.Record("Canvas/BtnOk");
    ASSERT_NE(b, nullptr);

    EXPECT_TRUE(Near(ui.PixelAt({540, 1400}), {0x2E, 0x86, 0xDE, 255}));
    EXPECT_TRUE(Near(ui.PixelAt({200, 1300}), {0x2E, 0x86, 0xDE, 255}));
    EXPECT_TRUE(Near(ui.PixelAt({540, 400}), {0x06, 0xD6, 0xA0, 255}));
    EXPECT_FALSE(Near(ui.PixelAt({540, 1600}), {0x2E, 0x86, 0xDE, 255}));
}
