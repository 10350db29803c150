// The super-speed offer and its announcement, pressed as a player does: what the offer shows, Use
// with and without charges, closing it when the Play button opened it, and the unlocked popup.

#include "ui/chapters/ChapterViewsFixture.h"

#include "metagame/currencies/PlayerData.h"

namespace ChapterViewsTest {
namespace {

using Kav::Metagame::GUISuperSpeedPopup;
using Kav::Metagame::PersistantData;

// The helpers that show or press something also let time pass, so a test body can check the result
// at once. The ASSERT macros need a function returning void, and a failure inside a helper ends
// only that helper, not the test that called it.
class SuperSpeedPopupTest : public ChapterViewsFixture {
protected:
    // Added after each show and press so that the checks look at a settled popup and not at one
    // halfway through opening or closing.
    static constexpr double POPUP_SECONDS = 0.3;

    // A player far enough for an offer at the third chapter, with the given charges.
    void LaunchWithCharges(int charges)
    {
        // Best level and charges go in before the launch, so the game starts with them. The two
        // assertions then pin what the tests build on: the offer is unlocked and starts at index
        // 2, which the player reads as Chapter 3.
        SaveBestLevel(100);
        Store().SetInt("SuperSpeed_1", charges);
        LaunchToViews();
        ASSERT_TRUE(Offer().IsUnlocked());
        ASSERT_EQ(Offer().StartingChapter(), 2);
    }
    void ShowPopup(bool fromPlayButton = false)
    {
        // The flag has to be set before the popup is closed: with it, closing starts a normal run;
        // without it, closing leaves the player in the menu.
        if (fromPlayButton)
            Popup().EnablePlayButtonOnClose();
        Popup().ShowPopupWindow();
        Advance(POPUP_SECONDS);
        ASSERT_TRUE(GroupShown(SUPER_SPEED_POPUP));
    }
    bool Press(const char* widget)
    {
        // The result tells whether the tap found its widget, not whether the press had an effect,
        // so each test checks the effect itself.
        const bool found = KavTest::Tap(Engine(), Path(SUPER_SPEED_POPUP, std::string("Window/") + widget));
        Advance(POPUP_SECONDS);
        return found;
    }

