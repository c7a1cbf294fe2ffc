#include "engine/ui/layout_group.h"
#include "ui_fixture.h"

using namespace ke;
using kt::UiTest;

using kt::ExpectRect;

namespace
{

/// Bounds of each child in the group's space.
std::vector<Rect> ChildRects(GameObject* group)
{
    std::vector<Rect> out;
    for (Transform* c : group->transform()->children())
        if (c->gameObject()->activeSelf()) out.push_back(AsRect(c)->RectIn(group->transform()));
    return out;
}

} // namespace

struct LayoutTest : UiTest
{
    GameObject* group = nullptr;
    void SetUp() override
    {
        GameObject* canvas = kt::MakeCanvas(scene());
        // A 600 x 200 group centred on the screen: its local rect is (-300, -100) .. (300, 100).
        group = kt::MakeBox(scene(), "Group", canvas->transform(), {540, 960}, {600, 200});
    }
    void AddChildren(int n, Vec2 size)
    {
        for (int i = 0; i < n; ++i)
            kt::MakeBox(scene(), ("c" + std::to_string(i)).c_str(), group->transform(), {0, 0}, size);
    }
};

TEST_F(LayoutTest, HorizontalRowWithPaddingSpacingAndAlignment)
{
    AddChildren(3, {100, 50});
    auto* row = group->AddComponent<HorizontalLayoutGroup>();
    row->padding = {10, 20, 30, 40};
    row->spacing = 5;
    h.RunFrames(1);
    auto r = ChildRects(group);
    ASSERT_EQ(r.size(), 3u);
    ExpectRect(r[0], -290, 20, 100, 50); // 10 from the left, 30 below the top
    ExpectRect(r[1], -185, 20, 100, 50);
    ExpectRect(r[2], -80, 20, 100, 50);

    // Centred: 310 of width used, (600 - 30 - 310) / 2 = 130 free on each side of the padded room.
    row->childAlignment = TextAnchor::MiddleCenter;
    h.RunFrames(1);
    r = ChildRects(group);
    ExpectRect(r[0], -160, -20, 100, 50); // y: 30 + (200 - 70 - 50) / 2 = 70 below the top
    ExpectRect(r[2], 50, -20, 100, 50);

    // An inactive child takes no place.
    group->transform()->GetChild(1)->gameObject()->SetActive(false);
    row->childAlignment = TextAnchor::LowerRight;
    h.RunFrames(1);
    r = ChildRects(group);
    ASSERT_EQ(r.size(), 2u);
    ExpectRect(r[1], 180, -60, 100, 50); // 20 from the right, 40 above the bottom
    ExpectRect(r[0], 75, -60, 100, 50);
}

TEST_F(LayoutTest, ControlledSizesShareTheRoom)
{
    AddChildren(4, {10, 10});
    auto* row = group->AddComponent<HorizontalLayoutGroup>();
    row->spacing = 20;
    row->childControlWidth = true;
    row->childControlHeight = true;
    h.RunFrames(1);
    auto r = ChildRects(group);
    ASSERT_EQ(r.size(), 4u);
    for (int i = 0; i < 4; ++i) ExpectRect(r[size_t(i)], -300 + 155 * float(i), -100, 135, 200);
}

TEST_F(LayoutTest, VerticalColumnFromTheTop)
{
    AddChildren(2, {80, 40});
    auto* col = group->AddComponent<VerticalLayoutGroup>();
    col->spacing = 10;
    col->childAlignment = TextAnchor::UpperCenter;
    h.RunFrames(1);
    auto r = ChildRects(group);
    ExpectRect(r[0], -40, 60, 80, 40);
    ExpectRect(r[1], -40, 10, 80, 40);
}

TEST_F(LayoutTest, GridCellsCornersAndConstraints)
{
    AddChildren(5, {1, 1});
    auto* grid = group->AddComponent<GridLayoutGroup>();
    grid->cellSize = {100, 50};
    grid->spacing = {10, 10};
    h.RunFrames(1);
    // Flexible: (600 + 10) / 110 = 5 columns fit: one row.
    auto r = ChildRects(group);
    ASSERT_EQ(r.size(), 5u);
    for (int i = 0; i < 5; ++i) ExpectRect(r[size_t(i)], -300 + 110 * float(i), 50, 100, 50);

    grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = 2;
    grid->startCorner = GridLayoutGroup::Corner::UpperRight;
    h.RunFrames(1);
    r = ChildRects(group);
    // Two columns, rows from the top; from the right corner the first cell is in the right column.
    ExpectRect(r[0], -190, 50, 100, 50);
    ExpectRect(r[1], -300, 50, 100, 50);
    ExpectRect(r[2], -190, -10, 100, 50);
    ExpectRect(r[4], -190, -70, 100, 50);

    // Column-first with a fixed row count; the inactive cell is skipped.
    grid->startCorner = GridLayoutGroup::Corner::UpperLeft;
    grid->startAxis = GridLayoutGroup::Axis::Vertical;
    grid->constraint = GridLayoutGroup::Constraint::FixedRowCount;
    group->transform()->GetChild(0)->gameObject()->SetActive(false);
    h.RunFrames(1);
    r = ChildRects(group);
    ASSERT_EQ(r.size(), 4u);
    ExpectRect(r[0], -300, 50, 100, 50);
    ExpectRect(r[1], -300, -10, 100, 50);
    ExpectRect(r[2], -190, 50, 100, 50);
    int cols = 0, rows = 0, per = 0;
    grid->CellCounts(4, cols, rows, per);
    EXPECT_EQ(cols, 2);
    EXPECT_EQ(rows, 2);
}
