#include "engine/assets/template.h"
#include "ui_fixture.h"

using namespace ke;
using kt::UiTest;

using kt::ExpectRect;

namespace
{

void ExpectVec(Vec2 a, Vec2 b)
{
    EXPECT_NEAR(a.x, b.x, 1e-3f);
    EXPECT_NEAR(a.y, b.y, 1e-3f);
}

/// A parent of 400 x 200 (pivot at its centre) at the world origin.
RectTransform* MakeParent(Scene& s)
{
    GameObject* p = s.CreateObject("parent");
    auto* rt = p->AddComponent<RectTransform>();
    rt->SetSizeDelta({400, 200});
    return rt;
}

} // namespace

TEST_F(UiTest, AnchorsPivotAndSizeDeltaPlaceTheRect)
{
    RectTransform* parent = MakeParent(scene());
    GameObject* c = scene().CreateObject("c", parent);
    auto* rt = c->AddComponent<RectTransform>();
    // Anchored to the parent's top-right corner, pivot top-right, 10 px in from each edge.
    rt->SetAnchors({1, 1}, {1, 1});
    rt->SetPivot({1, 1});
    rt->SetSizeDelta({50, 30});
    rt->SetAnchoredPosition({-10, -10});
    ExpectRect(rt->rect(), -50, -30, 50, 30);
    ExpectVec(rt->localPosition().xy(), {190, 90});
    ExpectRect(rt->RectIn(parent), 140, 60, 50, 30);

    // Stretched horizontally with 20 px insets: the width follows the parent.
    rt->SetAnchors({0, 0.5f}, {1, 0.5f});
    rt->SetPivot({0.5f, 0.5f});
    rt->SetOffsetMin({20, -15});
    rt->SetOffsetMax({-20, 15});
    ExpectRect(rt->rect(), -180, -15, 360, 30);
    ExpectVec(rt->sizeDelta(), {-40, 30});
    ExpectVec(rt->offsetMin(), {20, -15});
    ExpectVec(rt->offsetMax(), {-20, 15});
    parent->SetSizeDelta({600, 200});
    ExpectRect(rt->rect(), -280, -15, 560, 30);
    ExpectRect(rt->RectIn(parent), -280, -15, 560, 30);
}

TEST_F(UiTest, ParentResizeKeepsTheAnchoredPositionAndDirectMovesUpdateIt)
{
    RectTransform* parent = MakeParent(scene());
    GameObject* c = scene().CreateObject("c", parent);
    auto* rt = c->AddComponent<RectTransform>();
    rt->SetAnchors({0, 0}, {0, 0}); // lower-left corner of the parent
    rt->SetAnchoredPosition({30, 40});
    ExpectVec(rt->localPosition().xy(), {-170, -60});
    parent->SetSizeDelta({1000, 1000});
    ExpectVec(rt->anchoredPosition(), {30, 40});
    ExpectVec(rt->localPosition().xy(), {-470, -460});
    // Moving the transform itself (as a tween of the local position does) moves the anchored position.
    rt->SetLocalPosition({-400, -400, 5});
    ExpectVec(rt->anchoredPosition(), {100, 100});
    EXPECT_FLOAT_EQ(rt->anchoredPosition3D().z, 5);
    // A pivot change keeps the anchored position: the rect moves around the pivot.
    rt->SetPivot({0, 0});
    ExpectVec(rt->anchoredPosition(), {100, 100});
    ExpectRect(rt->RectIn(parent), -400, -400, 100, 100);
}

TEST_F(UiTest, SetSizeWithCurrentAnchorsAndParentEdges)
{
    RectTransform* parent = MakeParent(scene());
    auto* rt = scene().CreateObject("c", parent)->AddComponent<RectTransform>();
    rt->SetAnchors({0.25f, 0}, {0.75f, 1}); // spans 200 x 200 of the parent
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 300);
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, 50);
    ExpectVec(rt->sizeDelta(), {100, -150});
    EXPECT_FLOAT_EQ(rt->rect().w, 300);
    EXPECT_FLOAT_EQ(rt->rect().h, 50);

    rt->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Left, 10, 80);
    rt->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 5, 40);
    ExpectRect(rt->RectIn(parent), -190, 55, 80, 40);
}

TEST_F(UiTest, ReparentingKeepsWorldOrAnchoredPosition)
{
    RectTransform* a = MakeParent(scene());
    GameObject* bObj = scene().CreateObject("b");
    auto* b = bObj->AddComponent<RectTransform>();
    b->SetSizeDelta({100, 100});
    b->SetLocalPosition({500, 0, 0});
    auto* c = scene().CreateObject("c", a)->AddComponent<RectTransform>();
    c->SetAnchors({1, 1}, {1, 1});
    c->SetAnchoredPosition({-20, -20});
    Vec3 world = c->position();

    c->SetParent(b); // keeps the world position: the anchored position absorbs the move
    EXPECT_NEAR(c->position().x, world.x, 1e-3f);
    EXPECT_NEAR(c->position().y, world.y, 1e-3f);
    ExpectVec(c->anchoredPosition(), {world.x - 500 - 50, world.y - 50});

    c->SetAnchoredPosition({-20, -20});
    c->SetParent(a, false); // keeps the anchored position in the new parent
    ExpectVec(c->anchoredPosition(), {-20, -20});
    ExpectVec(c->localPosition().xy(), {180, 80});
}

TEST_F(UiTest, TemplatesSetRectFields)
{
    Json j = Json::parse(R"({
      "name": "Panel",
      "components": [ { "type": "RectTransform", "sizeDelta": [400, 300] } ],
      "children": [ { "name": "Corner", "position": [0, 0, 7],
                      "components": [ { "type": "RectTransform", "anchorMin": [1, 0], "anchorMax": [1, 0],
                                        "pivot": [1, 0], "sizeDelta": [40, 20], "anchoredPosition": [-5, 5] } ] } ]
    })");
    std::string error;
    auto t = Template::FromJson(j, h.game().Service<AssetLoader>(), "test/panel.prefab", error);
    ASSERT_TRUE(t) << error;
    GameObject* go =
        Instantiate(AssetHandle<Template>(std::shared_ptr<const Template>(std::move(t)), "panel"));
    ASSERT_TRUE(go);
    auto* corner = AsRect(go->transform()->Find("Corner"));
    ASSERT_TRUE(corner);
    ExpectRect(corner->RectIn(go->transform()), 155, -145, 40, 20);
    EXPECT_FLOAT_EQ(corner->localPosition().z, 7);
}
