#include "GuiTestScene.h"

#include "engine/ui/ScrollRect.h"

using Kav::Core::GUI::GUIHorizontalScrollRect;

namespace {

// A 500 x 500 horizontal scroll area at the bottom-left corner with 1500 units of content and the
// drag marker on its object.
class GUIHorizontalScrollRectTest : public GuiTest::GuiFixture {
protected:
    GUIHorizontalScrollRectTest()
    {
        Eng::GameObject& view = MakeRect(CanvasObject(), "Scroll", 0, 0, 500, 500).GetGameObject();
        view.AddComponent<Eng::Image>();
        Eng::RectTransform& content = Eng::CreateUiObject(Engine(), "Content", view);
        content.SetAnchors({0, 1}, {0, 1});
        content.SetPivot({0, 1});
        content.SetSizeDelta({1500, 500});
        auto* scroll = view.AddComponent<Eng::ScrollRect>();
        scroll->SetContent(&content);
        scroll->SetVertical(false);
        m_Marker = view.AddComponent<GUIHorizontalScrollRect>();
    }

    // Down, and moves far enough to begin a drag.
    void BeginDrag()
    {
        Engine().Input().PointerDown(250, 250);
        Frames(1);
        Engine().Input().PointerMove(200, 250);
        Frames(1);
        Engine().Input().PointerMove(150, 250);
        Frames(1);
    }

    GUIHorizontalScrollRect* m_Marker = nullptr;
};

TEST_F(GUIHorizontalScrollRectTest, TheFlagHoldsDuringTheDragAndDropsOneFrameAfterItEnds)
{
    EXPECT_FALSE(GUIHorizontalScrollRect::HorizontalScrollRectDragging);
    BeginDrag();
    EXPECT_TRUE(GUIHorizontalScrollRect::HorizontalScrollRectDragging);

    Engine().Input().PointerUp(150, 250);
    Frames(1); // the drag ends; a swipe seen in this frame must still be ignored
    EXPECT_TRUE(GUIHorizontalScrollRect::HorizontalScrollRectDragging);
    Frames(1);
    EXPECT_FALSE(GUIHorizontalScrollRect::HorizontalScrollRectDragging);
}

TEST_F(GUIHorizontalScrollRectTest, ANewDragRightAfterTheLastKeepsTheFlag)
{
    BeginDrag();
    Engine().Input().PointerUp(150, 250);
    Frames(1);
    BeginDrag(); // the drop of the last drag is due in the first of these frames
    EXPECT_TRUE(GUIHorizontalScrollRect::HorizontalScrollRectDragging);
}

TEST_F(GUIHorizontalScrollRectTest, AMarkerSwitchedOffMidDragDropsTheFlag)
{
    BeginDrag();
    m_Marker->GetGameObject().SetActive(false);
    EXPECT_FALSE(GUIHorizontalScrollRect::HorizontalScrollRectDragging);
    Engine().Input().PointerUp(150, 250);
    Frames(2);
    EXPECT_FALSE(GUIHorizontalScrollRect::HorizontalScrollRectDragging);
}

} // namespace
