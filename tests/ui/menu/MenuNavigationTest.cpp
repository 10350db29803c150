// The menu's tabs as a player moves between them: tab presses and swipes through the real swipe
// detector, the slide directions, the badges, the negative messages, the menu-tutorial gating and
// the gold shared by the status bar and the upgrade panel of the upgrades tab.

#include "ui/menu/MenuScreenFixture.h"

#include "core/systems/FormatNumber.h"
#include "core/systems/SwipeSystem.h"
#include "gameplay/run/RunContent.h"
#include "metagame/currencies/PlayerData.h"
#include "metagame/menu/MenuSceneManager.h"
#include "metagame/data/GameData.h"
#include "metagame/progression/ChapterRewardData.h"
#include "metagame/progression/ProgressionSettings.h"
#include "metagame/tutorial/MetagameTutorial.h"
#include "engine/ui/RectTransform.h"
#include "ui/core/GUIPopupWindow.h"
#include "ui/menu/GUIMenuPanelButton.h"
#include "ui/rewards/GUIRewardPopup.h"
#include "ui/superspeed/GUISuperSpeedPopup.h"
#include "ui/superspeed/GUISuperSpeedUnlockedPopup.h"
#include "ui/upgrades/GUIUpgradesView.h"
#include "ui/upgrades/UpgradePanelLayout.h"

#include <ostream>
#include <string>

namespace MenuTest {
namespace {

using Kav::Core::Systems::SwipeSystem;
using Kav::Gameplay::GUI::GUIUpgradesView;
using Kav::Metagame::e_GAItemType;
using Kav::Metagame::PersistantData;
using Kav::Metagame::GUI::e_MenuViews;
using Kav::Metagame::GUI::GUIMenuManager;
using Kav::Metagame::GUI::GUIPopupWindow;
using Kav::Metagame::Tutorial::MetagameTutorial;

// Launches the menu from saved values and moves through it with taps and drags, checking which
// view is current, where it stands and what its badge says. A tab change takes effect at once
// while its slide goes on, so tests look once right after the input and again after SLIDE_SECONDS.
// Swipes go to an open popup or the chapter book first, then to the upgrade panel's pages and last
// to the tabs. Several flags, counters and listener lists are static and outlive a test, so the
// base fixture resets them.
constexpr int32_t OFFENSIVE = 0;
constexpr int32_t DEFENSIVE = 1;
constexpr int32_t MONEY = 2;
// A tab's slide and the badge's move, with a margin.
constexpr double SLIDE_SECONDS = 0.3;
// A row of the screen (pixels) above the upgrade panel and through the play tab's chapter card.
// The swipes start beside the card: a finger that goes down and up on the card (a button) opens
// the book.
constexpr float SWIPE_Y = 1650.0f;
// A swipe starts 40 pixels from the screen's side and covers 640. To the right it runs from x 40
// to x 680 in 0.2 s.
constexpr float SWIPE_EDGE_X = 40.0f;
constexpr float SWIPE_LENGTH = 640.0f;

// The tab and view path arrays are indexed by the enum's value, so their entries must stay in the
// enum's order.
std::size_t Index(e_MenuViews view) { return static_cast<std::size_t>(view); }

Kav::Gameplay::GUI::UpgradePanelLayout ShippedUpgradePanelLayout()
{
    Kav::Gameplay::GUI::UpgradePanelLayout layout;
    const std::string error = Kav::Gameplay::GUI::LoadUpgradePanelLayout(CONTENT_DIR, layout);
    // EXPECT rather than ASSERT, because a fatal assertion can stand only in a function that
    // returns void.
    EXPECT_TRUE(error.empty()) << error;
    return layout;
}

class MenuNavigationTest : public MenuScreenFixture {
protected:
    MenuNavigationTest()
    {
        // The layout must be in the content before a test launches the menu, since the upgrades
        // tab is built from it.
        Content.UpgradePanel = ShippedUpgradePanelLayout();
        // The swipe events are static. Listeners left by an earlier test's menu would otherwise
        // still answer this test's swipes.
        SwipeSystem::OnSwipeLeft.Clear();
        SwipeSystem::OnSwipeRight.Clear();
        GUIMenuManager::ResetSuperSpeedShown();
        GUIUpgradesView::AvailableUpgrades = 0;
    }
    ~MenuNavigationTest() override
    {
        // Some tests change these two static flags. They are put back here so that the next test
        // starts from the usual state even when this one failed.
        MetagameTutorial::FinishesAtOnceWithoutSteps = true;
        PersistantData::EquipmentUnlocked = false;
    }

    void TapTab(e_MenuViews view)
    {
        ASSERT_TRUE(KavTest::Tap(Engine(), TAB_BUTTONS[Index(view)]));
    }
    void SwipeLeft()
    {
        // Measured from the right side, so the finger starts at the same margin on a screen of any
        // width.
        const float right = Engine().Input().ScreenWidth() - SWIPE_EDGE_X;
        KavTest::Drag(Engine(), {right, SWIPE_Y}, {right - SWIPE_LENGTH, SWIPE_Y}, 0.2);
    }
    void SwipeRight() { KavTest::Drag(Engine(), {SWIPE_EDGE_X, SWIPE_Y}, {SWIPE_EDGE_X + SWIPE_LENGTH, SWIPE_Y}, 0.2); }

