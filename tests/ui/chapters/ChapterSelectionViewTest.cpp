// The chapter book screen: the ring of cards following the book's page turns (by swipe or by the
// arrows), locked chapters telling what unlocks them, the rewards of an unlocked chapter claimed
// from their buttons, and the way back to the menu.

#include "ui/chapters/ChapterViewsFixture.h"

#include "metagame/currencies/PlayerData.h"
#include "metagame/progression/ChapterRewardData.h"

namespace ChapterViewsTest {
namespace {

using Kav::Metagame::GUI::GUIChapterSelectionView;
using Kav::Metagame::Progression::e_ChapterRewardState;

// The book's current page and the ring's current card are two separate counters that move together
// when a page turns: the page stops at both ends, while the card index runs round 0, 1, 2. The
// tests turn pages by swipe or arrow and read the cards, arrows, lock and rewards that result. One
// test swipes the ring alone to follow its motion. Rewards are checked in the chapter data, in the
// player's gold and on the buttons.
class ChapterSelectionViewTest : public ChapterViewsFixture {
protected:
    GUIChapterSelectionView& View() { return *Views.SelectionView.Get(); }
    std::string CardPath(int card) { return Path(RING, "Card" + std::to_string(card)); }
    // The ring's card before (-1), at (0) or after (+1) the middle one.
    std::string RingCard(int place) { return CardPath((View().CurrentCardIndex() + 3 + place) % 3); }
    // The place is relative to the current card, so the same place names a different object after
    // each turn of the ring.
    std::string CardChapter(int place) { return TextAt(Path(RingCard(place), "Label/Name")); }
    bool CardShown(int place) { return Engine().Find(RingCard(place))->ActiveSelf(); }
    // This and the next two take the object's own number, which stays with a card while it travels
    // and so can follow one card through a swipe.
    float CardX(int card) { return Widget<Eng::RectTransform>(CardPath(card))->AnchoredPosition().x; }
    float CardScale(int card) { return Engine().Find(CardPath(card))->GetTransform().LocalScale().x; }
    float CardAlpha(int card) { return Widget<Eng::CanvasGroup>(CardPath(card))->Alpha(); }
    bool ArrowShown(const char* name) { return Engine().Find(Path(BOOK_SCREEN, name))->ActiveSelf(); }
    std::string RewardPath(int reward) { return Path(REWARDS, "Reward" + std::to_string(reward)); }
    bool RewardPart(int reward, const char* part)
    {
        // Reads the part's own active flag, which does not tell whether its parents are shown.
        return Engine().Find(Path(RewardPath(reward), part))->ActiveSelf();
    }
    float Gold() { return Kav::Metagame::PersistantData::GetPlayerData().Gold.Value; }
};

TEST_F(ChapterSelectionViewTest, TheFirstChapterHasNoCardOrArrowBeforeIt)
{
    LaunchToViews();
    OpenBookScreen();
    EXPECT_EQ(View().CurrentCardIndex(), GUIChapterSelectionView::START_CARD_INDEX);
    EXPECT_EQ(CardChapter(0), "First");
    // The card object still exists and is merely switched off, since the ring needs it once the
    // page turns.
    EXPECT_FALSE(CardShown(-1));
    EXPECT_TRUE(CardShown(1));
    EXPECT_EQ(CardChapter(1), "Second");
    EXPECT_FALSE(ArrowShown("PreviousPage"));
    EXPECT_TRUE(ArrowShown("NextPage"));
    EXPECT_EQ(TextAt(Path(BOOK_SCREEN, "Description")), "About First");
}

TEST_F(ChapterSelectionViewTest, APageTurnSwipesTheRingAndFillsItFromTheNewPage)
{
    LaunchToViews();
    OpenBookScreen();

    // False goes to the next page and true to the one before. The ring starts at card 1, so two
    // turns forward give 2 and then 0.
    TurnPage(false);
    ASSERT_EQ(Book().CurrentBookChapter(), 1);
    EXPECT_EQ(View().CurrentCardIndex(), 2);
    EXPECT_EQ(CardChapter(-1), "First");
    EXPECT_EQ(CardChapter(0), "Second");
    EXPECT_EQ(CardChapter(1), "Third");
    EXPECT_TRUE(CardShown(-1) && CardShown(1));
    EXPECT_TRUE(ArrowShown("PreviousPage") && ArrowShown("NextPage"));
    EXPECT_EQ(TextAt(Path(BOOK_SCREEN, "Description")), "About Second");

    TurnPage(false);
    EXPECT_EQ(View().CurrentCardIndex(), 0) << "the ring index wraps after 2";
    EXPECT_EQ(CardChapter(0), "Third");
    EXPECT_FALSE(CardShown(1)) << "the last chapter has no card after it";
    EXPECT_FALSE(ArrowShown("NextPage"));

    // On the last page the turn is refused as a whole: if the ring moved without the book, the
    // cards would no longer match the page.
    TurnPage(false);
    EXPECT_EQ(Book().CurrentBookChapter(), 2) << "nothing after the last page";
    EXPECT_EQ(View().CurrentCardIndex(), 0);

    TurnPage(true);
    EXPECT_EQ(View().CurrentCardIndex(), 2);
    EXPECT_EQ(CardChapter(0), "Second");
}

TEST_F(ChapterSelectionViewTest, TheSwipeEndsWithTheNewMiddleCardFullAndTheSidesSmallAndFaded)
{
    LaunchToViews();
    OpenBookScreen();
    const auto& ring = Layout.ChapterSelection.Ring;
    // The x of the middle place as the layout gives it. The side places lie SideOffset to its left
    // and right.
    const float home = ring.Card.Background.Rect.Position.x;

    // Left brings in the next card: the middle one goes left, the left one round to the right.
    View().Swipe(false);
    // The index changes with the call, before any frame has moved a card.
    EXPECT_EQ(View().CurrentCardIndex(), 2);
    // Stops 0.05 seconds before the middle of the swipe, while card 0 is still on its way out
    // beyond the left place. The next wait is a whole swipe long and so runs past the end.
    Advance(ring.SwipeSeconds * 0.5 - 0.05);
    EXPECT_LT(CardX(0), home - ring.SideOffset) << "the third card leaves on the left first";
    Advance(ring.SwipeSeconds);
    EXPECT_FLOAT_EQ(CardX(2), home);
    EXPECT_FLOAT_EQ(CardScale(2), 1.0f);
    EXPECT_FLOAT_EQ(CardAlpha(2), 1.0f);
    EXPECT_FLOAT_EQ(CardX(1), home - ring.SideOffset);
    EXPECT_FLOAT_EQ(CardScale(1), ring.SideScale);
    EXPECT_FLOAT_EQ(CardAlpha(1), ring.SideAlpha);
    EXPECT_FLOAT_EQ(CardX(0), home + ring.SideOffset) << "and comes in on the right";
    EXPECT_FLOAT_EQ(CardScale(0), ring.SideScale);
    EXPECT_EQ(Engine().Find(CardPath(2))->GetTransform().GetSiblingIndex(), 0u) << "the incoming card is drawn behind";

    // The two swipes follow each other with no frame between, so the second starts while the first
    // is still under way. The index goes from 2 to 0 and back to 2, and the cards must end where
    // they stood before both.
    View().Swipe(false);
    EXPECT_EQ(View().CurrentCardIndex(), 0) << "the ring index wraps after 2";
    View().Swipe(true);
    EXPECT_EQ(View().CurrentCardIndex(), 2) << "and below 0";
    Advance(ring.SwipeSeconds + 0.05);
    EXPECT_FLOAT_EQ(CardX(2), home) << "a swipe during a swipe still ends in order";
    EXPECT_FLOAT_EQ(CardX(1), home - ring.SideOffset);
    EXPECT_FLOAT_EQ(CardX(0), home + ring.SideOffset);
}

// Goes through the buttons and not TurnPage, and checks the page and the middle card together, so
// an arrow that moved just one of them would fail.
TEST_F(ChapterSelectionViewTest, TheArrowsTurnThePageAsSwipesDo)
{
    LaunchToViews();
    OpenBookScreen();
    ASSERT_TRUE(KavTest::Tap(Engine(), Path(BOOK_SCREEN, "NextPage")));
    Advance(0.5);
    EXPECT_EQ(Book().CurrentBookChapter(), 1);
    EXPECT_EQ(CardChapter(0), "Second");
    ASSERT_TRUE(KavTest::Tap(Engine(), Path(BOOK_SCREEN, "PreviousPage")));
    Advance(0.5);
    EXPECT_EQ(Book().CurrentBookChapter(), 0);
    EXPECT_EQ(CardChapter(0), "First");
}

TEST_F(ChapterSelectionViewTest, ALockedChapterTellsWhichChapterUnlocksIt)
{
    // With no level saved the first chapter alone is unlocked. The text names the chapter before
    // the one on the page, so page index 1, which is chapter 2, asks for chapter 1.
    LaunchToViews();
    OpenBookScreen();
    EXPECT_TRUE(Shown(REWARDS));
    EXPECT_FALSE(Shown(LOCKED));
    EXPECT_FALSE(Book().ChapterLockedOverlayShown());

    TurnPage(false);
    EXPECT_FALSE(Shown(REWARDS));
    EXPECT_TRUE(Shown(LOCKED));
    EXPECT_EQ(TextAt(Path(LOCKED, "Text")), "Complete Chapter 1 to unlock");
    EXPECT_TRUE(Book().ChapterLockedOverlayShown());

    TurnPage(false);
    EXPECT_EQ(TextAt(Path(LOCKED, "Text")), "Complete Chapter 2 to unlock");

    // Back over both pages to the first chapter, where the rewards must return and the lock must
    // go.
    TurnPage(true);
    TurnPage(true);
    EXPECT_TRUE(Shown(REWARDS));
    EXPECT_FALSE(Book().ChapterLockedOverlayShown());
}

TEST_F(ChapterSelectionViewTest, ARewardButtonClaimsOnlyAClaimableRewardAndThenShowsItClaimed)
{
    // Reward 0 needs level 1 (claimable at 2); reward 1 needs 2, which is not beaten yet.
    SaveBestLevel(2);
    LaunchToViews();
    OpenBookScreen();
    // A reference into the chapter data itself, so the states read below are the current ones
    // after each press.
    auto& rewards = Progression().AllChapters[0].ChapterRewards;
    EXPECT_EQ(TextAt(Path(RewardPath(0), "Button/Level")), "Level<br>1");
    EXPECT_TRUE(RewardPart(0, "Highlight"));
    EXPECT_FALSE(RewardPart(0, "Button/ClaimedMark"));
    EXPECT_FALSE(RewardPart(1, "Highlight"));
    EXPECT_EQ(Widget<Eng::Image>(Path(RewardPath(2), "Button/Chest"))->Sprite(), "ChapterEndChestIcon");
    // The base for the payments: unchanged after the locked reward, 10 more after the claim, and
    // still 10 more after the second press.
    const float gold = Gold();

    // A finger that moves on the button, lifted still on it: a swipe turns pages, it claims nothing.
    ASSERT_TRUE(KavTest::Swipe(Engine(), Path(RewardPath(0), "Button"), {100.0f, 0.0f}, 0.2));
    // The finger was lifted on the button, so the movement alone keeps the reward unclaimed. It
    // stays claimable for the tap below.
    EXPECT_EQ(rewards[0].State(), e_ChapterRewardState::Claimable);

    ASSERT_TRUE(KavTest::Tap(Engine(), Path(RewardPath(1), "Button")));
    EXPECT_EQ(rewards[1].State(), e_ChapterRewardState::Locked);
    EXPECT_FLOAT_EQ(Gold(), gold) << "a locked reward pays nothing";
    EXPECT_EQ(Menu()->LastFloatingText(), "Beat Level 2") << "it says what it waits for";

    ASSERT_TRUE(KavTest::Tap(Engine(), Path(RewardPath(0), "Button")));
    EXPECT_EQ(rewards[0].State(), e_ChapterRewardState::Claimed);
    EXPECT_FLOAT_EQ(Gold(), gold + 10.0f);
    EXPECT_TRUE(RewardPart(0, "Button/ClaimedMark"));
    EXPECT_FALSE(RewardPart(0, "Highlight"));
    EXPECT_EQ(Widget<Eng::Image>(Path(RewardPath(0), "Button/Chest"))->GetColor(),
              Layout.ChapterSelection.Reward.ClaimedChestColor);

    ASSERT_TRUE(KavTest::Tap(Engine(), Path(RewardPath(0), "Button")));
    EXPECT_FLOAT_EQ(Gold(), gold + 10.0f) << "a claimed reward is not paid twice";
}

TEST_F(ChapterSelectionViewTest, BackShowsTheCurrentChaptersPageAgain)
{
    SaveBestLevel(3);
    LaunchToViews();
    OpenBookScreen();
    // A best level of 3 makes page 1 current and the book opens there. Turning to page 2 first
    // gives the back button something to undo.
    TurnPage(false);
    ASSERT_EQ(Book().CurrentBookChapter(), 2);
    ASSERT_TRUE(KavTest::Tap(Engine(), Path(BOOK_SCREEN, "BackButton")));
    EXPECT_EQ(Book().CurrentBookChapter(), 1);
}

} // namespace
} // namespace ChapterViewsTest
