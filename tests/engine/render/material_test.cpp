/*
 * Follows materials from their files through the sprite renderer to the drawn colours and
 * triangles. A renderer starts with a shared material, one object per path, and its first
 * material() call gives it a copy of its own; from then on it draws with the copy. The tests
 * change properties on either one, build a new frame and read the draw records or vertices, since
 * a change shows only in a frame built after it. The last part checks how the dissolve shader's
 * properties cut away or recolour triangles.
 */
#include "render_fixture.h"

#include "engine/assets/template.h"
#include "engine/render/material.h"

using namespace kt;

namespace
{

// Prepares a camera and a prefab whose Body uses an orange renderer colour and a white,
// half-transparent material, so a test can tell the two factors apart in the product. The two
// sprites differ in size and colour, which shows which one was drawn.
class Materials : public RenderTest
{
protected:
    void SetUp() override
    {
        // The base set-up has to run first, because the camera and the files written here rely on
        // what it prepares.
        RenderTest::SetUp();
        MakeCamera();
        Write("Mat/Hero.mat", R"({"shader": "Sprites/Default", "properties": {"_Color": "#FFFFFF80"}})");
        Write("Sprites/dot.json", R"({"size": [100, 100], "antialias": false,
            "shapes": [{"type": "box", "center": [50, 50], "size": [100, 100], "fill": "#FFFFFF"}]})");
        Write("Sprites/other.json", R"({"size": [50, 50], "antialias": false,
            "shapes": [{"type": "box", "center": [25, 25], "size": [50, 50], "fill": "#FF0000"}]})");
        Write("Hero.prefab", R"({"name": "Hero", "children": [
            {"name": "Body", "components": [{"type": "SpriteRenderer", "sprite": "Sprites/dot.json",
                "color": "#FF8000", "material": "Mat/Hero.mat", "sortingOrder": 3}]}]})");
    }

    /// The colour of the first vertex the renderer drew in a fresh frame.
    ke::Rgba8 DrawnColor(const std::string& path)
    {
        Build();
        const ke::DrawRecord* r = Record(path);
        // A method that returns a value cannot use ASSERT, so a missing record is reported here
        // and a zero colour is returned instead of reading through null.
        EXPECT_TRUE(r) << path;
        return r ? ke::ToRgba8(r->color) : ke::Rgba8{};
    }
};

} // namespace

TEST_F(Materials, SharedMaterialsChangeEveryUserAndInstancesOnlyTheirOwner)
{
    ke::GameObject* a = ke::InstantiatePath("Hero.prefab");
    ke::GameObject* b = ke::InstantiatePath("Hero.prefab");
    ASSERT_TRUE(a && b);
    // Both clones have the path Hero(Clone)/Body, so a path alone cannot tell them apart; below,
    // record 0 stands for a and record 1 for b.
    a->transform()->SetPosition({-2, 0, 0});
    b->transform()->SetPosition({2, 0, 0});
    auto* ra = a->transform()->Find("Body")->GetComponent<ke::SpriteRenderer>();
    auto* rb = b->transform()->Find("Body")->GetComponent<ke::SpriteRenderer>();
    ASSERT_EQ(ra->sharedMaterial(), rb->sharedMaterial());
    EXPECT_EQ(ra->sharedMaterial()->name(), "Mat/Hero.mat");

    // Drawn colour = renderer colour x _Color.
    EXPECT_EQ(DrawnColor("Hero(Clone)/Body"), (ke::Rgba8{255, 128, 0, 128}));

    // Writing the shared material shows on both.
    ra->sharedMaterial()->SetColor(ke::Color(1, 1, 1, 0.25f));
    EXPECT_EQ(DrawnColor("Hero(Clone)/Body").a, 64);
    EXPECT_EQ(ke::ToRgba8(rs().frame().records()[1].color).a, 64);

    // The first material() call copies it for that renderer alone.
    EXPECT_FALSE(ra->hasMaterialInstance());
    ke::Material* own = ra->material();
    EXPECT_TRUE(ra->hasMaterialInstance());
    EXPECT_EQ(own, ra->material());
    EXPECT_NE(own, ra->sharedMaterial());
    EXPECT_EQ(own->name(), "Mat/Hero.mat (Instance)");
    // The copy's colour takes the place of the shared one in the product: {255, 128, 0} times
    // green leaves {0, 128, 0}, and the alpha returns to 255 because the copy has an alpha of 1.
    own->SetColor(ke::Color(0, 1, 0, 1));
    Build();
    EXPECT_EQ(ke::ToRgba8(rs().frame().records()[0].color), (ke::Rgba8{0, 128, 0, 255}));
    EXPECT_EQ(ke::ToRgba8(rs().frame().records()[1].color).a, 64);
    // Later shared changes no longer reach the instance.
    ra->sharedMaterial()->SetColor(ke::Color(1, 1, 1, 1));
    Build();
    EXPECT_EQ(ke::ToRgba8(rs().frame().records()[0].color), (ke::Rgba8{0, 128, 0, 255}));
    EXPECT_EQ(ke::ToRgba8(rs().frame().records()[1].color).a, 255);

    // The vertices carry the drawn colour.
    const ke::DrawList& list = rs().frame();
    bool green = false;
    for (auto& v : list.vertices()) green |= v.color == ke::Rgba8{0, 128, 0, 255};
    EXPECT_TRUE(green);
}

