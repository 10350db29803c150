// The play tab's chapter summary as a player meets it: the current chapter's card, the best level,
// the next reward's words, chest, highlight and pulse, the reward button opening the book at that
// reward's chapter, and the announcement of a chapter unlocked since the last menu.

#include "ui/chapters/ChapterViewsFixture.h"

#include "metagame/data/GameData.h"
#include "metagame/data/PlayerCloudData.h"

#include <initializer_list>
#include <ostream>
#include <utility>
#include <vector>

namespace ChapterViewsTest {
namespace {

using Kav::Metagame::GUI::GUIChapterProgressInfo;

// Player progress is saved first and the views launched after it, so each test reads what the
// summary makes of a given best level and set of claimed rewards. The table tests cover the choice
// of reward and its pulse, the finger tests cover the ways into the book, and the last group plays
// runs to see when an unlock is announced. Chapter indices in the checks count from 0, while the
// texts shown to the player count from 1.
class ChapterProgressInfoTest : public ChapterViewsFixture {
protected:
    // The pulse scales the whole group, so one axis is enough to follow it.
    float RewardGroupScale() { return Engine().Find(REWARD_GROUP)->GetTransform().LocalScale().x; }
    bool HighlightShown() { return Engine().Find(Path(REWARD_GROUP, "Highlight"))->ActiveSelf(); }
    std::string RewardIcon() { return Widget<Eng::Image>(Path(REWARD_BUTTON, "Icon"))->Sprite(); }
};

struct RewardCase {
    const char* Name;
    int BestLevel;
    // Pairs of a chapter's level id and the index of a reward in it, counted from 0.
    std::vector<std::pair<const char*, int>> Claimed;
    const char* Text;
    bool Claimable;
    const char* Icon;
};

std::ostream& operator<<(std::ostream& out, const RewardCase& c) { return out << c.Name; }

class CurrentRewardTest : public ChapterProgressInfoTest, public ::testing::WithParamInterface<RewardCase> {};

TEST_P(CurrentRewardTest, TheRewardButtonShowsTheFirstUnclaimedRewardAndPulsesOnlyWhenItCanBeClaimed)
{
    const RewardCase& c = GetParam();
    SaveBestLevel(c.BestLevel);
    for (const auto& [levelId, reward] : c.Claimed)
        SaveClaimed(levelId, reward);
    LaunchToViews();

    ASSERT_TRUE(GroupShown(REWARD_GROUP));
    EXPECT_EQ(TextAt(Path(REWARD_BUTTON, "Text")), c.Text);
    EXPECT_EQ(HighlightShown(), c.Claimable);
    EXPECT_EQ(RewardIcon(), c.Icon);
    EXPECT_EQ(Views.ProgressInfo->Pulsing(), c.Claimable);

    // Half a pulse: the group has grown to its largest, or stayed as it was.
    Advance(GUIChapterProgressInfo::PULSE_SECONDS - 1.0);
    EXPECT_NEAR(RewardGroupScale(), c.Claimable ? GUIChapterProgressInfo::PULSE_SCALE : 1.0f, 1e-3f);
    Advance(GUIChapterProgressInfo::PULSE_SECONDS);
    EXPECT_NEAR(RewardGroupScale(), 1.0f, 1e-3f) << "the pulse comes back and goes on";
    EXPECT_EQ(Views.ProgressInfo->Pulsing(), c.Claimable);
}

// A reward needs a best level above its own. With the first two claimed, the third asks for level
// 3: a best level of 3 still says "Beat Level 3", and 4 makes it claimable. In the last row reward
// 1 is claimed but reward 0 is not, so the button goes back to level 1 although the player has
// reached 9.
INSTANTIATE_TEST_SUITE_P(
    States, CurrentRewardTest,
    ::testing::Values(
        RewardCase{"NewPlayer", 0, {}, "Beat Level 1", false, "ChapterChestIcon"},
        RewardCase{"BestLevelAboveTheFirst", 2, {}, "<color=yellow>Claim Reward Now!<br></color><size=80%>Level 1", true,
                   "ChapterChestIcon"},
        RewardCase{"BestLevelEqualToTheRequiredIsNotEnough", 3, {{"Ch_A", 0}, {"Ch_A", 1}}, "Beat Level 3", false,
                   "ChapterEndChestIcon"},
        RewardCase{"TheChaptersEndChest", 4, {{"Ch_A", 0}, {"Ch_A", 1}},
                   "<color=yellow>Claim Reward Now!<br></color><size=80%>Level 3", true, "ChapterEndChestIcon"},
        RewardCase{"AnEarlierChapterFirst", 9, {{"Ch_A", 1}}, "<color=yellow>Claim Reward Now!<br></color><size=80%>Level 1",
                   true, "ChapterChestIcon"}),
    [](const ::testing::TestParamInfo<RewardCase>& info) { return std::string(info.param.Name); });

TEST_F(ChapterProgressInfoTest, WithEveryRewardClaimedTheRewardGroupHides)
{
    SaveBestLevel(100);
    // Three chapters with three rewards each: all nine have to be claimed before nothing is left
    // to show.
    for (const char* levelId : {"Ch_A", "Ch_B", "Ch_C"})
        for (int reward = 0; reward < 3; ++reward)
            SaveClaimed(levelId, reward);
    LaunchToViews();
    EXPECT_FALSE(GroupShown(REWARD_GROUP));
    EXPECT_FALSE(Views.ProgressInfo->Pulsing());
    EXPECT_FALSE(Shown(REWARD_BUTTON));
}

TEST_F(ChapterProgressInfoTest, TheCardShowsTheCurrentChapterAndTheBestLevelItsNumber)
{
    // Far beyond the last chapter, so the card stays on the third, and large enough to need the
    // thousands separator.
    SaveBestLevel(1234);
    LaunchToViews();
    EXPECT_EQ(TextAt(Path(CARD, "Label/Name")), "Third");
    EXPECT_EQ(TextAt(Path(CARD, "Label/Index")), "Chapter 3");
    EXPECT_EQ(TextAt(Path(PROGRESS, "BestLevel")), "1,234");
}

TEST_F(ChapterProgressInfoTest, TheRewardButtonOpensTheBookAtTheChapterOwningTheReward)
{
    // Chapters 1 and 2 are behind the player; the first reward not claimed is chapter 2's first.
    SaveBestLevel(8);
    for (int reward = 0; reward < 3; ++reward)
        SaveClaimed("Ch_A", reward);
    LaunchToViews();
    // Makes sure the book starts on another page than the reward's, or the check after the tap
    // would prove nothing.
    ASSERT_EQ(Book().CurrentBookChapter(), 2) << "the book shows the current chapter";

    ASSERT_TRUE(KavTest::Tap(Engine(), REWARD_BUTTON));
    EXPECT_EQ(Book().CurrentBookChapter(), 1);
}

TEST_F(ChapterProgressInfoTest, ATapOnTheCardOpensTheBookAndASwipeOverItDoesNot)
{
    LaunchToViews();
    ASSERT_TRUE(LiveMenuCameraIs("MenuCamera"));
    // Across the card and lifted still on it, as a tab swipe over the top of the play tab is.
    const auto centre = KavTest::WidgetCenter(Engine(), CARD);
    ASSERT_TRUE(centre);
    // The finger goes down and up inside the card, so where it lands cannot tell this from a tap;
    // the movement has to. At 60 frames a second, 0.2 seconds make about 12 moves.
    KavTest::Drag(Engine(), {centre->x + 300.0f, centre->y}, {centre->x - 300.0f, centre->y}, 0.2);
    Advance(0.2);
    EXPECT_TRUE(LiveMenuCameraIs("MenuCamera")) << "the swipe is the menu's, not a press of the card";

    ASSERT_TRUE(KavTest::Tap(Engine(), CARD));
    Advance(0.2);
    EXPECT_TRUE(LiveMenuCameraIs("BookOpenCamera"));
}

class ChapterUnlockedTest : public ChapterProgressInfoTest {
protected:
    // A run that reaches the given best level, and back to the menu.
    void RunTo(int bestLevel)
    {
        // The level is saved while the run is on, so the menu that follows is the first to see it.
        // The views are set up again after leaving the run, and the wait gives a popup time to
        // appear.
        PressPlay();
        Kav::Metagame::PlayerCloudData::Game()->SaveMaxLevelReachedNew(bestLevel);
        LeaveRun();
        InitializeViews();
        Advance(0.5);
    }
    bool PopupShown() { return GroupShown(LEVEL_UNLOCKED_POPUP); }
};

TEST_F(ChapterUnlockedTest, AMenuAfterARunThatUnlockedAChapterAnnouncesItOnce)
{
    // This first menu records the starting chapter without a popup. The runs after it are compared
    // with that: 1 stays in the first chapter, 3 reaches the second, and 4 is still the second.
    LaunchToViews();
    EXPECT_FALSE(PopupShown());

    RunTo(1);
    EXPECT_FALSE(PopupShown()) << "still the first chapter";

    RunTo(3);
    ASSERT_TRUE(PopupShown());
    const std::string window = Path(LEVEL_UNLOCKED_POPUP, "Window");
    EXPECT_EQ(TextAt(Path(window, "Title")), "Chapter Unlocked");
    EXPECT_EQ(TextAt(Path(window, "Name")), "Second");
    EXPECT_EQ(Widget<Eng::Image>(Path(window, "Icon"))->Sprite(), "IconSecond");

    ASSERT_TRUE(KavTest::Tap(Engine(), Path(window, "CloseButton")));
    Advance(0.3);
    EXPECT_FALSE(PopupShown());
    // The count of open popups is shared by all popup windows, so closing this one must bring it
    // back to zero.
    EXPECT_EQ(Kav::Metagame::GUI::GUIPopupWindow::OpenedPopups, 0);

    RunTo(4);
    EXPECT_FALSE(PopupShown()) << "the same chapter is not announced again";
}

TEST_F(ChapterUnlockedTest, TheFirstMenuOfTheProcessOnlyTakesNote)
{
    SaveBestLevel(6);
    LaunchToViews();
    EXPECT_FALSE(PopupShown()) << "nothing tells which chapter the player saw before this process";
    // The third chapter, by its index. It is recorded although no popup was shown, so later menus
    // have something to compare with.
    EXPECT_EQ(GUIChapterProgressInfo::LastAnnouncedChapter(), 2);
}

TEST_F(ChapterUnlockedTest, ATapOnTheBackdropClosesTheAnnouncement)
{
    LaunchToViews();
    RunTo(6);
    ASSERT_TRUE(PopupShown());
    EXPECT_EQ(TextAt(Path(LEVEL_UNLOCKED_POPUP, "Window/Name")), "Third") << "two chapters at once: the furthest";
    // A point near the bottom left corner, away from the window, so the backdrop takes the press.
    KavTest::TapAt(Engine(), {20.0f, 20.0f});
    Advance(0.3);
    EXPECT_FALSE(PopupShown());
}

} // namespace
} // namespace ChapterViewsTest
