// The chapter views inside the real menu screen: the play tab's reward button opening the book,
// a reward claimed there moving the play tab's display on, the way back, and the Play button's
// super-speed offer closing into a normal run.

#include "ui/menu/MenuScreenFixture.h"

#include "metagame/currencies/PlayerData.h"
#include "metagame/menu/MenuSceneManager.h"
#include "metagame/progression/ChapterRewardData.h"
#include "ui/chapters/GUIChapterProgressInfo.h"
#include "ui/core/GUIPopupWindow.h"

#include <string>

namespace MenuTest {
namespace {

// The views hang under the real menu here, so these paths differ from the ones that
// ChapterViewsFixture uses for its own canvas.
constexpr std::string_view PROGRESS = "GUIMenu/MenuViews/PlayView/ChapterInfo/ChapterProgressInfo";
constexpr std::string_view BOOK_GROUP = "GUIMenu/ChapterSelection";
constexpr std::string_view BOOK_SCREEN = "GUIMenu/ChapterSelection/ChapterSelectionView";
constexpr std::string_view OFFER = "GUIMenu/Popups/SuperSpeedPopup";

std::string Path(std::string_view base, std::string_view rest) { return std::string(base) + "/" + std::string(rest); }

// The test chapters (2 and 3 levels), each with three rewards: chapter k's need the levels
// 5k + 1, 5k + 2 and 5k + 3. Super speed unlocks at best level 2.
class ChapterViewsInMenuTest : public MenuScreenFixture {
protected:
    // Everything here happens before a test launches the menu, so the first scene is already built
    // from the changed chapters.
    ChapterViewsInMenuTest()
    {
        Kav::Metagame::GUI::GUIChapterProgressInfo::ResetLastAnnouncedChapter();
        Kav::Metagame::GUI::GUIPopupWindow::ResetOpenedPopups();
        auto& chapters = Content.Progression.AllChapters;
        for (std::size_t k = 0; k < chapters.size(); ++k) {
            chapters[k].ChapterRewards.assign(3, {});
            for (std::size_t j = 0; j < 3; ++j) {
                chapters[k].ChapterRewards[j].RequiredLevel = static_cast<int32_t>(5 * k + j + 1);
                chapters[k].ChapterRewards[j].Gold = 10;
            }
        }
        // Low enough that the tests' saved best level of 3 unlocks super speed, while a best level
        // of 1 stays below it.
        Content.Progression.SuperSpeedSettings.UnlocksWhenReachingLevel = 2;
    }
    ~ChapterViewsInMenuTest() override
    {
        Kav::Metagame::GUI::GUIChapterProgressInfo::ResetLastAnnouncedChapter();
        Kav::Metagame::GUI::GUIPopupWindow::SetTransferPopupHook({});
    }

    // The ASSERT inside ends only this helper, so after a missed tap the test still runs its own
    // expectations. The 0.7 seconds let the screen change finish before they read it.
    void Tapped(std::string_view path)
    {
        ASSERT_TRUE(KavTest::Tap(Engine(), path));
        Advance(0.7);
    }
};

TEST_F(ChapterViewsInMenuTest, TheChapterCardOpensTheBookScreenAndBackClosesIt)
{
    // Reaching a level is not the same as beating it: with best level 1 the reward for level 1 is
    // still to be earned, so the button asks for that level.
    Store().SetInt("maxReachedLevel", 1);
    LaunchToPlayScreen();
    EXPECT_EQ(TextAt(Path(PROGRESS, "RewardGroup/RewardButton/Text")), "Beat Level 1");

    Tapped(Path(PROGRESS, "ChapterSelectionButton"));
    EXPECT_TRUE(GroupShown(BOOK_GROUP));
    // Both groups are checked in each direction, so a book that opens on top of a play tab left
    // enabled would fail.
    EXPECT_FALSE(GroupShown(PLAY_VIEW));
    Tapped(Path(BOOK_SCREEN, "BackButton"));
    EXPECT_FALSE(GroupShown(BOOK_GROUP));
    EXPECT_TRUE(GroupShown(PLAY_VIEW));
}

TEST_F(ChapterViewsInMenuTest, ARewardClaimedInTheBookMovesThePlayTabOnToTheNextOne)
{
    // Best level 3 means levels 1 and 2 are beaten, so two rewards can be claimed and the second
    // remains after the first is taken.
    Store().SetInt("maxReachedLevel", 3);
    LaunchToPlayScreen();
    const std::string rewardText = Path(PROGRESS, "RewardGroup/RewardButton/Text");
    ASSERT_EQ(TextAt(rewardText), "<color=yellow>Claim Reward Now!<br></color><size=80%>Level 1");

    Tapped(Path(PROGRESS, "RewardGroup/RewardButton"));
    ASSERT_TRUE(GroupShown(BOOK_GROUP));
    // The reward button leads to the chapter that holds the offered reward, here the first.
    EXPECT_EQ(Kav::Metagame::MetagameManager::MenuSceneManager->CurrentBookChapter(), 0);
    Tapped(Path(BOOK_SCREEN, "Unlocked/Reward0/Button"));
    // The claim is checked in the progression data first, then in the play tab's text. That text
    // is read while the book is still open, so it has to be updated by the claim itself and not by
    // the way back.
    EXPECT_EQ(Kav::Metagame::PersistantData::GetProgressionSettings().AllChapters[0].ChapterRewards[0].State(),
              Kav::Metagame::Progression::e_ChapterRewardState::Claimed);
    EXPECT_EQ(TextAt(rewardText), "<color=yellow>Claim Reward Now!<br></color><size=80%>Level 2")
        << "the play tab shows the next reward";
}

TEST_F(ChapterViewsInMenuTest, PlayOffersSuperSpeedOnceAndClosingTheOfferStartsANormalRun)
{
    Store().SetInt("maxReachedLevel", 3);
    // Gives the player one super speed to use. It must still be there at the end.
    Store().SetInt("SuperSpeed_1", 1);
    LaunchToPlayScreen();
    ASSERT_TRUE(Kav::Metagame::PersistantData::GetProgressionSettings().SuperSpeedSettings.IsUnlocked());

    Tapped(PLAY_BUTTON);
    ASSERT_TRUE(GroupShown(OFFER));
    // The press on Play only opened the offer; the run scene must wait until the popup is closed.
    EXPECT_EQ(Engine().ActiveScene(), MENU_SCENE);
    EXPECT_EQ(TextAt(Path(OFFER, "Window/UseButton/Label")), "Use");

    // Tapped directly instead of through Tapped, so that a missed tap ends the test here, before
    // the scene check.
    ASSERT_TRUE(KavTest::Tap(Engine(), Path(OFFER, "Window/CloseButton")));
    Advance(0.5);
    ASSERT_EQ(Engine().ActiveScene(), RUN_SCENE);
    // Closing the offer means no head start and nothing spent: the run begins at level 0 and the
    // one super speed is still owned.
    EXPECT_EQ(Kav::Metagame::PersistantData::GetProgressionSettings().StartingLevel(), 0);
    EXPECT_FLOAT_EQ(Kav::Metagame::PersistantData::GetPlayerData().SuperSpeed.Value, 1.0f);
}

} // namespace
} // namespace MenuTest
