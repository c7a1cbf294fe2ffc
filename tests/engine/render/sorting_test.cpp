/*
 * Checks which renderers a frame draws and in what order. The tests build small scenes of white
 * squares, build a frame and compare the recorded paths with a list worked out by hand. Layer,
 * order, z and hierarchy decide the order within one camera; camera depth and culling masks decide
 * between cameras; canvas passes follow the camera they name, or all cameras if they name none.
 * Layer 5 serves as the UI layer, split off by giving the two cameras opposite masks.
 */
#include "render_fixture.h"

using namespace kt;

TEST_F(RenderTest, DrawOrderIsLayerThenOrderThenZThenHierarchy)
{
    // The list runs from back to front: what is in Background draws before Default, and Foreground
    // comes last.
    rs().SetSortingLayers({"Background", "Default", "Foreground"});
    MakeCamera();
    auto sq = Square(ke::Color::White());
    struct Spec
    {
        const char* name;
        const char* layer;
        int order;
        // The values set the keys against each other. "fg" has the lowest order but the front
        // layer, so it still draws last; "ordered" has the farthest z, but order 1 puts it after
        // everything with order 0 in Default.
        float z;
    } specs[] = {
        {"fg", "Foreground", -5, 0}, {"bgHigh", "Background", 3, 0}, {"bgLow", "Background", -1, 0},
        {"farZ", "Default", 0, 5},   {"nearZ", "Default", 0, -5},    {"first", "Default", 0, 0},
        {"second", "Default", 0, 0}, {"ordered", "Default", 1, 9},
    };
    for (auto& s : specs)
    {
        auto* r = AddSprite(s.name, {0, 0, s.z}, sq);
        r->sortingLayerName = s.layer;
        r->sortingOrder = s.order;
    }
    Build();
    // In Default with order 0, z falls from 5 through 0 to -5, far to near. "first" and "second"
    // tie on all three keys and keep the order in which they were created.
    std::vector<std::string> expect = {"bgLow",  "bgHigh", "farZ",    "first",
                                       "second", "nearZ",  "ordered", "fg"};
    EXPECT_EQ(DrawnPaths(), expect);

    // Hierarchy order is depth-first: a child draws after its parent, before the parent's next sibling.
    scene().DestroyImmediate(scene().Find("second"));
    auto* child = AddSprite("child", {0, 0, 0}, sq, scene().Find("first")->transform());
    child->sortingLayerName = "Default";
    Build();
    expect = {"bgLow", "bgHigh", "farZ", "first", "first/child", "nearZ", "ordered", "fg"};
    EXPECT_EQ(DrawnPaths(), expect);

    // An unknown layer draws as Default and is reported once.
    child->sortingLayerName = "Nowhere";
    // Two builds with the same bad name, so that a warning repeated every frame would be counted
    // twice.
    Build();
    Build();
    EXPECT_EQ(h.log().Count("unknown sorting layer \"Nowhere\""), 1u);
}

TEST_F(RenderTest, CamerasDrawTheirLayersInDepthOrderAndCull)
{
    ke::Camera* world = MakeCamera("Main Camera");
    // Every layer but 5, while the UI camera takes layer 5 alone, so no object is drawn by both.
    world->cullingMask = ~(1u << 5);
    ke::Camera* ui = MakeCamera("UICam", {100, 0}, false);
    ui->depth = 1;
    ui->cullingMask = 1u << 5;
    // Depth 1 draws this camera second; a clear here would wipe out what the world camera has
    // drawn.
    ui->clearFlags = ke::CameraClear::Nothing;

    auto sq = Square(ke::Color::White());
    AddSprite("hero", {0, 0, 0}, sq);
    auto* preview = AddSprite("preview", {100, 0, 0}, sq);
    preview->gameObject()->SetLayer(5);
    // The view is 1080 / 108 = 10 units wide, so it ends at x = 5, far short of 40. The object's
    // layer keeps it out of the UI camera.
    AddSprite("offscreen", {40, 0, 0}, sq); // outside the world camera's view
    // Stands in full view of the world camera, so only its disabled state can keep it out of the
    // list.
    auto* hidden = AddSprite("disabled", {0, 1, 0}, sq);
    hidden->SetEnabled(false);

    const ke::DrawList& list = Build();
    EXPECT_EQ(DrawnPaths(), (std::vector<std::string>{"hero", "preview"}));
    EXPECT_EQ(Record("hero")->camera, "Main Camera");
    EXPECT_EQ(Record("preview")->camera, "UICam");
    // Both show at the screen centre of their own camera.
    EXPECT_NEAR(Record("preview")->bounds.center().x, 540, 0.5f);
    EXPECT_TRUE(preview->isVisible());
    EXPECT_FALSE(scene().Find("offscreen")->GetComponent<ke::SpriteRenderer>()->isVisible());
    // The world camera cleared its rectangle first; the UI camera did not.
    ASSERT_FALSE(list.commands().empty());
    // The clear is the first thing in the list, so its first vertex must have the world camera's
    // background colour.
    EXPECT_EQ(list.vertices()[0].color, ke::ToRgba8(world->backgroundColor));
}