    GUISuperSpeedPopup& Popup() { return *Views.SuperSpeedPopup.Get(); }
    Kav::Metagame::Progression::SuperSpeedSettings& Offer() { return Progression().SuperSpeedSettings; }
    float Charges() { return PersistantData::GetPlayerData().SuperSpeed.Value; }
    std::string WindowText(const char* widget) { return TextAt(Path(SUPER_SPEED_POPUP, std::string("Window/") + widget)); }
    Eng::Color CountColor() { return Widget<Eng::Text>(Path(SUPER_SPEED_POPUP, "Window/ChargeIcon/Count"))->GetColor(); }
};

TEST_F(SuperSpeedPopupTest, WithoutChargesTheOfferSendsToTheStoreAndNeverStartsARun)
{
    LaunchWithCharges(0);
    ShowPopup(true);
    EXPECT_EQ(WindowText("ChargeIcon/Count"), "0x");
    EXPECT_EQ(CountColor(), Layout.SuperSpeedPopup.NoChargeColor);
    EXPECT_EQ(WindowText("UseButton/Label"), "Get Now");

    ASSERT_TRUE(Press("UseButton"));
    EXPECT_FALSE(GroupShown(SUPER_SPEED_POPUP));
    // Twice the 0.5 s after which the other tests find the run scene active, so a run started by
    // mistake would show up here.
    Advance(1.0);
    EXPECT_EQ(Engine().ActiveScene(), MENU_SCENE);
    EXPECT_FALSE(Offer().UseSuperSpeed());
    EXPECT_FLOAT_EQ(Charges(), 0.0f);
    EXPECT_FALSE(Popup().PlayButtonOnClose()) << "the popup was left through Use, not closed";
}

TEST_F(SuperSpeedPopupTest, UseTakesOneChargeAndTheRunStartsAtTheOffersChapter)
{
    LaunchWithCharges(2);
    ShowPopup();
    EXPECT_EQ(WindowText("ChargeIcon/Count"), "2x");
    EXPECT_EQ(CountColor(), Layout.SuperSpeedPopup.ChargeColor);
    EXPECT_EQ(WindowText("UseButton/Label"), "Use");

    // Two presses before the fade-out ends: the second must not spend another charge.
    ASSERT_TRUE(KavTest::Tap(Engine(), Path(SUPER_SPEED_POPUP, "Window/UseButton")));
    ASSERT_TRUE(KavTest::Tap(Engine(), Path(SUPER_SPEED_POPUP, "Window/UseButton")));
    // One charge from two presses: 2 - 1 = 1. A second spend would leave 0.
    EXPECT_FLOAT_EQ(Charges(), 1.0f);
    EXPECT_TRUE(Offer().UseSuperSpeed());
    Advance(0.5);
    ASSERT_EQ(Engine().ActiveScene(), RUN_SCENE);
    EXPECT_EQ(Progression().CurrentChapterIndex(), 2);
    // Levels count from 0 across chapters: the first two chapters take levels 0 to 4, so the third
    // begins at 2 + 3 = 5.
    EXPECT_EQ(Progression().StartingLevel(), 5) << "the two chapters before hold 2 and 3 levels";
}

TEST_F(SuperSpeedPopupTest, ClosingTheOfferThePlayButtonOpenedStartsANormalRun)
{
    LaunchWithCharges(1);
    ShowPopup(true);
    ASSERT_TRUE(Press("CloseButton"));
    Advance(0.5);
    ASSERT_EQ(Engine().ActiveScene(), RUN_SCENE);
    // Closing is not using: the charge stays, and the run begins at the first chapter and level
    // instead of the offer's.
    EXPECT_FLOAT_EQ(Charges(), 1.0f);
    EXPECT_EQ(Progression().CurrentChapterIndex(), 0);
    EXPECT_EQ(Progression().StartingLevel(), 0);
}

TEST_F(SuperSpeedPopupTest, ClosingTheOfferOpenedOtherwiseStaysInTheMenu)
{
    LaunchWithCharges(1);
    ShowPopup();
    // A point near the screen's corner, outside the popup's window, so the touch lands on the
    // backdrop and not on a button.
    KavTest::TapAt(Engine(), {20.0f, 20.0f});
    Advance(POPUP_SECONDS);
    EXPECT_FALSE(GroupShown(SUPER_SPEED_POPUP)) << "a tap on the backdrop closes it";
    Advance(1.0);
    EXPECT_EQ(Engine().ActiveScene(), MENU_SCENE);
    // The count is shared by all popups, so a close that failed to lower it would still be felt
    // after this popup is gone.
    EXPECT_EQ(Kav::Metagame::GUI::GUIPopupWindow::OpenedPopups, 0);
}

TEST_F(SuperSpeedPopupTest, AfterGetNowALaterCloseDoesNotStartARun)
{
    LaunchWithCharges(0);
    ShowPopup(true);
    ASSERT_TRUE(Press("UseButton"));
    // Reopened without the flag, so only a flag left over from the first showing could make the
    // close below start a run.
    ShowPopup();
    ASSERT_TRUE(Press("CloseButton"));
    Advance(1.0);
    EXPECT_EQ(Engine().ActiveScene(), MENU_SCENE);
}

TEST_F(SuperSpeedPopupTest, TheOfferTellsWhereTheRunStartsAndWhatItGrants)
{
    LaunchWithCharges(1);
    ShowPopup();
    EXPECT_EQ(WindowText("Info"), "Start at <color=yellow><size=120%>Chapter 3</color><size=90%><br>and receive:");
    Popup().HidePopupWindow();
    Advance(POPUP_SECONDS);

    // The chapter is an index, so 1 reads as Chapter 2 below. Experience comes before gold in the
    // arguments: 1234.5 is shown as experience and 5678 as gold.
    Offer().SetupSuperSpeedData(Progression(), 1, 1234.5f, 5678.0f);
    ShowPopup();
    EXPECT_EQ(WindowText("Info"), "Start at <color=yellow><size=120%>Chapter 2</color><size=90%><br>and receive:");
    EXPECT_EQ(WindowText("GoldIcon/Text"), "5,678 Gold");
    EXPECT_EQ(WindowText("ExpIcon/Text"), "1,234.5 Experience");
}

class SuperSpeedUnlockedPopupTest : public ChapterViewsFixture {};

TEST_F(SuperSpeedUnlockedPopupTest, TheAnnouncementIsInactiveUntilShownAndAgainOnceClosed)
{
    LaunchToViews();
    // The lookup finds the popup although it is inactive. The same pointer serves the whole test,
    // because closing only deactivates the object.
    const Eng::GameObject* popup = Engine().Find(SUPER_SPEED_UNLOCKED_POPUP);
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->ActiveSelf());

    Views.SuperSpeedUnlockedPopup->ShowPopupWindow();
    Advance(0.3);
    EXPECT_TRUE(popup->ActiveSelf());
    EXPECT_TRUE(GroupShown(SUPER_SPEED_UNLOCKED_POPUP));
    EXPECT_TRUE(GroupShown(Path(SUPER_SPEED_UNLOCKED_POPUP, "Window/InfoGroup")));
    EXPECT_EQ(TextAt(Path(SUPER_SPEED_UNLOCKED_POPUP, "Window/Title")), "Super Speed Unlocked!");

    ASSERT_TRUE(KavTest::Tap(Engine(), Path(SUPER_SPEED_UNLOCKED_POPUP, "Window/CloseButton")));
    Advance(0.3);
    EXPECT_FALSE(popup->ActiveSelf());
    // Checked before the second showing, so that the popup opens again from a clean count.
    EXPECT_EQ(Kav::Metagame::GUI::GUIPopupWindow::OpenedPopups, 0);

    Views.SuperSpeedUnlockedPopup->ShowPopupWindow();
    Advance(0.3);
    EXPECT_TRUE(GroupShown(SUPER_SPEED_UNLOCKED_POPUP)) << "it opens again";
}

} // namespace
} // namespace ChapterViewsTest
