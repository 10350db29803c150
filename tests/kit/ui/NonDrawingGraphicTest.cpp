// The invisible touch blocker with holes: touches pass through the holes and are taken elsewhere
// over its rectangle; it draws nothing.

#include "kit/ui/NonDrawingGraphic.h"

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiObjects.h"
#include "support/HeadlessEngine.h"

#include <gtest/gtest.h>

using KestrovaUi::NonDrawingGraphic;

namespace {

// Checks which touches an invisible blocker takes and which it lets through. The fixture puts the
// blocker on a canvas as a 200 by 200 pixel square in the screen's corner, and the tests add holes
// to it and ask about single points. HitTest gives the full answer, from rectangle and holes
// together, while IsRaycastLocationValid speaks of the holes alone. A hole may also carry a
// distance, which counts only once a camera far plane has been set.
class NonDrawingGraphicTest : public KavTest::EngineFixture {
protected:
    void SetUp() override
    {
        Eng::Canvas& canvas = Eng::CreateCanvasObject(Engine(), "Canvas");
        Eng::RectTransform& blocker = Eng::CreateUiObject(Engine(), "Blocker", canvas.GetGameObject());
        // 200 x 200 pixels at the bottom-left corner of the screen.
        blocker.SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
        blocker.SetPivot({0.0f, 0.0f});
        blocker.SetAnchoredPosition({0.0f, 0.0f});
        // Sizes are in canvas units, so the pixels are divided by the scale factor: at a factor of
        // 2, 100 units cover 200 pixels. The points in the tests are then screen pixels at any
        // scale.
        blocker.SetSizeDelta({200.0f / canvas.ScaleFactor(), 200.0f / canvas.ScaleFactor()});
        Graphic = blocker.GetGameObject().AddComponent<NonDrawingGraphic>();
        Frames(1);
    }

    NonDrawingGraphic* Graphic = nullptr;
};

TEST_F(NonDrawingGraphicTest, TouchesPassThroughHolesOnly)
{
    Graphic->AddHole(Platform::Rect{50, 50, 20, 20});
    // The hole runs from 50 to 70 on both axes with its lower edge included, so 71 is just
    // outside. At (300, 300) no hole is hit and the location is valid, yet HitTest is false
    // because the point misses the rectangle.
    const struct {
        Eng::Vector2 Point;
        bool InHole;
        bool Taken;
    } CASES[] = {
        {{10, 10}, false, true},    // on the element
        {{60, 60}, true, false},    // inside the hole
        {{50, 50}, true, false},    // on the hole's edge
        {{71, 60}, false, true},    // just beside it
        {{300, 300}, false, false}, // outside the element
    };
    for (const auto& entry : CASES) {
        EXPECT_EQ(Graphic->HitTest(entry.Point), entry.Taken) << entry.Point.x << ", " << entry.Point.y;
        EXPECT_EQ(Graphic->IsRaycastLocationValid(entry.Point), !entry.InHole) << entry.Point.x << ", " << entry.Point.y;
    }
}

TEST_F(NonDrawingGraphicTest, RemovingAHoleRemovesEveryEqualEntry)
{
    const Platform::Rect hole{50, 50, 20, 20};
    const Platform::Rect other{100, 100, 10, 10};
    Graphic->AddHole(hole);
    Graphic->AddHole(other);
    // The same hole is added twice; one RemoveHole must drop both entries, or (60, 60) would still
    // let touches through.
    Graphic->AddHole(hole);
    Graphic->RemoveHole(hole);
    ASSERT_EQ(Graphic->Holes().size(), 1u);
    EXPECT_EQ(Graphic->Holes().front().Rect, other);
    EXPECT_TRUE(Graphic->HitTest({60, 60}));
    EXPECT_FALSE(Graphic->HitTest({105, 105}));
}

TEST_F(NonDrawingGraphicTest, AHoleBeyondTheCamerasFarPlaneDoesNotLetTouchesThrough)
{
    Graphic->AddHole(NonDrawingGraphic::Hole{Platform::Rect{50, 50, 20, 20}, 500.0f});
    EXPECT_FALSE(Graphic->HitTest({60, 60})) << "without a camera every hole counts";
    // The hole lies at distance 500: a far plane of 1000 keeps it open, and one of 100 leaves it
    // out, so the touch is taken again.
    Graphic->SetCameraFarPlane(1000.0f);
    EXPECT_FALSE(Graphic->HitTest({60, 60}));
    Graphic->SetCameraFarPlane(100.0f);
    EXPECT_TRUE(Graphic->HitTest({60, 60}));
}

TEST_F(NonDrawingGraphicTest, ItDrawsNothing)
{
    Platform::UiDrawItem item;
    Graphic->DescribeTo(item, 1.0f);
    EXPECT_EQ(item.Color.A, 0.0f);
    EXPECT_FALSE(Graphic->NeedsRedraw());
}

} // namespace