TEST_F(RenderTest, CanvasPassesDrawAfterTheirCameraAndOwnTheirRenderers)
{
    ke::Camera* world = MakeCamera("Main Camera");
    world->cullingMask = ~(1u << 5);
    ke::Camera* ui = MakeCamera("UICam", {0, 0}, false);
    ui->depth = 1;
    ui->cullingMask = 1u << 5;
    ui->clearFlags = ke::CameraClear::Nothing;

    auto sq = Square(ke::Color::White());
    AddSprite("world", {0, 0, 0}, sq);
    ke::GameObject* canvas = scene().CreateObject("Canvas");
    canvas->SetLayer(5);
    ke::GameObject* panel = scene().CreateObject("Panel", canvas->transform());
    auto* model = AddSprite("Model", {0, 0, 0}, sq, panel->transform());
    model->gameObject()->SetLayer(5);
    AddSprite("loose", {1, 0, 0}, sq)->gameObject()->SetLayer(5); // UI layer, not under the canvas

    // Filled by the callbacks below. They capture locals of this test by reference, so frames may
    // be built only while those are alive.
    std::vector<std::string> order;
    ke::CanvasPassDef top;
    top.camera = ui;
    // Added first but with the higher order, so it must still run after "main", whose order is
    // left at its default.
    top.sortingOrder = 600;
    top.draw = [&](ke::CanvasDrawContext& ctx)
    {
        order.push_back("top");
        ctx.list.AddRectFilled({0, 0, 10, 10}, ke::Color::White());
        ctx.list.Record({"image", "Canvas/Top", "", "", "", 600, 0, {0, 0, 10, 10}, ke::Color::White(), 2});
    };
    ke::CanvasPassDef main;
    main.camera = ui;
    // Renderers under this root are taken out of the camera's own drawing and wait for
    // DrawRenderers. "loose" is on the same layer but outside the root, so the camera draws it
    // before the passes.
    main.root = canvas->transform();
    main.draw = [&](ke::CanvasDrawContext& ctx)
    {
        order.push_back("main");
        EXPECT_EQ(ctx.camera, ui);
        ctx.list.Record(
            {"image", "Canvas/Panel", "", "", "", 0, 0, {0, 0, 1080, 1920}, ke::Color::White(), 2});
        // Called after the panel's record, which puts the model on top of the panel and ahead of
        // the "top" pass.
        ctx.DrawRenderers(panel->transform());
        ctx.DrawRenderers(panel->transform()); // a second call draws nothing more
    };
    ke::CanvasPassDef overlay; // screen space: after every camera
    overlay.draw = [&](ke::CanvasDrawContext& ctx)
    {
        order.push_back("overlay");
        EXPECT_EQ(ctx.camera, nullptr);
    };
    // The returned handle is what RemoveCanvasPass takes further down.
    int tTop = rs().AddCanvasPass(top);
    rs().AddCanvasPass(main);
    rs().AddCanvasPass(overlay);
    Build();
    EXPECT_EQ(order, (std::vector<std::string>{"main", "top", "overlay"}));
    EXPECT_EQ(DrawnPaths(), (std::vector<std::string>{"world", "loose", "Canvas/Panel", "Canvas/Panel/Model",
                                                      "Canvas/Top"}));
    EXPECT_EQ(Record("Canvas/Panel/Model")->camera, "UICam");

    rs().RemoveCanvasPass(tTop);
    // The callbacks append on each build, so the names of the first one must go before the second
    // is checked.
    order.clear();
    Build();
    EXPECT_EQ(order, (std::vector<std::string>{"main", "overlay"}));
}