    float ViewX(e_MenuViews view)
    {
        const Eng::GameObject* object = Engine().Find(VIEWS[Index(view)]);
        EXPECT_NE(object, nullptr) << VIEWS[Index(view)];
        // A missing view has already been recorded as a failure. Returning 0 lets the test go on
        // without following a null pointer.
        return object ? object->GetTransform().LocalPosition().x : 0.0f;
    }
    bool ViewShown(e_MenuViews view) { return GroupShown(VIEWS[Index(view)]); }
    e_MenuViews Current() { return Menu()->CurrentView(); }
    // -2 stands for "no upgrades view" and cannot be mistaken for one of the pages 0 to 2.
    int32_t Page() { return GUIUpgradesView::Instance ? GUIUpgradesView::Instance->SelectedCategory() : -2; }

    std::string BadgeText(e_MenuViews view) { return TextAt(std::string(TAB_BUTTONS[Index(view)]) + "/Badge/Text"); }
    bool BadgeShown(e_MenuViews view) { return GroupShown(std::string(TAB_BUTTONS[Index(view)]) + "/Badge"); }
};

struct SlideCase {
    const char* Name;
    e_MenuViews From;
    e_MenuViews To;
    // The side (-1 left, +1 right) the old view leaves to and the new one comes from.
    float OldLeavesTo;
    float NewComesFrom;
};

// GoogleTest prints a failing parameter through this operator. Without it the struct would appear
// as raw bytes.
std::ostream& operator<<(std::ostream& out, const SlideCase& c) { return out << c.Name; }

class TabSlideTest : public MenuNavigationTest, public ::testing::WithParamInterface<SlideCase> {};

TEST_P(TabSlideTest, TheOldViewLeavesAwayFromTheNewTabWhichComesInFromItsSide)
{
    const SlideCase& c = GetParam();
    LaunchToPlayScreen();
    // The launch already ends on the play tab, so only the other starting tabs need a tap and a
    // finished slide.
    if (c.From != e_MenuViews::Play) {
        TapTab(c.From);
        Advance(SLIDE_SECONDS);
    }
    ASSERT_EQ(Current(), c.From);

    TapTab(c.To);
    // Half-way through the slide both views are on the screen, each on its side.
    EXPECT_GT(ViewX(c.From) * c.OldLeavesTo, 0.0f);
    // Multiplying by the expected side makes one check serve both directions. From Play to Cards
    // the new view comes from the left: a negative x times -1 is above 0.
    EXPECT_GT(ViewX(c.To) * c.NewComesFrom, 0.0f);
    // The current view changes when the slide begins, not when it ends.
    EXPECT_EQ(Current(), c.To);

    Advance(SLIDE_SECONDS);
    EXPECT_FALSE(ViewShown(c.From));
    EXPECT_TRUE(ViewShown(c.To));
    EXPECT_FLOAT_EQ(ViewX(c.To), 0.0f);
    EXPECT_TRUE(Menu()->PanelButton(c.To)->MenuSelected());
    EXPECT_FALSE(Menu()->PanelButton(c.From)->MenuSelected());
}

// From left to right the tabs are Store, Cards, Play, Upgrades and the locked one. Two cases jump
// over tabs between, where the direction must still follow the order.
INSTANTIATE_TEST_SUITE_P(
    Tabs, TabSlideTest,
    ::testing::Values(SlideCase{"PlayToCards", e_MenuViews::Play, e_MenuViews::Cards, +1.0f, -1.0f},
                      SlideCase{"PlayToUpgrades", e_MenuViews::Play, e_MenuViews::Upgrades, -1.0f, +1.0f},
                      SlideCase{"CardsToStore", e_MenuViews::Cards, e_MenuViews::Store, +1.0f, -1.0f},
                      SlideCase{"UpgradesToStore", e_MenuViews::Upgrades, e_MenuViews::Store, +1.0f, -1.0f},
                      SlideCase{"StoreToPlay", e_MenuViews::Store, e_MenuViews::Play, -1.0f, +1.0f}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(MenuNavigationTest, TheFirstTabComesInFromTheRightAndPressingItAgainDoesNothing)
{
    SaveTutorialPhase(TUTORIAL_FINISHED);
    Launch();
    // Steps one frame at a time and stops at the first one with a current view. A single long wait
    // would miss the slide that is checked below. The limit of 600 frames ends the loop if the
    // menu never comes up.
    for (int frame = 0; frame < 600 && !(Menu() && Menu()->HasCurrentView()); ++frame)
        Advance(KavTest::FINGER_FRAME_SECONDS);
    ASSERT_TRUE(Menu() && Menu()->HasCurrentView());
    EXPECT_EQ(Current(), e_MenuViews::Play);
    EXPECT_GT(ViewX(e_MenuViews::Play), 0.0f) << "with no tab before it the play view slides in from the right";

    Advance(MENU_SHOWN_SECONDS);
    ASSERT_TRUE(ViewShown(e_MenuViews::Play));
    TapTab(e_MenuViews::Play);
    // Read right after the tap: a slide started by mistake would already have moved the view away
    // from 0.
    EXPECT_FLOAT_EQ(ViewX(e_MenuViews::Play), 0.0f);
    Advance(SLIDE_SECONDS);
    EXPECT_EQ(Current(), e_MenuViews::Play);
    EXPECT_TRUE(ViewShown(e_MenuViews::Play));
    EXPECT_TRUE(Menu()->PanelButton(e_MenuViews::Play)->MenuSelected());
    for (e_MenuViews other : {e_MenuViews::Store, e_MenuViews::Cards, e_MenuViews::Upgrades, e_MenuViews::Locked})
        EXPECT_FALSE(ViewShown(other));
}

TEST_F(MenuNavigationTest, TheEquipmentTabCannotBeOpenedWhileEquipmentIsLocked)
{
    LaunchToPlayScreen();
    TapTab(e_MenuViews::Locked);
    Advance(SLIDE_SECONDS);
    // A refused tab must leave the old one in place, so the current view is checked as well as the
    // locked view's absence.
    EXPECT_EQ(Current(), e_MenuViews::Play);
    EXPECT_FALSE(ViewShown(e_MenuViews::Locked));
}

TEST_F(MenuNavigationTest, SwipesWalkTheTabsAndPageTheUpgradePanelFirst)
{
    LaunchToPlayScreen();
    SwipeLeft();
    Advance(SLIDE_SECONDS);
    ASSERT_EQ(Current(), e_MenuViews::Upgrades);
    ASSERT_EQ(Page(), OFFENSIVE);

    // From here the swipes page through 0, 1 and 2 before they can reach the next tab. On the way
    // back the pages run down to 0 before the play tab opens.
    SwipeLeft();
    Advance(SLIDE_SECONDS);
    EXPECT_EQ(Current(), e_MenuViews::Upgrades) << "the panel pages before the tab changes";
    EXPECT_EQ(Page(), DEFENSIVE);
    SwipeLeft();
    Advance(SLIDE_SECONDS);
    EXPECT_EQ(Page(), MONEY);
    SwipeLeft();
    Advance(SLIDE_SECONDS);
    EXPECT_EQ(Current(), e_MenuViews::Upgrades) << "past the last page the locked equipment tab stays shut";
    EXPECT_EQ(Page(), MONEY);

    SwipeRight();
    Advance(SLIDE_SECONDS);
    SwipeRight();
    Advance(SLIDE_SECONDS);
    EXPECT_EQ(Current(), e_MenuViews::Upgrades);
    EXPECT_EQ(Page(), OFFENSIVE);
    SwipeRight();
    Advance(SLIDE_SECONDS);
    EXPECT_EQ(Current(), e_MenuViews::Play) << "on the first page the swipe goes back to the play tab";
    SwipeRight();
    Advance(SLIDE_SECONDS);
    EXPECT_EQ(Current(), e_MenuViews::Cards);
    SwipeRight();
    Advance(SLIDE_SECONDS);
    EXPECT_EQ(Current(), e_MenuViews::Store);
    SwipeRight();
    Advance(SLIDE_SECONDS);
    EXPECT_EQ(Current(), e_MenuViews::Store) << "nothing lies left of the store";
}

TEST_F(MenuNavigationTest, WithEquipmentUnlockedTheLastPageLeadsToTheEquipmentTabAndBack)
{
    // Set before the launch, so the menu starts with the tab open. The fixture's destructor locks
    // it again.
    PersistantData::EquipmentUnlocked = true;
    LaunchToPlayScreen();
    TapTab(e_MenuViews::Upgrades);
    Advance(SLIDE_SECONDS);
    // Two swipes turn the pages from 0 to 2 and the third leaves the panel for the equipment tab.
    for (int swipe = 0; swipe < 3; ++swipe) {
        SwipeLeft();
        Advance(SLIDE_SECONDS);
    }
    EXPECT_EQ(Current(), e_MenuViews::Locked);
    EXPECT_TRUE(ViewShown(e_MenuViews::Locked));
    SwipeRight();
    Advance(SLIDE_SECONDS);
    EXPECT_EQ(Current(), e_MenuViews::Upgrades);
}

TEST_F(MenuNavigationTest, AnOpenPopupTakesTheSwipesAndSitsInThePopupContainer)
{
    LaunchToPlayScreen();
    // A popup of some other screen of the menu, built outside the container.
    Eng::GameObject* screen = Engine().Find("GUIMenu");
    ASSERT_NE(screen, nullptr);
    Eng::GameObject& object = Eng::CreateUiObject(Engine(), "SomePopup", *screen).GetGameObject();
    object.AddComponent<Eng::CanvasGroup>();
    // Hidden before it is shown, so that the popup goes through its real opening and is not simply
    // visible from the start.
    object.AddComponent<Kav::Core::GUI::GUIGroup>()->HideGroupImmediately();
    GUIPopupWindow* popup = object.AddComponent<GUIPopupWindow>();
    popup->ShowPopupWindow();
    Advance(SLIDE_SECONDS);
    ASSERT_EQ(GUIPopupWindow::OpenedPopups, 1);
    const Eng::GameObject* container = Engine().Find("GUIMenu/Popups");
    ASSERT_NE(container, nullptr);
    // Showing the popup moves it from the object it was created under into the container.
    EXPECT_EQ(popup->GetTransform().Parent(), &container->GetTransform());
    EXPECT_EQ(container->GetTransform().GetChild(container->GetTransform().ChildCount() - 1), &popup->GetTransform())
        << "the popup shown last draws above the others";

    // Both directions are tried, because the play tab has a neighbour on each side and either
    // swipe would change the tab if it got through.
    SwipeLeft();
    Advance(SLIDE_SECONDS);
    EXPECT_EQ(Current(), e_MenuViews::Play);
    SwipeRight();
    Advance(SLIDE_SECONDS);
    EXPECT_EQ(Current(), e_MenuViews::Play);

    popup->HidePopupWindow();
    Advance(SLIDE_SECONDS);
    SwipeRight();
    Advance(SLIDE_SECONDS);
    EXPECT_EQ(Current(), e_MenuViews::Cards) << "closed, the popup gives the swipes back";
}

TEST_F(MenuNavigationTest, SwipesDoNothingWhileTheMenuTutorialIsPending)
{
    // With this flag off the tutorial stays pending instead of finishing by itself. It has to be
    // cleared before the launch, which starts at phase 1.
    MetagameTutorial::FinishesAtOnceWithoutSteps = false;
    LaunchToPlayScreen(1);
    SwipeLeft();
    Advance(SLIDE_SECONDS);
    EXPECT_EQ(Current(), e_MenuViews::Play);
    SwipeRight();
    Advance(SLIDE_SECONDS);
    EXPECT_EQ(Current(), e_MenuViews::Play);
}

TEST_F(MenuNavigationTest, ANegativeMessageWithinASecondOfTheLastIsDropped)
{
    LaunchToPlayScreen();
    Menu()->ShowFloatingTextNegative({0.0f, 100.0f}, "Not enough gold");
    Advance(0.5);
    Menu()->ShowFloatingTextNegative({0.0f, 100.0f}, "Not enough gems");
    EXPECT_EQ(Menu()->FloatingTextsShown(), 1);
    EXPECT_EQ(Menu()->LastFloatingText(), "Not enough gold");

    // The one shown is a pooled text in the menu's container.
    const Eng::GameObject* texts = Engine().Find("GUIMenu/FloatingTexts");
    ASSERT_NE(texts, nullptr);
    int showing = 0;
    // The pool also holds texts that are not in use. They are told apart by their alpha, so only
    // children above 0 are counted.
    for (std::size_t i = 0; i < texts->GetTransform().ChildCount(); ++i) {
        const Eng::GameObject& child = texts->GetTransform().GetChild(i)->GetGameObject();
        const auto* text = child.GetComponent<Eng::Text>();
        const auto* group = child.GetComponent<Eng::CanvasGroup>();
        if (text && group && group->Alpha() > 0.0f) {
            ++showing;
            EXPECT_EQ(text->GetText(), "Not enough gold");
        }
    }
    EXPECT_EQ(showing, 1);

    // 1.1 s after the first message but only 0.6 s after the dropped one. The second showing
    // therefore proves that a dropped message does not restart the wait.
    Advance(0.6);
    Menu()->ShowFloatingTextNegative({0.0f, 100.0f}, "Not enough gems");
    EXPECT_EQ(Menu()->FloatingTextsShown(), 2) << "over a second later the next message shows";
    EXPECT_EQ(Menu()->LastFloatingText(), "Not enough gems");
}

struct KeysCase {
    const char* Name;
    int SmallKeys;
    int BigKeys;
    bool Shown;
    // Compared only when the badge is shown. The empty text of the other case is never read.
    const char* Text;
};

std::ostream& operator<<(std::ostream& out, const KeysCase& c) { return out << c.Name; }

class StoreBadgeTest : public MenuNavigationTest, public ::testing::WithParamInterface<KeysCase> {};

TEST_P(StoreBadgeTest, TheStoreTabCountsTheKeysOwned)
{
    // The keys are stored before the launch, so the first check covers loaded values and the later
    // AddBigKey covers a change while the menu is open.
    Store().SetInt("SmallKeys_1", GetParam().SmallKeys);
    Store().SetInt("BigKeys_1", GetParam().BigKeys);
    LaunchToPlayScreen();
    EXPECT_EQ(BadgeShown(e_MenuViews::Store), GetParam().Shown);
    if (GetParam().Shown) {
        EXPECT_EQ(BadgeText(e_MenuViews::Store), GetParam().Text);
    }

    PersistantData::GetPlayerData().AddBigKey(1, e_GAItemType::Debug, "Test");
    EXPECT_TRUE(BadgeShown(e_MenuViews::Store));
    // Small and big keys count alike: 2 + 1 + 1 gives "4", and from none the badge appears with
    // "1".
    EXPECT_EQ(BadgeText(e_MenuViews::Store), std::to_string(GetParam().SmallKeys + GetParam().BigKeys + 1))
        << "a key earned in the menu counts at once";
}

INSTANTIATE_TEST_SUITE_P(Keys, StoreBadgeTest,
                         ::testing::Values(KeysCase{"TwoSmallOneBig", 2, 1, true, "3"},
                                           KeysCase{"None", 0, 0, false, ""}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(MenuNavigationTest, AClaimableChapterRewardShowsOnThePlayTab)
{
    // The shipped chapters with their rewards; the best level past the first one's.
    const std::string error = Kav::Gameplay::LoadRunContent(CONTENT_DIR, Content);
    ASSERT_TRUE(error.empty()) << error;
    const auto& firstRewards = Content.Progression.AllChapters.at(0).ChapterRewards;
    ASSERT_FALSE(firstRewards.empty());
    // One level past what the first reward requires, which makes it claimable but not yet claimed.
    Store().SetInt("maxReachedLevel", firstRewards.front().RequiredLevel + 1);
    LaunchToPlayScreen();
    const Kav::Metagame::Progression::ChapterRewardData* reward =
        PersistantData::GetProgressionSettings().CurrentRewardData();
    ASSERT_NE(reward, nullptr);
    ASSERT_EQ(reward->State(), Kav::Metagame::Progression::e_ChapterRewardState::Claimable);
    EXPECT_EQ(Menu()->PlayBadge(), 1);
    EXPECT_TRUE(BadgeShown(e_MenuViews::Play));
    EXPECT_EQ(BadgeText(e_MenuViews::Play), "1");
}

TEST_F(MenuNavigationTest, WithNothingToClaimThePlayAndCardsBadgesStayHidden)
{
    LaunchToPlayScreen();
    EXPECT_EQ(Menu()->PlayBadge(), 0);
    EXPECT_FALSE(BadgeShown(e_MenuViews::Play));
    EXPECT_FALSE(BadgeShown(e_MenuViews::Cards));
    EXPECT_FALSE(BadgeShown(e_MenuViews::Locked));
}

TEST_F(MenuNavigationTest, DuringThePendingMenuTutorialPlayIsHiddenAndSkipShowsAfterFourSeconds)
{
    MetagameTutorial::FinishesAtOnceWithoutSteps = false;
    SaveTutorialPhase(1);
    Launch();
    // The four seconds are measured from the menu's initialisation, so the wait ends at that very
    // frame. A longer one would use up part of the delay.
    for (int frame = 0; frame < 600 && !(Menu() && Menu()->Initialized()); ++frame)
        Advance(KavTest::FINGER_FRAME_SECONDS);
    ASSERT_TRUE(Menu() && Menu()->Initialized());
    Advance(3.8);
    EXPECT_FALSE(GroupShown(PLAY_BUTTONS));
    EXPECT_FALSE(GroupShown(CHAPTER_INFO));
    EXPECT_FALSE(GroupShown(STATUS_BAR));
    const Eng::GameObject* skip = Engine().Find(SKIP_TUTORIAL_BUTTON);
    ASSERT_NE(skip, nullptr);
    EXPECT_FALSE(skip->ActiveInHierarchy());

    // 3.8 + 0.4 = 4.2 s: the two checks lie 0.2 s on either side of the four-second mark.
    Advance(0.4);
    EXPECT_TRUE(skip->ActiveInHierarchy());
    const Eng::Transform* root = skip->GetTransform().Parent();
    ASSERT_NE(root, nullptr);
    // Later siblings are drawn over earlier ones, so the last child of the parent is the topmost.
    EXPECT_EQ(root->GetChild(root->ChildCount() - 1), &skip->GetTransform()) << "above everything on the screen";

    ASSERT_TRUE(KavTest::Tap(Engine(), SKIP_TUTORIAL_BUTTON));
    // Skipping ends the whole tutorial, while finishing the menu's part in the next test saves
    // phase 2 and leaves the active-skill tutorial to come.
    EXPECT_EQ(Store().GetInt("Tutorial_1", 0), TUTORIAL_FINISHED);
}

TEST_F(MenuNavigationTest, TheTutorialFinishesAtOnceWithoutStepsAndLeavesTheFullMenu)
{
    LaunchToPlayScreen(1);
    Advance(4.5);
    EXPECT_EQ(Store().GetInt("Tutorial_1", 0), 2) << "as the guided tutorial ends: the active-skill tutorial is next";
    EXPECT_TRUE(GroupShown(PLAY_BUTTONS));
    EXPECT_TRUE(GroupShown(CHAPTER_INFO));
    EXPECT_TRUE(GroupShown(STATUS_BAR));
    EXPECT_FALSE(Engine().Find(SKIP_TUTORIAL_BUTTON)->ActiveInHierarchy()) << "nothing left to skip";
    // A working swipe shows that the tutorial no longer holds the input back.
    SwipeLeft();
    Advance(SLIDE_SECONDS);
    EXPECT_EQ(Current(), e_MenuViews::Upgrades);
}

TEST_F(MenuNavigationTest, TheGoldCounterOpensTheStoreOnce)
{
    LaunchToPlayScreen();
    ASSERT_TRUE(KavTest::Tap(Engine(), "GUIMenu/StatusBar/Background/Gold"));
    Advance(SLIDE_SECONDS);
    EXPECT_EQ(Current(), e_MenuViews::Store);
    EXPECT_TRUE(ViewShown(e_MenuViews::Store));
    ASSERT_TRUE(KavTest::Tap(Engine(), "GUIMenu/StatusBar/Background/Gold"));
    Advance(SLIDE_SECONDS);
    EXPECT_TRUE(ViewShown(e_MenuViews::Store)) << "pressed again on the store it stays";
    // The second press changes no tab but still asks the store for its section, so both presses
    // are counted.
    EXPECT_EQ(Menu()->StoreSectionRequests(), 2);
}

TEST_F(MenuNavigationTest, RarityColoursComeFromTheLayoutWithCommonForAnyOtherNumber)
{
    LaunchToPlayScreen();
    const struct {
        int32_t Rarity;
        std::size_t Colour;
    } cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 0}, {-1, 0}};
    // 5 and -1 lie just outside the table of 0 to 4 and must fall back to entry 0 instead of
    // reading past the array.
    for (const auto& c : cases) {
        EXPECT_EQ(Menu()->GetTextColorByRarity(c.Rarity), Layout.RarityTextColors[c.Colour]) << c.Rarity;
        EXPECT_EQ(Menu()->GetBackgroundColorByRarity(c.Rarity), Layout.RarityBackgroundColors[c.Colour]) << c.Rarity;
    }
}

TEST_F(MenuNavigationTest, TheChapterBookTakesOverTheScreenAndTheSwipesUntilClosed)
{
    // The shipped content must be loaded before the line below can work out which level unlocks
    // the second chapter, and before the launch builds the book from it.
    const std::string error = Kav::Gameplay::LoadRunContent(CONTENT_DIR, Content);
    ASSERT_TRUE(error.empty()) << error;
    // The second chapter unlocked, so that the book has a page to turn back to.
    Store().SetInt("maxReachedLevel", Content.Progression.LevelsBefore(1) + 1);
    LaunchToPlayScreen();
    const Kav::Metagame::MenuSceneManager* book = Kav::Metagame::MetagameManager::MenuSceneManager.Get();
    ASSERT_NE(book, nullptr);
    // The open page is remembered because the test needs only to see that it changes, not which
    // number it gets.
    const int32_t page = book->CurrentBookChapter();

    ASSERT_TRUE(KavTest::Tap(Engine(), std::string(CHAPTER_INFO) + "/ChapterProgressInfo/ChapterSelectionButton"));
    Advance(SLIDE_SECONDS);
    EXPECT_TRUE(Menu()->ChapterSelectionActive());
    EXPECT_TRUE(GroupShown("GUIMenu/ChapterSelection"));
    EXPECT_FALSE(GroupShown(MENU_BUTTONS));
    EXPECT_FALSE(GroupShown(PLAY_VIEW));
    EXPECT_TRUE(LiveMenuCameraIs("BookOpenCamera"));

    // The book turns its pages once its background has dimmed.
    Advance(1.5);
    // On the play tab this swipe would normally lead to Cards, so a tab that stays on Play shows
    // that the book took it.
    SwipeRight();
    Advance(1.0);
    EXPECT_EQ(Current(), e_MenuViews::Play) << "the swipe turned the page, not the tab";
    EXPECT_NE(book->CurrentBookChapter(), page);

    Menu()->CloseChapterSelectionView();
    Advance(SLIDE_SECONDS);
    EXPECT_FALSE(Menu()->ChapterSelectionActive());
    EXPECT_FALSE(GroupShown("GUIMenu/ChapterSelection"));
    EXPECT_TRUE(GroupShown(MENU_BUTTONS));
    EXPECT_TRUE(GroupShown(PLAY_VIEW));
    EXPECT_TRUE(LiveMenuCameraIs("MenuCamera"));
}

TEST_F(MenuNavigationTest, TheSuperSpeedUnlockedPopupOpensOneFrameAfterTheRequest)
{
    LaunchToPlayScreen();
    auto* popup = Widget<Kav::Metagame::GUISuperSpeedUnlockedPopup>("GUIMenu/Popups/SuperSpeedUnlockedPopup");
    ASSERT_NE(popup, nullptr);
    ASSERT_FALSE(popup->PopupVisible());
    Menu()->ShowSuperSpeedUnlockPopup();
    // The request itself opens nothing: the counter is still 0 and the object inactive until the
    // next frame has run.
    EXPECT_EQ(GUIPopupWindow::OpenedPopups, 0);
    EXPECT_FALSE(popup->GetGameObject().ActiveSelf());
    Advance(KavTest::FINGER_FRAME_SECONDS);
    EXPECT_EQ(GUIPopupWindow::OpenedPopups, 1);
    EXPECT_TRUE(popup->GetGameObject().ActiveSelf());
    // The popup is counted as open from its first frame, but visible only once its fade is over.
    Advance(SLIDE_SECONDS);
    EXPECT_TRUE(popup->PopupVisible());
}

// Super speed unlocked: the Play button offers it once per process, and closing the offer plays.
class SuperSpeedPlayTest : public MenuNavigationTest {
protected:
    // The best level that unlocks super speed, with the shipped chapters.
    void LaunchUnlocked()
    {
        const std::string error = Kav::Gameplay::LoadRunContent(CONTENT_DIR, Content);
        ASSERT_TRUE(error.empty()) << error;
        // Exactly the unlocking level, so reaching it has to be enough.
        Store().SetInt("maxReachedLevel", Content.Progression.SuperSpeedSettings.UnlocksWhenReachingLevel);
        LaunchToPlayScreen();
        ASSERT_TRUE(PersistantData::GetProgressionSettings().SuperSpeedSettings.IsUnlocked());
        ASSERT_NE(GUIMenuManager::SuperSpeedPopup, nullptr);
    }
    static bool OfferShown()
    {
        // The pointer is tested first because the static popup may be absent when no menu is
        // loaded, as after Play has started a run.
        return GUIMenuManager::SuperSpeedPopup && GUIMenuManager::SuperSpeedPopup->PopupVisible();
    }
};

TEST_F(SuperSpeedPlayTest, PlayOffersSuperSpeedOnceAndClosingTheOfferStartsTheRun)
{
    LaunchUnlocked();
    EXPECT_TRUE(Engine().Find(PLAY_SUPER_SPEED_BUTTON)->ActiveInHierarchy());
    ASSERT_TRUE(KavTest::Tap(Engine(), PLAY_BUTTON));
    Advance(SLIDE_SECONDS);
    ASSERT_TRUE(OfferShown());
    EXPECT_EQ(Engine().ActiveScene(), MENU_SCENE);

    // The close handler is called directly. Because Play opened this offer, closing it goes on to
    // the run.
    GUIMenuManager::SuperSpeedPopup->OnCloseButton();
    Advance(0.5);
    ASSERT_EQ(Engine().ActiveScene(), RUN_SCENE) << "the offer closed into a normal run";

    // Back in a freshly built menu the offer must not return. That it was made is remembered
    // statically, and the fixture's constructor clears it for the next test.
    LeaveRun();
    Advance(MENU_SHOWN_SECONDS);
    ASSERT_TRUE(PersistantData::GetProgressionSettings().SuperSpeedSettings.IsUnlocked());
    ASSERT_TRUE(KavTest::Tap(Engine(), PLAY_BUTTON));
    EXPECT_FALSE(OfferShown()) << "offered once per process";
    Advance(0.5);
    EXPECT_EQ(Engine().ActiveScene(), RUN_SCENE);
}

TEST_F(SuperSpeedPlayTest, PlayWithSuperSpeedOpensTheOfferWithoutPlayingOnClose)
{
    LaunchUnlocked();
    ASSERT_TRUE(KavTest::Tap(Engine(), PLAY_SUPER_SPEED_BUTTON));
    Advance(SLIDE_SECONDS);
    ASSERT_TRUE(OfferShown());
    // The same handler as in the test above, but this offer came from the super-speed button, so
    // closing it stays in the menu.
    GUIMenuManager::SuperSpeedPopup->OnCloseButton();
    Advance(0.5);
    EXPECT_EQ(Engine().ActiveScene(), MENU_SCENE);
    ASSERT_TRUE(KavTest::Tap(Engine(), PLAY_BUTTON));
    Advance(0.5);
    EXPECT_EQ(Engine().ActiveScene(), RUN_SCENE) << "the offer was made: Play plays";
}

TEST_F(MenuNavigationTest, WithSuperSpeedLockedTheSuperSpeedPlayButtonIsHidden)
{
    LaunchToPlayScreen();
    // No best level is stored, so super speed is locked. Play then starts the run with the first
    // tap, with no offer between.
    EXPECT_FALSE(Engine().Find(PLAY_SUPER_SPEED_BUTTON)->ActiveInHierarchy());
    ASSERT_TRUE(KavTest::Tap(Engine(), PLAY_BUTTON));
    Advance(0.5);
    EXPECT_EQ(Engine().ActiveScene(), RUN_SCENE);
}

// The status bar and the upgrade panel hear the same gold.
class MenuGoldTest : public MenuNavigationTest {
protected:
    static std::string DamageButton()
    {
        return "GUIMenu/MenuViews/UpgradesView/UpgradesPanel/Pages/Offensive/List/Row0/Damage/Button";
    }
    // The listener count of the player's gold. It shows duplicates that the displayed texts would
    // hide, since a second listener would only write the same text again.
    static std::size_t GoldListeners()
    {
        return PersistantData::GetPlayerData().Gold.GetValueChangedCallback().Count();
    }
};

TEST_F(MenuGoldTest, GoldEarnedRefreshesTheStatusBarAndWhatThePanelCanSell)
{
    LaunchToPlayScreen();
    ASSERT_EQ(TextAt(GOLD_TEXT), "0");
    EXPECT_EQ(GUIUpgradesView::AvailableUpgrades, 0);
    EXPECT_FALSE(BadgeShown(e_MenuViews::Upgrades));

    PersistantData::GetPlayerData().AddGold(1000.0f, e_GAItemType::Debug, "Test");
    // No time is advanced after the gold is added, so the listeners must run within AddGold
    // itself.
    EXPECT_EQ(TextAt(GOLD_TEXT), "1,000");
    EXPECT_GT(GUIUpgradesView::AvailableUpgrades, 0) << "the panel kept its gold listener";
    EXPECT_TRUE(BadgeShown(e_MenuViews::Upgrades));
    // The badge is compared with the panel's own count, so the test does not depend on the shipped
    // prices.
    EXPECT_EQ(BadgeText(e_MenuViews::Upgrades), std::to_string(GUIUpgradesView::AvailableUpgrades));
}

TEST_F(MenuGoldTest, BuyingInTheUpgradesTabTakesTheGoldOffTheStatusBar)
{
    Store().SetInt("Gold_1", 1000);
    LaunchToPlayScreen();
    TapTab(e_MenuViews::Upgrades);
    Advance(SLIDE_SECONDS);
    const int32_t before = GUIUpgradesView::AvailableUpgrades;
    ASSERT_GT(before, 0);

    ASSERT_TRUE(KavTest::Tap(Engine(), DamageButton()));
    const float gold = PersistantData::GetPlayerData().Gold.Value;
    // Asserted before the texts are compared: if nothing had been bought, the status bar would
    // match the unchanged gold and the test would pass for no reason.
    ASSERT_LT(gold, 1000.0f) << "the tap bought a level";
    EXPECT_EQ(TextAt(GOLD_TEXT), Kav::Core::Systems::FormatNumber::NormalFormat(gold));
    EXPECT_EQ(BadgeText(e_MenuViews::Upgrades), std::to_string(GUIUpgradesView::AvailableUpgrades));
}

TEST_F(MenuGoldTest, ALockBoughtInTheUpgradesTabCountsTheLineItRevealsOnTheBadge)
{
    // Enough for the first offensive lock and more, so that the revealed line is affordable too.
    Store().SetInt("Gold_1", 400);
    LaunchToPlayScreen();
    TapTab(e_MenuViews::Upgrades);
    Advance(SLIDE_SECONDS);

    ASSERT_TRUE(KavTest::Tap(Engine(), "GUIMenu/MenuViews/UpgradesView/UpgradesPanel/Pages/Offensive/List/Lock/Button"));
    Advance(SLIDE_SECONDS);
    ASSERT_EQ(Store().GetInt("OffensiveLock_1"), 1) << "the lock was bought";
    // Buying the lock lowers the gold and adds a line to buy, and both change the count. The badge
    // must show the number reached after both.
    EXPECT_EQ(BadgeText(e_MenuViews::Upgrades), std::to_string(GUIUpgradesView::AvailableUpgrades));
}

TEST_F(MenuGoldTest, EveryMenuStartHoldsOneListenerEachForTheBarAndThePanel)
{
    LaunchToPlayScreen();
    EXPECT_EQ(GoldListeners(), 2u);
    // The launch has registered the callbacks already, so calling this again must leave the count
    // at two.
    PersistantData::GetPlayerData().InitializePlayerDataCallbacks();
    EXPECT_EQ(GoldListeners(), 2u) << "a second call adds nothing";

    // Goes through a run and back, so the first menu is torn down and a second one built. A
    // listener left by the first would make the count 3 or more.
    PressPlay();
    LeaveRun();
    Advance(MENU_SHOWN_SECONDS);
    EXPECT_EQ(GoldListeners(), 2u) << "the menu before the run left nothing behind";
    // Two listeners could still be the wrong ones. New gold that reaches both the bar and the
    // panel shows that they belong to the menu now on screen.
    PersistantData::GetPlayerData().AddGold(500.0f, e_GAItemType::Debug, "Test");
    EXPECT_EQ(TextAt(GOLD_TEXT), "500");
    EXPECT_GT(GUIUpgradesView::AvailableUpgrades, 0);
}

} // namespace
} // namespace MenuTest
