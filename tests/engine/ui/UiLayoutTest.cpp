/*
 * Checks where the row, column and grid layout groups and the content size fitter place and size
 * children, by comparing world rectangles with values worked out by hand. Tests either call
 * ApplyLayout directly or run a frame and let the engine lay out, which also covers when a layout
 * is redone. Rectangles are x, y, width, height with y growing upwards, so a list filled from the
 * top starts at its highest y. Most tests build their list with Container and read items back by
 * index.
 */
#include "UiTestScene.h"

#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/LinearLayoutGroup.h"

using namespace Eng;
using UiTest::UiFixture;
using Platform::e_TextAnchor;

namespace {

class UiLayoutTest : public UiFixture {
protected:
    // A 600 x 400 container at the screen's bottom-left corner with `count` children of the sizes given.
    RectTransform& Container(std::initializer_list<Vector2> sizes)
    {
        Canvas& canvas = MakeCanvas("Canvas");
        RectTransform& container = MakeRect(canvas.GetGameObject(), "List", 0, 0, 600, 400);
        int index = 0;
        // Items are named by their position in the list, which is how ItemRect finds them again.
        for (Vector2 size : sizes) {
            RectTransform& child = CreateUiObject(Engine(), "Item" + std::to_string(index++), container.GetGameObject());
            child.SetSizeDelta(size);
        }
        return container;
    }
    Platform::Rect ItemRect(int index)
    {
        // The lookup result is used unchecked, so the index must belong to an item that exists
        // under Canvas/List.
        return Engine().Find("Canvas/List/Item" + std::to_string(index))->GetComponent<RectTransform>()->WorldRect();
    }
};

// One row or column arrangement with the rectangles expected for its two children.
struct LinearCase {
    const char* Name;
    bool Horizontal;
    e_TextAnchor Alignment;
    Platform::Rect First;
    Platform::Rect Second;
};

// Lets a failing case print its name instead of the raw bytes of the struct.
std::ostream& operator<<(std::ostream& out, const LinearCase& c) { return out << c.Name; }

// Children 100 x 50 and 200 x 80; padding 10 left, 20 right, 30 top, 40 bottom; spacing 5.
const LinearCase LINEAR_CASES[] = {
    {"RowUpperLeft", true, e_TextAnchor::UpperLeft, {10, 320, 100, 50}, {115, 290, 200, 80}},
    {"RowMiddleCenter", true, e_TextAnchor::MiddleCenter, {142.5f, 180, 100, 50}, {247.5f, 165, 200, 80}},
    {"RowLowerRight", true, e_TextAnchor::LowerRight, {275, 40, 100, 50}, {380, 40, 200, 80}},
    {"ColumnUpperLeft", false, e_TextAnchor::UpperLeft, {10, 320, 100, 50}, {10, 235, 200, 80}},
    {"ColumnMiddleRight", false, e_TextAnchor::MiddleRight, {480, 222.5f, 100, 50}, {380, 137.5f, 200, 80}},
    {"ColumnLowerCenter", false, e_TextAnchor::LowerCenter, {245, 125, 100, 50}, {195, 40, 200, 80}},
};

class LinearLayoutTest : public UiLayoutTest, public ::testing::WithParamInterface<LinearCase> {};

TEST_P(LinearLayoutTest, PlacesChildrenInOrderWithinPaddingAtTheAlignment)
{
    const LinearCase& c = GetParam();
    RectTransform& list = Container({{100, 50}, {200, 80}});
    LinearLayoutGroup* group = nullptr;
    if (c.Horizontal)
        group = list.GetGameObject().AddComponent<HorizontalLayoutGroup>();
    else
        group = list.GetGameObject().AddComponent<VerticalLayoutGroup>();
    group->SetPadding({10, 20, 30, 40});
    group->SetSpacing(5);
    group->SetChildAlignment(c.Alignment);
    // No ApplyLayout here: the frame itself must notice the new group and place the children.
    Frames(1);

    EXPECT_EQ(ItemRect(0), c.First);
    EXPECT_EQ(ItemRect(1), c.Second);
}

// The case name becomes part of the test name, so it must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, LinearLayoutTest, ::testing::ValuesIn(LINEAR_CASES),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(UiLayoutTest, InactiveChildrenTakeNoPlaceAndStretchedChildrenKeepTheirSize)
{
    RectTransform& list = Container({{100, 50}, {100, 50}, {100, 50}});
    RectTransform& stretched = *Engine().Find("Canvas/List/Item2")->GetComponent<RectTransform>();
    // Anchors at 0 and 0.5 of the 600 wide list give a width of 300 with no size delta; the layout
    // must move the child without changing that.
    stretched.SetAnchors({0, 0}, {0.5f, 0});
    stretched.SetSizeDelta({0, 50}); // 300 wide from its anchors
    auto* group = list.GetGameObject().AddComponent<HorizontalLayoutGroup>();
    Engine().Find("Canvas/List/Item1")->SetActive(false);
    group->ApplyLayout();

    EXPECT_EQ(ItemRect(0), (Platform::Rect{0, 350, 100, 50}));
    // Item1 is inactive, so Item2 starts right after Item0 at 100 instead of 200.
    EXPECT_EQ(ItemRect(2), (Platform::Rect{100, 350, 300, 50}));
}

TEST_F(UiLayoutTest, SwitchedOffLayoutLeavesChildrenWhereTheyAre)
{
    RectTransform& list = Container({{100, 50}, {100, 50}});
    auto* group = list.GetGameObject().AddComponent<VerticalLayoutGroup>();
    Frames(1);
    EXPECT_EQ(ItemRect(1), (Platform::Rect{0, 300, 100, 50}));

    group->SetEnabled(false);
    // With the layout on, this would move Item1 up from 300 to 350, so an unchanged rectangle
    // proves that the group is idle.
    Engine().Find("Canvas/List/Item0")->SetActive(false);
    Frames(3);
    EXPECT_EQ(ItemRect(1), (Platform::Rect{0, 300, 100, 50}));

    // Switching the group back on must pick up the change made while it was off.
    group->SetEnabled(true);
    Frames(1);
    EXPECT_EQ(ItemRect(1), (Platform::Rect{0, 350, 100, 50}));
}

// A settled layout is not redone every frame, so each change it depends on must bring it back.
TEST_F(UiLayoutTest, ASettledLayoutFollowsEveryChangeItDependsOn)
{
    RectTransform& list = Container({{100, 50}, {100, 50}});
    auto* group = list.GetGameObject().AddComponent<VerticalLayoutGroup>();
    Frames(1);
    // Everything below compares against this settled state, so there is no point in going on
    // without it.
    ASSERT_EQ(ItemRect(1), (Platform::Rect{0, 300, 100, 50}));

    Engine().Find("Canvas/List/Item0")->GetComponent<RectTransform>()->SetSizeDelta({100, 80});
    Frames(1);
    // 400 - 80 - 50 = 270; the steps build on each other, so their order matters for the numbers.
    EXPECT_EQ(ItemRect(1), (Platform::Rect{0, 270, 100, 50})) << "a child's size";

    group->SetSpacing(10);
    Frames(1);
    EXPECT_EQ(ItemRect(1), (Platform::Rect{0, 260, 100, 50})) << "the group's settings";

    Engine().Find("Canvas/List/Item0")->SetActive(false);
    Frames(1);
    EXPECT_EQ(ItemRect(1), (Platform::Rect{0, 350, 100, 50})) << "a child's active flag";

    RectTransform& added = CreateUiObject(Engine(), "Item2", list.GetGameObject());
    added.SetSizeDelta({100, 50});
    Frames(1);
    // Item0 is still hidden and the spacing still 10: Item1 takes 350 to 400, so the new item's
    // bottom is 350 - 10 - 50 = 290.
    EXPECT_EQ(ItemRect(2), (Platform::Rect{0, 290, 100, 50})) << "a new child";

    list.SetSizeDelta({600, 500});
    Frames(1);
    // The list keeps its bottom edge and grows upwards, so the first visible item moves to 500 -
    // 50 = 450.
    EXPECT_EQ(ItemRect(1), (Platform::Rect{0, 450, 100, 50})) << "the group's own size";
}

// One grid constraint with the place of the fourth cell, which shows both the column count and the
// fill order, and the size the grid asks for.
struct GridCase {
    const char* Name;
    e_GridConstraint Constraint;
    int Count;
    e_TextAnchor Alignment;
    Platform::Rect Fourth; // the fourth of five 100 x 100 cells, spacing 10
    Vector2 Preferred;
};

std::ostream& operator<<(std::ostream& out, const GridCase& c) { return out << c.Name; }

// Two fixed columns need three rows for five cells: 210 x 320, with the fourth cell in the second
// row and column at y 400 - 110 - 100 = 190. Two fixed rows need three columns, so the fourth cell
// opens the second row. Centred, the 210 x 320 block starts at x 195 with its top at 360, which
// puts the fourth cell at (305, 150).
const GridCase GRID_CASES[] = {
    // 600 wide fits 5 columns of 110: one row.
    {"FlexibleFillsTheWidth", e_GridConstraint::Flexible, 1, e_TextAnchor::UpperLeft, {330, 300, 100, 100}, {540, 100}},
    {"FixedColumns", e_GridConstraint::FixedColumnCount, 2, e_TextAnchor::UpperLeft, {110, 190, 100, 100}, {210, 320}},
    {"FixedRows", e_GridConstraint::FixedRowCount, 2, e_TextAnchor::UpperLeft, {0, 190, 100, 100}, {320, 210}},
    {"FixedColumnsCentred", e_GridConstraint::FixedColumnCount, 2, e_TextAnchor::MiddleCenter, {305, 150, 100, 100},
     {210, 320}},
};

class GridLayoutTest : public UiLayoutTest, public ::testing::WithParamInterface<GridCase> {};

TEST_P(GridLayoutTest, FillsRowsLeftToRightThenDown)
{
    const GridCase& c = GetParam();
    // The children start at 1 x 1, so a width of 100 later can only come from the grid.
    RectTransform& list = Container({{1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}});
    auto* grid = list.GetGameObject().AddComponent<GridLayoutGroup>();
    grid->SetCellSize({100, 100});
    grid->SetSpacing({10, 10});
    grid->SetConstraint(c.Constraint, c.Count);
    grid->SetChildAlignment(c.Alignment);
    grid->ApplyLayout();

    EXPECT_EQ(ItemRect(3), c.Fourth);
    EXPECT_EQ(ItemRect(0).Width, 100.0f); // cells set the size
    EXPECT_EQ(grid->PreferredSize(), c.Preferred);
}

INSTANTIATE_TEST_SUITE_P(Cases, GridLayoutTest, ::testing::ValuesIn(GRID_CASES),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(UiLayoutTest, ContentSizeFitterSizesToTheLayoutAndNestedListsSettleInOnePass)
{
    // A column of two rows; each row fits its own children.
    Canvas& canvas = MakeCanvas("Canvas");
    // The starting size of 10 x 10 matches no expected result, so the fitter has to replace it.
    RectTransform& column = MakeRect(canvas.GetGameObject(), "Column", 0, 0, 10, 10);
    column.SetAnchors({0, 1}, {0, 1});
    // With anchors and pivot at the top-left corner, resizing moves only the right and bottom
    // edges.
    column.SetPivot({0, 1});
    column.SetAnchoredPosition({0, 0});
    column.GetGameObject().AddComponent<VerticalLayoutGroup>()->SetSpacing(10);
    auto* columnFit = column.GetGameObject().AddComponent<ContentSizeFitter>();
    columnFit->SetHorizontalFit(e_FitMode::PreferredSize);
    columnFit->SetVerticalFit(e_FitMode::PreferredSize);
    for (int r = 0; r < 2; ++r) {
        RectTransform& row = CreateUiObject(Engine(), "Row" + std::to_string(r), column.GetGameObject());
        auto* layout = row.GetGameObject().AddComponent<HorizontalLayoutGroup>();
        layout->SetPadding({5, 5, 5, 5});
        auto* fit = row.GetGameObject().AddComponent<ContentSizeFitter>();
        fit->SetHorizontalFit(e_FitMode::PreferredSize);
        fit->SetVerticalFit(e_FitMode::PreferredSize);
        // Two cells in the first row and three in the second: 2 x 50 + 10 = 110 and 3 x 50 + 10 =
        // 160 wide, both 40 + 10 = 50 high.
        for (int i = 0; i < r + 2; ++i)
            CreateUiObject(Engine(), "Cell" + std::to_string(i), row.GetGameObject()).SetSizeDelta({50, 40});
    }
    // A single call on the outermost group must size the rows first, since the column's size and
    // the rows' places depend on them.
    column.GetGameObject().GetComponent<VerticalLayoutGroup>()->ApplyLayout();

    // Rows: 110 x 50 and 160 x 50; the column: 160 x 110, hanging from the top-left corner.
    EXPECT_EQ(column.WorldRect(), (Platform::Rect{0, 1810, 160, 110}));
    EXPECT_EQ(Engine().Find("Canvas/Column/Row1")->GetComponent<RectTransform>()->WorldRect(),
              (Platform::Rect{0, 1810, 160, 50}));
    // The third cell starts after the left padding and two cells, 5 + 100 = 105, and above the
    // bottom padding, 1810 + 5 = 1815.
    EXPECT_EQ(Engine().Find("Canvas/Column/Row1/Cell2")->GetComponent<RectTransform>()->WorldRect(),
              (Platform::Rect{105, 1815, 50, 40}));

    // Switched off, the fitter leaves the size alone.
    columnFit->SetEnabled(false);
    // With the fitter on, the column would shrink to the first row, 110 x 50.
    Engine().Find("Canvas/Column/Row1")->SetActive(false);
    Frames(1);
    EXPECT_EQ(column.Size(), (Vector2{160, 110}));
}

} // namespace
