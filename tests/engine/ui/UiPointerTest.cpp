/*
 * Checks how touches reach widgets: which graphic a position hits, which handler gets the down,
 * up, click and drag events, and what the draw list holds. Tests feed pointer input through Down,
 * Move and Up, each of which runs a frame so that the UI handles the event before the next one,
 * and recorder components write the events they get into a shared list in order of arrival. Some
 * tests skip input and ask the UI for a raycast or its draw list directly. Except where a test
 * sets a smaller screen, pointer positions and canvas units use the same numbers.
 */
#include "UiTestScene.h"

#include "engine/ui/RectMask.h"
#include "engine/ui/Text.h"

using namespace Eng;
using UiTest::DragRecorder;
using UiTest::PressRecorder;
using UiTest::UiFixture;

namespace {

class UiPointerTest : public UiFixture {
protected:
    // Queues the press and runs one frame to have it handled; two inputs without a frame between
    // them would reach the UI together.
    void Down(Vector2 at)
    {
        Engine().Input().PointerDown(at.x, at.y);
        Frames(1);
    }
    void Move(Vector2 at)
    {
        Engine().Input().PointerMove(at.x, at.y);
        Frames(1);
    }
    void Up(Vector2 at)
    {
        Engine().Input().PointerUp(at.x, at.y);
        Frames(1);
    }
    // Takes two frames, the press in one and the release in the next.
    void Tap(Vector2 at)
    {
        Down(at);
        Up(at);
    }
    // Raycasts without any pointer input. A miss gives a null graphic, which becomes an empty name
    // so that tests can compare it like a hit.
    std::string HitName(Vector2 at)
    {
        Graphic* hit = Ui().Raycast(at);
        return hit ? hit->GetGameObject().Name() : "";
    }
    // Shared by the recorders of a test, so the order between different objects can be checked
    // too.
    std::vector<std::string> Events;
};

TEST_F(UiPointerTest, LaterSiblingsAndChildrenAreOnTop)
{
    Canvas& canvas = MakeCanvas("Canvas");
    Image& back = MakePanel(canvas.GetGameObject(), "Back", 0, 0, 500, 500);
    MakePanel(back.GetGameObject(), "BackChild", 0, 0, 100, 100);
    MakePanel(canvas.GetGameObject(), "Front", 200, 200, 500, 500);

    EXPECT_EQ(HitName({50, 50}), "BackChild");
    // Past the 100 wide child and short of Front, which starts at 200, so only Back lies here.
    EXPECT_EQ(HitName({150, 150}), "Back");
    // Back and Front both cover this point; the later sibling wins.
    EXPECT_EQ(HitName({300, 300}), "Front");
    EXPECT_EQ(HitName({900, 900}), "");
}

TEST_F(UiPointerTest, CanvasesAreTakenBySortOrderThenCreation)
{
    Canvas& high = MakeCanvas("High", 5);
    MakePanel(high.GetGameObject(), "HighPanel", 0, 0, 300, 300);
    Canvas& low = MakeCanvas("Low", -1);
    MakePanel(low.GetGameObject(), "LowPanel", 0, 0, 600, 600);
    Canvas& laterHigh = MakeCanvas("LaterHigh", 5);
    MakePanel(laterHigh.GetGameObject(), "LaterHighPanel", 200, 200, 200, 200);

    EXPECT_EQ(HitName({100, 100}), "HighPanel");
    // All three panels cover (250, 250). High and LaterHigh share order 5, so the canvas created
    // later is on top.
    EXPECT_EQ(HitName({250, 250}), "LaterHighPanel");
    EXPECT_EQ(HitName({500, 500}), "LowPanel");

    // Raising the order breaks the tie against creation order, with no frame run in between.
    high.SetSortOrder(10);
    EXPECT_EQ(HitName({250, 250}), "HighPanel");
    high.SetEnabled(false);
    EXPECT_EQ(HitName({100, 100}), "LowPanel");

    // The draw list follows the same order, bottom first.
    const auto items = Ui().DrawList();
    // High is switched off and adds nothing, which leaves the other two.
    ASSERT_EQ(items.size(), 2u);
    // Corner 2 is the upper right one: 0 + 600 for LowPanel and 200 + 200 for LaterHighPanel.
    EXPECT_FLOAT_EQ(items[0].Corners[2].X, 600.0f); // LowPanel
    EXPECT_FLOAT_EQ(items[1].Corners[2].X, 400.0f); // LaterHighPanel
}

// What lies over (or around) a button decides whether a tap on it fires.
struct CoverCase {
    const char* Name;
    // A plain function pointer, so the lambdas in the table can't capture and get all they need as
    // arguments.
    void (*Arrange)(UiFixture& fixture, Canvas& canvas, Button& button);
    bool Fires;
};

std::ostream& operator<<(std::ostream& out, const CoverCase& c) { return out << c.Name; }

// Adds a new group on each call, so a case should call it once and keep the reference to set
// several things.
CanvasGroup& GroupOnButton(Button& button) { return *button.GetGameObject().AddComponent<CanvasGroup>(); }

// A full-screen panel in front of the button, with a group of its own.
CanvasGroup& Cover(UiFixture& fixture, Canvas& canvas)
{
    // Being added after the button makes it the later sibling, and so the one on top.
    RectTransform& cover = CreateUiObject(canvas.GetEngine(), "Cover", canvas.GetGameObject());
    cover.StretchToParent();
    // The image is what a raycast can hit; the rectangle and the group alone are no graphic.
    cover.GetGameObject().AddComponent<Image>();
    (void)fixture;
    return *cover.GetGameObject().AddComponent<CanvasGroup>();
}

// The cases keep taking a hit apart from reacting to it. A cover that isn't interactable still
// swallows the tap, while one that is invisible, inactive or open to raycasts lets it through to
// the button. Alpha counts only at zero: a button at 0.2 still fires.
const CoverCase COVER_CASES[] = {
    {"Uncovered", [](UiFixture&, Canvas&, Button&) {}, true},
    {"CoveredByABlockingPanel", [](UiFixture& f, Canvas& c, Button&) { Cover(f, c); }, false},
    {"CoveredByABlockingPanelThatIsNotInteractable",
     [](UiFixture& f, Canvas& c, Button&) { Cover(f, c).SetInteractable(false); }, false},
    {"CoveredByAPanelThatLetsRaycastsThrough",
     [](UiFixture& f, Canvas& c, Button&) { Cover(f, c).SetBlocksRaycasts(false); }, true},
    {"CoveredByAnInvisiblePanel", [](UiFixture& f, Canvas& c, Button&) { Cover(f, c).SetAlpha(0); }, true},
    {"CoveredByAPanelThatIsNotARaycastTarget",
     [](UiFixture& f, Canvas& c, Button&) {
         Cover(f, c);
         // The raycast flag belongs to the image, not to the group that Cover returns, so the
         // image is looked up by path.
         c.GetEngine().Find("Canvas/Cover")->GetComponent<Image>()->SetRaycastTarget(false);
     },
     true},
    {"CoveredByAnInactivePanel",
     [](UiFixture& f, Canvas& c, Button&) { Cover(f, c).GetGameObject().SetActive(false); }, true},
    {"ButtonNotInteractable", [](UiFixture&, Canvas&, Button& b) { b.SetInteractable(false); }, false},
    {"ButtonSwitchedOff", [](UiFixture&, Canvas&, Button& b) { b.SetEnabled(false); }, false},
    {"ButtonUnderAGroupThatIsNotInteractable",
     [](UiFixture&, Canvas&, Button& b) { GroupOnButton(b).SetInteractable(false); }, false},
    {"ButtonUnderANonBlockingGroup",
     [](UiFixture&, Canvas&, Button& b) { GroupOnButton(b).SetBlocksRaycasts(false); }, false},
    {"ButtonInvisible", [](UiFixture&, Canvas&, Button& b) { GroupOnButton(b).SetAlpha(0); }, false},
    {"ButtonFadingIn", [](UiFixture&, Canvas&, Button& b) { GroupOnButton(b).SetAlpha(0.2f); }, true},
    {"ButtonImageFullyTransparent",
     [](UiFixture&, Canvas&, Button& b) { b.GetComponent<Image>()->SetAlpha(0); }, false},
    {"ButtonImageSwitchedOff",
     [](UiFixture&, Canvas&, Button& b) { b.GetComponent<Image>()->SetEnabled(false); }, false},
    {"ButtonInactive", [](UiFixture&, Canvas&, Button& b) { b.GetGameObject().SetActive(false); }, false},
    {"CanvasSwitchedOff", [](UiFixture&, Canvas& c, Button&) { c.SetEnabled(false); }, false},
    {"GroupAboveNotInteractableButSwitchedOff",
     [](UiFixture&, Canvas&, Button& b) {
         CanvasGroup& group = GroupOnButton(b);
         group.SetInteractable(false);
         // A group that is switched off no longer applies its settings, so the button stays
         // clickable.
         group.SetEnabled(false);
     },
     true},
};

class ButtonCoverTest : public UiPointerTest, public ::testing::WithParamInterface<CoverCase> {};

TEST_P(ButtonCoverTest, TapFiresOnlyWhenTheButtonIsTheInteractableTopWidget)
{
    Canvas& canvas = MakeCanvas("Canvas");
    int clicks = 0;
    Button& button = MakeButton(canvas.GetGameObject(), "Button", 400, 800, 280, 120, clicks);
    GetParam().Arrange(*this, canvas, button);

    // The centre of the button, which spans 400 to 680 by 800 to 920.
    Tap({540, 860});
    EXPECT_EQ(clicks, GetParam().Fires ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, ButtonCoverTest, ::testing::ValuesIn(COVER_CASES),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(UiPointerTest, ClickNeedsDownAndUpOnTheSameHandler)
{
    Canvas& canvas = MakeCanvas("Canvas");
    int left = 0;
    int right = 0;
    MakeButton(canvas.GetGameObject(), "Left", 0, 0, 200, 200, left);
    MakeButton(canvas.GetGameObject(), "Right", 300, 0, 200, 200, right);
    // Finger short of the drag threshold apart.
    Down({100, 100});
    Up({105, 100});
    EXPECT_EQ(left, 1);

    // Pressed on Left and released on Right, then pressed on Right and released over nothing:
    // neither counts as a click for either button.
    Down({100, 100});
    Up({400, 100});
    Down({400, 100});
    Up({900, 900});
    EXPECT_EQ(left, 1);
    EXPECT_EQ(right, 0);
}

TEST_F(UiPointerTest, EventsBubbleToTheNearestHandlerAndUpGoesWhereDownWent)
{
    Canvas& canvas = MakeCanvas("Canvas");
    Image& row = MakePanel(canvas.GetGameObject(), "Row", 0, 0, 600, 200);
    row.GetGameObject().AddComponent<PressRecorder>("Row", Events);
    // A label inside the row: it takes the hit, the row handles it.
    auto& label = *MakeRect(row.GetGameObject(), "Label", 0, 0, 300, 200).GetGameObject().AddComponent<Text>();
    label.SetText("Damage");

    // (100, 100) lies on the label, which has no handler, so each event climbs to the row.
    Tap({100, 100});
    EXPECT_EQ(Events, (std::vector<std::string>{"Row:Down", "Row:Up", "Row:Click"}));

    // Lifted outside: up still goes to the row, no click.
    Events.clear();
    Down({100, 100});
    Up({900, 1500});
    EXPECT_EQ(Events, (std::vector<std::string>{"Row:Down", "Row:Up"}));
}

TEST_F(UiPointerTest, AGraphicUnderAnUninteractableGroupTakesTheTouchAndNothingFires)
{
    // The locked badge inside a row: the row must not react through it.
    Canvas& canvas = MakeCanvas("Canvas");
    Image& row = MakePanel(canvas.GetGameObject(), "Row", 0, 0, 600, 200);
    row.GetGameObject().AddComponent<PressRecorder>("Row", Events);
    row.GetGameObject().AddComponent<DragRecorder>("Row", Events);
    Image& badge = MakePanel(row.GetGameObject(), "Badge", 0, 0, 200, 200);
    // The group makes the badge inert but leaves it in the way of raycasts.
    badge.GetGameObject().AddComponent<CanvasGroup>()->SetInteractable(false);

    Down({100, 100});
    // The touch counts as being on the UI even though no handler gets it.
    EXPECT_TRUE(Ui().PointerOverUi());
    // Leaves the badge and travels 200 units over the row, far enough for a drag, yet the row gets
    // no drag either because the touch began on the badge.
    Move({300, 100});
    Up({300, 100});
    EXPECT_TRUE(Events.empty());

    // Beside the badge the same row reacts, so the empty list above isn't due to dead recorders.
    Tap({400, 100});
    EXPECT_EQ(Events, (std::vector<std::string>{"Row:Down", "Row:Up", "Row:Click"}));
}

TEST_F(UiPointerTest, DragPastTheThresholdBeginsADragAndCancelsTheClick)
{
    Canvas& canvas = MakeCanvas("Canvas");
    Image& area = MakePanel(canvas.GetGameObject(), "Area", 0, 0, 1080, 1000);
    area.GetGameObject().AddComponent<PressRecorder>("Area", Events);
    auto* recorder = area.GetGameObject().AddComponent<DragRecorder>("Area", Events);

    Down({500, 500});
    Move({505, 500}); // below the threshold: nothing
    // 30 units from the press point is past the threshold; this one move gives both BeginDrag and
    // the first Drag.
    Move({530, 500});
    Move({560, 480});
    Up({560, 480});
    EXPECT_EQ(Events, (std::vector<std::string>{"Area:Down", "Area:BeginDrag", "Area:Drag", "Area:Drag", "Area:Up",
                                                "Area:EndDrag"}));
    // The delta is counted from the previous move, not from the press: 560 - 530 and 480 - 500.
    EXPECT_EQ(recorder->LastDelta, (Vector2{30, -20}));
}

TEST_F(UiPointerTest, DragBeginningOnAButtonGoesToTheScrollingParentAndReleasesTheButton)
{
    Canvas& canvas = MakeCanvas("Canvas");
    Image& list = MakePanel(canvas.GetGameObject(), "List", 0, 0, 1080, 1000);
    list.GetGameObject().AddComponent<DragRecorder>("List", Events);
    int clicks = 0;
    Button& button = MakeButton(list.GetGameObject(), "Button", 100, 100, 300, 300, clicks);
    button.GetGameObject().AddComponent<PressRecorder>("Button", Events);

    Down({200, 200});
    EXPECT_TRUE(button.IsPressed());
    // The button has no drag handler, so the drag goes to the list above it, and the button is
    // released at once instead of when the finger lifts.
    Move({200, 260});
    EXPECT_FALSE(button.IsPressed());
    Move({200, 300});
    Up({200, 300});
    EXPECT_EQ(clicks, 0);
    // Button:Up comes before List:BeginDrag and isn't repeated at the final release. When one
    // object handles both press and drag, as in the test before, its Up waits for the finger.
    EXPECT_EQ(Events, (std::vector<std::string>{"Button:Down", "Button:Up", "List:BeginDrag", "List:Drag",
                                                "List:Drag", "List:EndDrag"}));
}

TEST_F(UiPointerTest, MovingWithoutADragHandlerStillClicks)
{
    Canvas& canvas = MakeCanvas("Canvas");
    int clicks = 0;
    MakeButton(canvas.GetGameObject(), "Button", 0, 0, 400, 400, clicks);
    Down({100, 100});
    // Well past the threshold but still on the button. With no drag handler on it or above it, no
    // drag begins and the click survives.
    Move({300, 300});
    Up({300, 300});
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiPointerTest, ClicksFireEveryListenerOnceInOrderAndRemovalIsByIdentity)
{
    Canvas& canvas = MakeCanvas("Canvas");
    int clicks = 0;
    Button& button = MakeButton(canvas.GetGameObject(), "Button", 0, 0, 400, 400, clicks);
    std::vector<int> order;
    // Kept in variables because removal needs the same delegate that was added; a new one made
    // from an equal lambda would be a different listener.
    const Delegate<> first([&order] { order.push_back(1); });
    const Delegate<> second([&order] { order.push_back(2); });
    button.OnClick().Add(first);
    button.OnClick().Add(second);
    // Adding a listener that is already there has no effect, so the first tap logs 1 only once.
    button.OnClick().Add(first);
    Tap({200, 200});
    EXPECT_EQ(order, (std::vector<int>{1, 2}));

    button.OnClick().Remove(first);
    Tap({200, 200});
    EXPECT_EQ(order, (std::vector<int>{1, 2, 2}));
    // The counting listener from MakeButton is untouched by the removal and hears both taps.
    EXPECT_EQ(clicks, 2);
}

TEST_F(UiPointerTest, AListenerMayDestroyTheButtonItWasCalledFrom)
{
    Canvas& canvas = MakeCanvas("Canvas");
    int clicks = 0;
    Button& button = MakeButton(canvas.GetGameObject(), "Button", 0, 0, 400, 400, clicks);
    // A second handler on the same object, so the event is still being handed round an object that
    // its click listener has just destroyed.
    button.GetGameObject().AddComponent<PressRecorder>("Button", Events);
    GameObject* object = &button.GetGameObject();
    button.OnClick().Add([this, object] { Engine().Destroy(object); });
    Tap({200, 200});
    EXPECT_EQ(clicks, 1);
    // The object is gone once the tap's last frame is over.
    EXPECT_EQ(Engine().Find("Canvas/Button"), nullptr);
    Tap({200, 200});
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiPointerTest, AButtonDestroyedWhileHeldGetsNoLaterEvents)
{
    Canvas& canvas = MakeCanvas("Canvas");
    Image& panel = MakePanel(canvas.GetGameObject(), "Panel", 0, 0, 400, 400);
    panel.GetGameObject().AddComponent<PressRecorder>("Panel", Events);
    Down({200, 200});
    Engine().Destroy(&panel.GetGameObject());
    // Runs a frame between the destruction and the release, so the UI meets the up event with its
    // pressed object already gone.
    Frames(1);
    Up({200, 200});
    EXPECT_EQ(Events, (std::vector<std::string>{"Panel:Down"}));
}

TEST_F(UiPointerTest, ButtonBecomingUninteractableWhileHeldDoesNotFire)
{
    Canvas& canvas = MakeCanvas("Canvas");
    int clicks = 0;
    Button& button = MakeButton(canvas.GetGameObject(), "Button", 0, 0, 400, 400, clicks);
    Down({200, 200});
    // Interactability counts at the release as well, not just when the press begins.
    button.SetInteractable(false);
    Up({200, 200});
    EXPECT_EQ(clicks, 0);
}

TEST_F(UiPointerTest, PressedButtonTintsItsImageInTheDrawList)
{
    Canvas& canvas = MakeCanvas("Canvas");
    int clicks = 0;
    Button& button = MakeButton(canvas.GetGameObject(), "Button", 0, 0, 400, 400, clicks);
    button.GetComponent<Image>()->SetColor({1, 0.5f, 1, 1});
    button.SetPressedColor({0.5f, 0.5f, 0.5f, 1});
    button.SetDisabledColor({1, 1, 1, 0.5f});

    // Neither pressed nor disabled yet, so the image's own green of 0.5 comes through as set.
    EXPECT_FLOAT_EQ(Ui().DrawList().at(0).Color.G, 0.5f);
    Down({200, 200});
    EXPECT_FLOAT_EQ(Ui().DrawList().at(0).Color.R, 0.5f);
    // The tint multiplies the image's colour: red 1 x 0.5 = 0.5, green 0.5 x 0.5 = 0.25.
    EXPECT_FLOAT_EQ(Ui().DrawList().at(0).Color.G, 0.25f);
    Up({200, 200});
    button.SetInteractable(false);
    // The disabled tint shows in the next draw list without a frame in between.
    EXPECT_FLOAT_EQ(Ui().DrawList().at(0).Color.A, 0.5f);
    // The image's own colour is the screen's and stays as set.
    EXPECT_EQ(button.GetComponent<Image>()->GetColor(), (Color{1, 0.5f, 1, 1}));
}

TEST_F(UiPointerTest, DrawListCarriesGroupAlphaClipsAndTextsAsWritten)
{
    // Half the canvas size in each direction, so each length in the draw list is half of what is
    // set here.
    Engine().Input().SetScreenSize(540, 960);
    Canvas& canvas = MakeCanvas("Canvas");
    RectTransform& popup = MakeRect(canvas.GetGameObject(), "Popup", 0, 0, 1080, 1920);
    popup.GetGameObject().AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    auto* group = MakeRect(popup.GetGameObject(), "Inner", 0, 0, 400, 400).GetGameObject().AddComponent<CanvasGroup>();
    group->SetAlpha(0.5f);
    popup.GetGameObject().AddComponent<RectMask>();
    Text& label = *MakeRect(*Engine().Find("Canvas/Popup/Inner"), "Label", 0, 0, 400, 100)
                       .GetGameObject()
                       .AddComponent<Text>();
    label.SetText("+25 <sprite=1><br><color=#fff><size=80%>Gold</size></color>");
    label.SetFontSize(40);

    const auto items = Ui().DrawList();
    // Only the label draws; groups, the mask and bare rectangles add no items.
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].Kind, Platform::e_GraphicKind::Text);
    EXPECT_EQ(items[0].Text, "+25 <sprite=1><br><color=#fff><size=80%>Gold</size></color>");
    // Alphas multiply down the tree: 0.5 from the popup times 0.5 from the inner group.
    EXPECT_FLOAT_EQ(items[0].Color.A, 0.25f);
    EXPECT_FLOAT_EQ(items[0].FontSize, 20.0f); // canvas units to pixels
    EXPECT_TRUE(items[0].Clipped);
    EXPECT_EQ(items[0].Clip, (Platform::Rect{0, 0, 540, 960}));
    // The label's upper right corner, (400, 100) in canvas units.
    EXPECT_FLOAT_EQ(items[0].Corners[2].X, 200.0f);
    EXPECT_FLOAT_EQ(items[0].Corners[2].Y, 50.0f);
}

TEST_F(UiPointerTest, MaskedWidgetsOutsideTheMaskAreNotHit)
{
    Canvas& canvas = MakeCanvas("Canvas");
    Image& viewport = MakePanel(canvas.GetGameObject(), "Viewport", 0, 0, 500, 500);
    // Keeps the viewport itself from being hit, which leaves Item as the only possible answer.
    viewport.SetRaycastTarget(false);
    viewport.GetGameObject().AddComponent<RectMask>();
    MakePanel(viewport.GetGameObject(), "Item", 400, 0, 200, 100);
    EXPECT_EQ(HitName({450, 50}), "Item");
    // Inside Item, which reaches x 600, but past the mask's edge at 500.
    EXPECT_EQ(HitName({550, 50}), "");
}

TEST_F(UiPointerTest, PointerOverUiTellsWhetherTheTouchWentDownOnAWidget)
{
    Canvas& canvas = MakeCanvas("Canvas");
    MakePanel(canvas.GetGameObject(), "Bar", 0, 0, 1080, 200);
    Down({500, 100});
    EXPECT_TRUE(Ui().PointerOverUi());
    Move({500, 900});
    // The answer is settled when the finger goes down; leaving the bar doesn't change it.
    EXPECT_TRUE(Ui().PointerOverUi());
    Up({500, 900});
    EXPECT_TRUE(Ui().PointerOverUi()); // still readable in the frame of the release
    Frames(1);
    EXPECT_FALSE(Ui().PointerOverUi());
    Down({500, 900});
    // A press on empty space counts as off the UI, although the touch is held.
    EXPECT_FALSE(Ui().PointerOverUi());
    Up({500, 900});
}

TEST_F(UiPointerTest, CanvasesBuiltInASceneTakeThePointerOnceBuilt)
{
    int clicks = 0;
    // The type needs its namespace here because the fixture's Engine() hides the plain name.
    Engine().RegisterScene(0, [this, &clicks](Eng::Engine&) {
        Canvas& canvas = MakeCanvas("Canvas");
        MakeButton(canvas.GetGameObject(), "Button", 0, 0, 400, 400, clicks);
    });
    Engine().LoadScene(0);
    Tap({200, 200});
    EXPECT_EQ(clicks, 1);

    // The next load destroys the canvas; the old position hits nothing.
    Engine().RegisterScene(1, [](Eng::Engine&) {});
    Engine().LoadScene(1);
    Tap({200, 200});
    EXPECT_EQ(clicks, 1);
    // The destroyed canvas must also leave the list of roots, since raycasts and drawing would
    // otherwise still meet it.
    EXPECT_EQ(Ui().RootCanvases().size(), 0u);
}

} // namespace
