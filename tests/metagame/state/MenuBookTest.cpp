// The menu's book: opening it, turning its pages one at a time between neighbouring chapters, and
// the switch between the menu view and the chapter selection.

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/effects/MaterialProperties.h"
#include "metagame/menu/MenuSceneManager.h"
#include "metagame/state/MenuSceneFixture.h"

#include <gmock/gmock.h>

namespace {

using Kav::Metagame::MenuSceneManager;
using ::testing::ElementsAre;

// Reads the book through the scene's objects, so the paths passed to Find must match the names the
// menu scene builder gives them. The accessors dereference what they find without a check, so call
// them only once a launch has built the menu scene.
class MenuBookTest : public KavTest::MenuSceneFixture {
protected:
    // Long enough for the opening book to allow page turns.
    static constexpr double BOOK_OPEN_SECONDS = 1.0;

    MenuSceneManager& Book() { return *Kav::Metagame::MetagameManager::MenuSceneManager.Get(); }
    Eng::Transform& Anchor() { return Engine().Find("Book/ContentAnchor")->GetTransform(); }
    float AnchorScale() { return Anchor().LocalScale().x; }
    float SceneObjectsHeight() { return Engine().Find("SceneObjects")->GetTransform().LocalPosition().y; }
    // The background's material reads 1 in the menu view and 0.4 while the chapter selection dims
    // it.
    float BackgroundFade()
    {
        return Engine().Find("Background")->GetComponent<Eng::MaterialProperties>()->GetFloat("_FadeAmount", 1.0f);
    }
    Eng::GameObject& LockedOverlay() { return *Engine().Find("Book/LockedOverlay"); }
};

TEST_F(MenuBookTest, TheOpeningBookGrowsItsPagesInBeforeTheyCanBeTurned)
{
    // LaunchToMenu has advanced 1.0 s when it returns, and the book opens about 0.5 s after the
    // start-up, so the pages are still growing at this point.
    LaunchToMenu();
    EXPECT_THAT(Book().FiredTriggers(), ElementsAre("Open"));
    EXPECT_FALSE(Book().CanTurnPage());
    EXPECT_LT(AnchorScale(), 1.0f);
    Advance(BOOK_OPEN_SECONDS);
    EXPECT_TRUE(Book().CanTurnPage());
    EXPECT_FLOAT_EQ(AnchorScale(), 1.0f);
}

TEST_F(MenuBookTest, APageTurnsToAnExistingNeighbourOnceAtATime)
{
    LaunchToMenu();
    Advance(BOOK_OPEN_SECONDS);
    // Puts the book on chapter 0, so that the turns below start from a known end of the book.
    Book().ResetCurrentBookChapter();
    ASSERT_EQ(Book().CurrentBookChapter(), 0);

    // True turns towards the previous chapter and false towards the next. A refused turn fires no
    // trigger and leaves the book ready for another.
    Book().TurnPage(true);
    EXPECT_THAT(Book().FiredTriggers(), ElementsAre("Open")) << "the first chapter has no previous one";
    EXPECT_TRUE(Book().CanTurnPage());

    Book().TurnPage(false);
    // The second call falls within the first turn and is dropped, not queued: one LeftPage is
    // recorded, and the book ends on chapter 1.
    Book().TurnPage(false);
    EXPECT_THAT(Book().FiredTriggers(), ElementsAre("Open", "LeftPage"));
    EXPECT_FALSE(Book().CanTurnPage());

    // The turn takes 0.5 s and swaps the pages halfway. At 0.25 s the chapter and the visible page
    // have changed already, while the next turn is still refused.
    Advance(0.25);
    EXPECT_EQ(Book().CurrentBookChapter(), 1);
    EXPECT_FALSE(Book().PageContent(0)->ActiveSelf());
    EXPECT_TRUE(Book().PageContent(1)->ActiveSelf());
    EXPECT_FALSE(Book().CanTurnPage());

    Advance(0.25);
    EXPECT_TRUE(Book().CanTurnPage());
    EXPECT_FLOAT_EQ(AnchorScale(), 1.0f);

    // The test content has two chapters, so index 1 is the last, and a turn forward is refused
    // just as a turn back from index 0 was.
    Book().TurnPage(false);
    EXPECT_THAT(Book().FiredTriggers(), ElementsAre("Open", "LeftPage")) << "the last chapter has no next one";
    Book().TurnPage(true);
    Advance(0.5);
    EXPECT_EQ(Book().CurrentBookChapter(), 0);
    EXPECT_TRUE(Book().PageContent(0)->ActiveSelf()) << "the page spawned once is shown again";
}

TEST_F(MenuBookTest, TheChapterSelectionLowersTheSceneAndDimsTheBackground)
{
    LaunchToMenu();
    Advance(BOOK_OPEN_SECONDS);

    Metagame()->SwitchMenuToChapterSelection(true);
    // The camera changes within the call, before any time passes. The scene's height and the fade
    // need the 0.7 s below to arrive.
    EXPECT_TRUE(LiveMenuCameraIs("BookOpenCamera"));
    EXPECT_FALSE(Book().CanTurnPage());
    Advance(0.7);
    EXPECT_FLOAT_EQ(SceneObjectsHeight(), -0.3f);
    EXPECT_FLOAT_EQ(BackgroundFade(), 0.4f);
    EXPECT_TRUE(Book().CanTurnPage());

    // Shown first, so that the check after the switch proves that going back to the menu hides it.
    Book().SetChapterLockedOverlay(true);
    Metagame()->SwitchMenuToChapterSelection(false);
    EXPECT_TRUE(LiveMenuCameraIs("MenuCamera"));
    EXPECT_FALSE(LockedOverlay().ActiveSelf());
    Advance(0.7);
    EXPECT_FLOAT_EQ(SceneObjectsHeight(), 0.0f);
    EXPECT_FLOAT_EQ(BackgroundFade(), 1.0f);
}

TEST_F(MenuBookTest, ADisabledBookClearsItsBackgroundAndOverlay)
{
    LaunchToMenu();
    Metagame()->SwitchMenuToChapterSelection(true);
    Advance(0.7);
    Book().SetChapterLockedOverlay(true);
    Book().GetGameObject().SetActive(false);
    // No time passes after SetActive, so disabling the book has to restore the fade and hide the
    // overlay at once instead of through an animation.
    EXPECT_FLOAT_EQ(BackgroundFade(), 1.0f);
    EXPECT_FALSE(LockedOverlay().ActiveSelf());
}

} // namespace