TEST_F(Materials, MainTextureReplacesTheSpriteAndPropertiesKeepTheirTypes)
{
    ke::GameObject* a = ke::InstantiatePath("Hero.prefab");
    auto* r = a->transform()->Find("Body")->GetComponent<ke::SpriteRenderer>();
    ke::Material* m = r->material();
    m->SetMainTexture(loader().Load<ke::Sprite>("Sprites/other.json"));
    EXPECT_EQ(r->drawnSprite()->name(), "Sprites/other.json");
    Build();
    // The other sprite is 50 px wide at 100 px per unit, half the width of the one in the prefab.
    EXPECT_NEAR(Record("Hero(Clone)/Body")->bounds.w, 54, 0.5f); // half a unit at 108 px per unit

    m->SetFloat("_Height", 2.5f);
    m->SetVector("_SphereCenter", {1, 2, 3, 0});
    EXPECT_FLOAT_EQ(m->GetFloat("_Height"), 2.5f);
    EXPECT_FLOAT_EQ(m->GetFloat("_SphereCenter", -1), -1); // another type reads as the fallback
    EXPECT_EQ(m->GetVector("_SphereCenter"), ke::Vec4(1, 2, 3, 0));
    m->SetColor("_Height", ke::Color::Black()); // a set replaces the value whatever its type
    // _Height now holds a colour, so reading it as a float gives the fallback of 7 and not the
    // earlier 2.5.
    EXPECT_FLOAT_EQ(m->GetFloat("_Height", 7), 7);
    EXPECT_FALSE(m->HasProperty("_Missing"));
}

