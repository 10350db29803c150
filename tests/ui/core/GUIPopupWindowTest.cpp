/*
 * Tests a popup that sits on a group, with attention to OpenedPopups, the count shared by all
 * popups. Showing raises the count at once, while hiding a visible popup lowers it a frame later.
 * Visibility follows the group's fade, so a test that hides a popup first advances time until it
 * is really visible. The window frame's pop animation and the hand-over to the menu scene are
 * checked separately.
 */
#include "GuiTestScene.h"

#include <vector>

using Kav::Core::GUI::GUIGroup;
using Kav::Metagame::GUI::GUIPopupWindow;

namespace {

// A popup "Canvas/Popup" with its group on the same object and a window frame "Canvas/Popup/Window".
class GUIPopupWindowTest : public GuiTest::GuiFixture {
protected:
    GUIPopupWindowTest()
    {
        GUIGroup& group = MakeGroup(CanvasObject(), "Popup");
        m_Window = &MakeRect(group.GetGameObject(), "Window", 200, 400, 680, 1000);
        m_Popup = group.GetGameObject().AddComponent<GUIPopupWindow>();
        m_Popup->SetWindowTransform(&m_Window->GetTransform());
        // Starts hidden so that ShowPopupWindow() causes a real fade. A group that is already
        // shown would ignore the request.
        group.HideGroupImmediately();
        Frames(1);
    }

    GUIPopupWindow& Popup() { return *m_Popup; }
    float WindowScale() const { return m_Window->GetTransform().LocalScale().x; }

private:
    GUIPopupWindow* m_Popup;
    Eng::RectTransform* m_Window;
};

TEST_F(GUIPopupWindowTest, ShowingCountsEveryCallAndAHideUncountsOneAFrameLater)
{
    Popup().ShowPopupWindow();
    // The popup is still fading in from the first call, yet this one counts as well: calls are
    // counted, not popups.
    Popup().ShowPopupWindow();
    EXPECT_EQ(GUIPopupWindow::OpenedPopups, 2);
    Advance(0.3);
    EXPECT_TRUE(Popup().PopupVisible());

    Popup().HidePopupWindow();
    EXPECT_EQ(GUIPopupWindow::OpenedPopups, 2); // the closing tap is not yet free for a swipe
    Frames(1);
    EXPECT_EQ(GUIPopupWindow::OpenedPopups, 1);
    Advance(0.3);
    EXPECT_FALSE(Popup().PopupVisible());
    // Two shows and one hide leave 1, even though the popup is no longer visible.
    EXPECT_EQ(GUIPopupWindow::OpenedPopups, 1);
}

TEST_F(GUIPopupWindowTest, HidingAPopupThatIsNotVisibleCountsNothing)
{
    // Set by hand to 1 so that a wrong decrement would be seen as 0.
    GUIPopupWindow::OpenedPopups = 1; // another popup is open
    Popup().HidePopupWindow();
    Frames(2);
    EXPECT_EQ(GUIPopupWindow::OpenedPopups, 1);
}

TEST_F(GUIPopupWindowTest, TheCountNeverGoesBelowZero)
{
    Popup().ShowPopupWindow();
    Advance(0.3);
    // Clears the count but leaves the popup visible, so the following hide is accepted and its
    // delayed decrement meets a count of 0.
    GUIPopupWindow::ResetOpenedPopups(); // a scene start while the popup stays up
    Popup().HidePopupWindow();
    Frames(2);
    EXPECT_EQ(GUIPopupWindow::OpenedPopups, 0);
}

TEST_F(GUIPopupWindowTest, APopupDeactivatedRightAfterItsHideStillUncountsItself)
{
    Popup().ShowPopupWindow();
    Advance(0.3);
    Popup().HidePopupWindow();
    // Happens before the frame in which the decrement is due, so the decrement must not depend on
    // this object staying active.
    Popup().GetGameObject().SetActive(false);
    Frames(2);
    EXPECT_EQ(GUIPopupWindow::OpenedPopups, 0);
}

class GUIPopupWindowPopTest : public GUIPopupWindowTest, public ::testing::WithParamInterface<float> {};

TEST_P(GUIPopupWindowPopTest, TheWindowFramePopsPastFullSizeAndSettlesAtAnyGameSpeed)
{
    // The pop lasts 0.2 real seconds: 0.9 at once, about 1.2 half-way, then exactly 1. On game
    // time a scale of 0.001 would leave it near 0.9.
    Engine().SetTimeScale(GetParam()); // the pause popup opens at 0.001
    Popup().ShowPopupWindow();
    EXPECT_FLOAT_EQ(WindowScale(), 0.9f);
    Advance(0.1);
    EXPECT_NEAR(WindowScale(), 1.2f, 0.02f);
    Advance(0.1);
    EXPECT_FLOAT_EQ(WindowScale(), 1.0f);
}

INSTANTIATE_TEST_SUITE_P(GameSpeeds, GUIPopupWindowPopTest, ::testing::Values(1.0f, 5.0f, 0.001f));

TEST_F(GUIPopupWindowTest, TheGroupFadesInSoThePopupIsVisibleOnlyAfterTheFade)
{
    Popup().ShowPopupWindow();
    EXPECT_FALSE(Popup().PopupVisible());
    Advance(0.16);
    EXPECT_TRUE(Popup().PopupVisible());
}

TEST_F(GUIPopupWindowTest, OnlyInTheMenuSceneIsThePopupHandedToTheMenu)
{
    std::vector<GUIPopupWindow*> transferred;
    GUIPopupWindow::SetTransferPopupHook([&transferred](GUIPopupWindow& popup) { transferred.push_back(&popup); });
    // The first show must happen outside scene 0, otherwise the empty list below would prove
    // nothing.
    ASSERT_NE(Engine().ActiveScene(), 0);
    Popup().ShowPopupWindow();
    EXPECT_TRUE(transferred.empty());

    Engine().RegisterScene(0, [](Eng::Engine& engine) {
        Kav::Core::GUI::GUIGroup& group = [&]() -> Kav::Core::GUI::GUIGroup& {
            Eng::Canvas& canvas = Eng::CreateCanvasObject(engine, "MenuCanvas");
            Eng::RectTransform& rect = Eng::CreateUiObject(engine, "MenuPopup", canvas.GetGameObject());
            rect.GetGameObject().AddComponent<Eng::CanvasGroup>();
            return *rect.GetGameObject().AddComponent<Kav::Core::GUI::GUIGroup>();
        }();
        // This popup is given no window frame, so showing it also relies on the frame being
        // optional.
        group.GetGameObject().AddComponent<GUIPopupWindow>();
    });
    Engine().LoadScene(0);
    // Looked up by path because the objects are made inside the scene's builder, which hands no
    // pointer out.
    auto* menuPopup = Eng::FindComponent<GUIPopupWindow>(Engine(), "MenuCanvas/MenuPopup");
    ASSERT_NE(menuPopup, nullptr);
    menuPopup->ShowPopupWindow();
    ASSERT_EQ(transferred.size(), 1u);
    EXPECT_EQ(transferred[0], menuPopup);
}

} // namespace