TEST_F(Materials, MaterialFilesAreCheckedWithFileAndField)
{
    // Covers the value forms a property can take: a number, a hex colour, an array of four numbers
    // and, for _MainTex, the path of a sprite.
    Write("Mat/ok.mat",
          R"({"shader": "Game/Dissolve", "properties": {"_UpDpwnThreshold": 0, "_EdgeColor": "#00FF00",
        "_SphereCenter": [0, 1, 0, 0], "_MainTex": "Sprites/dot.json"}})");
    std::string err;
    ke::MaterialPtr ok = ke::LoadSharedMaterial(loader(), "Mat/ok.mat", err);
    ASSERT_TRUE(ok) << err;
    EXPECT_EQ(ok->shaderName(), "Game/Dissolve");
    EXPECT_TRUE(ok->mainTexture());
    EXPECT_EQ(ok, ke::LoadSharedMaterial(loader(), "Mat/ok.mat", err)); // one object per path

    // The expected texts begin with the place of the fault inside the JSON, except for the missing
    // sprite, where the sprite's own path has to appear.
    struct Bad
    {
        const char* json;
        const char* expect;
    } bad[] = {
        {R"({"shader": "Legacy/Bumped"})", "/shader: unknown shader \"Legacy/Bumped\""},
        {R"({"shader": "Sprites/Default", "colour": "#FFF"})", "/colour: unknown field"},
        {R"({"properties": {"_Color": "#GG0000"}})", "/properties/_Color: bad hex digit"},
        {R"({"properties": {"_V": [1, 2]}})", "/properties/_V: expected an array of 4 numbers"},
        {R"({"properties": {"_MainTex": "Sprites/none.json"}})", "Sprites/none.json"},
        {R"({"properties": {"_X": true}})", "/properties/_X: expected a number"},
    };
    int n = 0;
    for (auto& b : bad)
    {
        // Materials are shared by path, so each case gets a file of its own; this also ties the
        // path in the message to the file that was just written.
        std::string path = "Mat/bad" + std::to_string(n++) + ".mat";
        Write(path, b.json);
        std::string e;
        EXPECT_FALSE(ke::LoadSharedMaterial(loader(), path, e)) << b.json;
        EXPECT_NE(e.find(path), std::string::npos) << e;
        EXPECT_NE(e.find(b.expect), std::string::npos) << e;
    }
}

TEST_F(Materials, DissolveShrinksTrianglesAndPetrifyTurnsThemGrey)
{
    Write("Mat/Dissolve.mat", R"({"shader": "Game/Dissolve", "properties": {"_Color": "#FFFFFF"}})");
    Write("Sprites/body.json", R"({"size": [100, 200], "antialias": false, "shapes": [
        {"type": "box", "center": [50, 50], "size": [100, 100], "fill": "#E63946"},
        {"type": "box", "center": [50, 150], "size": [100, 100], "fill": "#E63946"},
        {"type": "circle", "center": [50, 100], "radius": 40, "fill": "#2EC4B6"}]})");
    auto* r = AddSprite("Enemy", {0, 0, 0}, loader().Load<ke::Sprite>("Sprites/body.json"));
    std::string err;
    r->SetSharedMaterial(ke::LoadSharedMaterial(loader(), "Mat/Dissolve.mat", err));
    ke::Material* m = r->material();
    // These two give the shader the sprite's extent in world units: 200 px at 100 px per unit is 2
    // high, and centred on y = 0 it begins at -1.
    m->SetFloat("_Height", 2);
    m->SetFloat("_CurPosY", -1);

    auto area = [&]
    {
        const ke::DrawList& l = Build();
        return TriangleArea(l.vertices(), l.indices(), 6); // after the camera's clear rectangle
    };
    float full = area();
    // Triangle areas are added without regard to overlap, so the circle counts on top of the boxes
    // behind it: 23328 for the 108 x 216 body plus about 5863 for a radius of 43.2 px.
    EXPECT_NEAR(full, 108 * 216 + 3.1416f * 43.2f * 43.2f, 5.0f);
    m->SetFloat("_UpDpwnThreshold", 0.5f);
    float half = area();
    // The limits are wide because the cut need not remove exactly half of the area at 0.5.
    EXPECT_LT(half, full * 0.8f);
    EXPECT_GT(half, full * 0.2f);
    // The top goes first: what is left sits low.
    Build();
    // The whole sprite reaches 960 + 108 = 1068, so its upper edge must have dropped by more than
    // 10 px.
    EXPECT_LT(Record("Enemy")->bounds.yMax(), 960 + 108 - 10);
    m->SetFloat("_UpDpwnThreshold", 1);
    EXPECT_NEAR(area(), 0, 1e-3f);

    // Petrify: the bottom turns grey first, the top keeps its colour.
    m->SetFloat("_UpDpwnThreshold", 0);
    m->SetFloat("_ThresholdColorValue", 0.45f);
    const ke::DrawList& l = Build();
    int greyLow = 0, redHigh = 0;
    for (auto& v : l.vertices())
    {
        // Grey means that red and green nearly match. The sprite's own colours cannot pass for it:
        // #E63946 has 230 and 57, #2EC4B6 has 46 and 196.
        bool grey = std::abs(int(v.color.r) - int(v.color.g)) < 12 && v.color.r < 200;
        if (v.pos.y < 960 - 80 && grey) ++greyLow;
        // At 80 px from the centre the circle, with its radius of 43.2 px, is out of reach, so the
        // sprite's vertices there belong to the boxes.
        if (v.pos.y > 960 + 80 && v.color == ke::ToRgba8(ke::Color::Hex(0xE63946))) ++redHigh;
    }
    EXPECT_GT(greyLow, 0);
    EXPECT_GT(redHigh, 0);

    // Without an amount the dissolve shader draws like the default one.
    m->SetFloat("_ThresholdColorValue", 0);
    // Both amounts are 0 again, so the full area must come back; the earlier cuts must not have
    // altered the sprite itself.
    EXPECT_NEAR(area(), full, 1e-2f);
}
